/*
 * Checks how controller documents are loaded, from rejecting faulty ones to the order and masks of
 * an accepted one. Documents go in either through the library's in-memory calls or as files under
 * a temporary asset root, and both ways report faults as an AssetError with file, JSON path and
 * reason. The later tests attach an animator and step frames to see what a failed or a parsed
 * controller does at run time.
 */
#include "support/SceneTestContext.h"
#include "AnimationTestSupport.h"

#include "engine/animation/AnimatorController.h"
#include "engine/assets/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace animation_test;

namespace {

class AnimatorControllerTest : public AnimationTest
{
protected:
    // The base class and its context are complete by now, so the library can be used. TwoStates
    // names this clip, and without it the tables below would fail on a missing clip instead of on
    // the fault they are about.
    AnimatorControllerTest() { Library().AddClip("test/A.clip.json", HoldClip("Arm", {0, 0, 0})); }

    // Leaves out weight, mask and default state, so a case that needs one of those writes its
    // layer by hand.
    static Json Layer(Json states, Json transitions = Json::array())
    {
        return {{"name", "Base"}, {"states", std::move(states)}, {"transitions", std::move(transitions)}};
    }
    // B has no clip on purpose: a state without one is valid.
    static Json TwoStates() { return {{{"name", "A"}, {"clip", "test/A.clip.json"}}, {{"name", "B"}}}; }
};

// `jsonPath` must match the error exactly, with indices counted from 0, while `reason` only has to
// occur somewhere in the error's text.
struct BadController
{
    const char* name;
    Json document;
    const char* jsonPath;
    const char* reason;
};

TEST_F(AnimatorControllerTest, BadControllersNameFilePathAndReason)
{
    const Json trigger = {{{"name", "Go"}, {"type", "trigger"}}};
    const Json flag = {{{"name", "Go"}, {"type", "bool"}}};
    // Puts one transition into an otherwise valid document, so the faults it carries are reported
    // under /layers/0/transitions/0.
    auto withTransition = [&](Json parameters, Json transition) {
        return Json{{"parameters", std::move(parameters)}, {"layers", {Layer(TwoStates(), {std::move(transition)})}}};
    };
    // Each document should hold a single fault, or the check that runs first decides which error
    // is seen. That is why "negative duration" also has an exit time: with neither condition nor
    // exit time it would be the "always" case. Duplicates are reported at the second entry, index
    // 1, and "Any" is allowed as the source of a transition but neither as its target nor as a
    // state's name.
    const BadController cases[] = {
        {"no layers", {{"parameters", Json::array()}}, "", "missing \"layers\""},
        {"empty layers", {{"layers", Json::array()}}, "/layers", "at least one layer"},
        {"unknown key", {{"layers", {Layer(TwoStates())}}, {"speed", 1}}, "/speed", "unknown key"},
        {"parameter type",
         {{"parameters", {{{"name", "Go"}, {"type", "int"}}}}, {"layers", {Layer(TwoStates())}}},
         "/parameters/0/type",
         "expected \"bool\", \"trigger\" or \"float\""},
        {"parameter twice",
         {{"parameters", {{{"name", "Go"}, {"type", "bool"}}, {{"name", "Go"}, {"type", "float"}}}},
          {"layers", {Layer(TwoStates())}}},
         "/parameters/1",
         "listed twice"},
        {"layer twice", {{"layers", {Layer(TwoStates()), Layer(TwoStates())}}}, "/layers/1/name", "listed twice"},
        {"state twice",
         {{"layers", {Layer({{{"name", "A"}}, {{"name", "A"}}})}}},
         "/layers/0/states/1/name",
         "listed twice"},
        {"state named Any",
         {{"layers", {Layer({{{"name", "Any"}}})}}},
         "/layers/0/states/0/name",
         "other than \"Any\""},
        {"missing clip",
         {{"layers", {Layer({{{"name", "A"}, {"clip", "test/Nowhere.clip.json"}}})}}},
         "/layers/0/states/0/clip",
         "does not exist"},
        {"weight",
         {{"layers", {{{"name", "Base"}, {"weight", 2}, {"states", TwoStates()}}}}},
         "/layers/0/weight",
         "[0, 1]"},
        {"default state",
         {{"layers", {{{"name", "Base"}, {"defaultState", "C"}, {"states", TwoStates()}}}}},
         "/layers/0/defaultState",
         "no state \"C\""},
        {"transition target",
         withTransition(trigger, {{"from", "A"}, {"to", "C"}, {"conditions", {{{"parameter", "Go"}}}}}),
         "/layers/0/transitions/0/to", "no state \"C\""},
        {"transition to Any",
         withTransition(trigger, {{"from", "A"}, {"to", "Any"}, {"conditions", {{{"parameter", "Go"}}}}}),
         "/layers/0/transitions/0/to", "no state \"Any\""},
        {"unknown parameter",
         withTransition(trigger, {{"from", "A"}, {"to", "B"}, {"conditions", {{{"parameter", "Stop"}}}}}),
         "/layers/0/transitions/0/conditions/0/parameter", "no parameter \"Stop\""},
        {"bool without is", withTransition(flag, {{"from", "A"}, {"to", "B"}, {"conditions", {{{"parameter", "Go"}}}}}),
         "/layers/0/transitions/0/conditions/0", "needs \"is\""},
        {"trigger with a test",
         withTransition(trigger, {{"from", "A"}, {"to", "B"}, {"conditions", {{{"parameter", "Go"}, {"is", false}}}}}),
         "/layers/0/transitions/0/conditions/0", "takes no test"},
        {"float with is",
         withTransition({{{"name", "Go"}, {"type", "float"}}},
                        {{"from", "A"}, {"to", "B"}, {"conditions", {{{"parameter", "Go"}, {"is", true}}}}}),
         "/layers/0/transitions/0/conditions/0", "needs \"greater\" or \"less\""},
        {"always", withTransition(trigger, {{"from", "A"}, {"to", "B"}}), "/layers/0/transitions/0", "every frame"},
        {"negative duration", withTransition(trigger, {{"from", "A"}, {"to", "B"}, {"duration", -1}, {"exitTime", 1}}),
         "/layers/0/transitions/0/duration", "negative"},
    };
    for (const BadController& c : cases) {
        try {
            Library().AddController("animation/Bad.controller.json", c.document);
            // Not fatal, so one accepted document does not hide the results of the cases after it.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const AssetError& error) {
            EXPECT_EQ(error.File, "animation/Bad.controller.json") << c.name;
            EXPECT_EQ(error.JsonPath, c.jsonPath) << c.name;
            EXPECT_NE(error.Reason.find(c.reason), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

TEST_F(AnimatorControllerTest, FilesAreReadOnceAndAClipsOwnErrorNamesTheClip)
{
    const std::filesystem::path root = testing_support::TempPath("animation_assets");
    std::filesystem::create_directories(root / "animation");
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // before the library reads it.
    std::ofstream(root / "animation/Good.clip.json") << HoldClip("Arm", {0, 1, 0}).dump();
    // A position key is [time, x, y, z]; this one stops after two numbers, so the error points at
    // key 0 of curve 0.
    std::ofstream(root / "animation/Broken.clip.json")
        << R"({"length": 1, "curves": [{"bone": "Arm", "position": [[0, 1]]}]})";
    std::ofstream(root / "animation/Good.controller.json")
        << Json{{"layers", {Layer({{{"name", "A"}, {"clip", "animation/Good.clip.json"}}})}}}.dump();
    std::ofstream(root / "animation/Uses.controller.json")
        << Json{{"layers", {Layer({{{"name", "A"}, {"clip", "animation/Broken.clip.json"}}})}}}.dump();
    // The asset root is shared by whatever runs afterwards, so it has to be restored on both ways
    // out of this test.
    const std::filesystem::path previous = Assets::Root();
    Assets::SetRoot(root);
    try {
        const auto first = Library().Controller("animation/Good.controller.json");
        // Compares the returned pointers, not the contents: a second read of the file would give a
        // different object.
        EXPECT_EQ(Library().Controller("animation/Good.controller.json"), first);
        // The state holds the library's own clip, so a clip used by several controllers is loaded
        // once.
        EXPECT_EQ(first->Layers()[0].states[0].clip, Library().Clip("animation/Good.clip.json"));
        try {
            // Loading the controller loads its clips too, and the error has to name the clip's
            // file, where the fault is, not the controller that led there.
            Library().Controller("animation/Uses.controller.json");
            ADD_FAILURE() << "a broken clip was accepted";
        } catch (const AssetError& error) {
            EXPECT_EQ(error.File, "animation/Broken.clip.json");
            EXPECT_EQ(error.JsonPath, "/curves/0/position/0");
        }
        EXPECT_THROW(Library().Controller("animation/Missing.controller.json"), AssetError);
    } catch (...) {
        Assets::SetRoot(previous);
        // Rethrown after the root is restored, so the test still fails.
        throw;
    }
    Assets::SetRoot(previous);
}

TEST_F(AnimatorControllerTest, AnimatorWithABadControllerReportsItAndStaysStill)
{
    GameObject& rig = MakeRig({"Arm"});
    Animator& animator = rig.AddComponent<Animator>();
    EXPECT_THROW(animator.SetController("animation/Missing.controller.json"), AssetError);
    EXPECT_EQ(animator.Controller(), nullptr);
    EXPECT_EQ(animator.CurrentStateName(), "");
    // Stepping must cope with an animator that has no controller, which then has no layers to
    // play.
    context.Frames(2);
    EXPECT_EQ(animator.LayerCount(), 0);
}

TEST_F(AnimatorControllerTest, TransitionsFromAnyStateComeFirstAndMaskPathsCoverWholeLimbs)
{
    // "Armour" begins with the letters of "Arm" but is not below it, which tells a match on whole
    // path parts from a plain prefix match.
    Library().AddClip("test/Limb.clip.json", {{"length", 1.0},
                                              {"curves",
                                               {{{"bone", "Arm"}, {"position", {{0, 0, 0, 0}}}},
                                                {{"bone", "Arm/Hand"}, {"position", {{0, 0, 0, 0}}}},
                                                {{"bone", "Armour"}, {"position", {{0, 0, 0, 0}}}}}}});
    // Both transitions wait for the same trigger, and the one from A is listed first. Ending in C
    // therefore shows that "Any" is tried before the state's own transitions, whatever the order
    // in the document.
    Json controller = {
        {"parameters", {{{"name", "Go"}, {"type", "trigger"}}}},
        {"layers",
         {{{"name", "Base"},
           {"mask", {"Arm"}},
           {"states", {{{"name", "A"}, {"clip", "test/Limb.clip.json"}}, {{"name", "B"}}, {{"name", "C"}}}},
           {"transitions",
            {{{"from", "A"}, {"to", "B"}, {"conditions", {{{"parameter", "Go"}}}}},
             {{"from", "Any"}, {"to", "C"}, {"conditions", {{{"parameter", "Go"}}}}}}}}}}};
    Library().AddController("test/Order.controller.json", controller);
    const auto parsed = Library().Controller("test/Order.controller.json");
    const AnimatorLayer& layer = parsed->Layers()[0];
    // The mask flags run parallel to this list, so entry 1 of `boneInMask` is about Arm/Hand.
    EXPECT_EQ(parsed->Bones(), (std::vector<std::string>{"Arm", "Arm/Hand", "Armour"}));
    EXPECT_EQ(layer.boneInMask, (std::vector<bool>{true, true, false})) << "\"Arm\" covers Arm/Hand, not Armour";

    GameObject& rig = MakeRig({"Arm", "Arm/Hand", "Armour"});
    Animator& animator = rig.AddComponent<Animator>();
    animator.SetController("test/Order.controller.json");
    animator.SetTrigger("Go");
    context.Frame();
    EXPECT_EQ(animator.CurrentStateName(), "C");
}

} // namespace
