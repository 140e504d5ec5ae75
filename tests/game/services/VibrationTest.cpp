/*
 * Follows haptic requests from MyVibration to the platform layer. The requests of a frame are
 * gathered by a VibrationHandler, which at the end of that frame plays at most one preset, chosen
 * by rank. The fixture hooks an observer into Haptics that appends the name of each played preset
 * to a list, so a test makes requests, runs a frame and compares the list. Further tests cover the
 * vibration setting, how the handler is created or found, and a scene that changes ranks and
 * presets.
 */
#include "support/SceneTestContext.h"

#include "engine/assets/PrefabLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Haptics.h"
#include "game/services/MyVibration.h"
#include "game/services/ServicesTypes.h"
#include "game/services/Settings.h"
#include "game/services/VibrationHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using Infrastructure::MyHapticTypes;
using Infrastructure::MyVibration;
using Infrastructure::VibrationHandler;

namespace {

// Asks for one pulse in Update and another in LateUpdate of the same frame, once.
class LateRequester : public Behaviour
{
public:
    void Update() override { Ask(MyHapticTypes::LightImpact); }
    void LateUpdate() override
    {
        Ask(MyHapticTypes::Success);
        // Set only after the second request. Setting it in Update would make the check in Ask
        // swallow the Success request.
        done = true;
    }
    bool done = false;

private:
    void Ask(MyHapticTypes type)
    {
        if (!done)
            MyVibration::Haptic(type);
    }
};

class VibrationTest : public ::testing::Test
{
protected:
    VibrationTest()
    {
        game::RegisterServicesTypes();
        ComponentRegistry::Instance().Register<LateRequester>("VibrationTestLateRequester");
        // The observer writes into this fixture's own list, so each test starts with nothing
        // recorded.
        Haptics::SetObserverForTests([this](const std::string& preset) { played.push_back(preset); });
    }

    // Walks all objects of the runtime; each comparison adds 0 or 1. A result of 0 shows that no
    // handler object was made, 1 that several requests share one.
    int ObjectsNamed(const std::string& name)
    {
        int count = 0;
        context.Runtime().ForEachObject([&](GameObject& object) { count += object.Name() == name; });
        return count;
    }

    testing_support::SceneTestContext context;
    std::vector<std::string> played;
};

TEST_F(VibrationTest, TheRequestsOfAFramePlayOnePulseTheHighestRanked)
{
    struct Case
    {
        std::vector<MyHapticTypes> requests;
        const char* pulse;
    };
    // The winner stands in the middle in the first case, last in the second and first in the final
    // one, so neither "first request wins" nor "last request wins" would pass. The repeated
    // LightImpact shows that duplicates still give a single pulse.
    const std::vector<Case> cases = {
        {{MyHapticTypes::LightImpact, MyHapticTypes::Warning, MyHapticTypes::MediumImpact}, "Warning"},
        {{MyHapticTypes::LightImpact, MyHapticTypes::Success}, "Success"},
        {{MyHapticTypes::LightImpact, MyHapticTypes::LightImpact}, "LightImpact"},
        {{MyHapticTypes::Selection}, "Selection"},
        {{MyHapticTypes::Failure}, "Failure"},
        {{MyHapticTypes::SoftImpact, MyHapticTypes::RigidImpact, MyHapticTypes::HeavyImpact}, "SoftImpact"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pulse);
        played.clear();
        for (MyHapticTypes request : c.requests)
            MyVibration::Haptic(request);
        EXPECT_TRUE(played.empty()) << "nothing plays before the end of the frame";

        context.Frame();
        EXPECT_EQ(played, std::vector<std::string>{c.pulse});
        // A frame without new requests: a handler that kept its old ones would play again and
        // bring the size to 2.
        context.Frame();
        EXPECT_EQ(played.size(), 1u) << "the requests are gone after their pulse";
    }
}

TEST_F(VibrationTest, RequestsFromLateUpdateStillJoinTheirFrame)
{
    GameObject::Create("Requester").AddComponent<LateRequester>();
    // Success outranks LightImpact, so one pulse remains. A handler that played before LateUpdate
    // would give LightImpact first and Success later. The extra frames show that nothing follows.
    context.Frames(3);
    EXPECT_EQ(played, std::vector<std::string>{"Success"});
}

TEST_F(VibrationTest, WithVibrationOffRequestsAreDroppedAndNoHandlerIsMade)
{
    Infrastructure::Settings::SetVibrationEnabled(false);
    MyVibration::Haptic(MyHapticTypes::Warning);
    context.Frames(2);

    EXPECT_TRUE(played.empty());
    // No handler object comes of the dropped request, so the setting has to be consulted before a
    // handler is created.
    EXPECT_EQ(ObjectsNamed("[Vibration Handler]"), 0);

    // The same request in the same context now plays, so the setting counts at the time of each
    // request.
    Infrastructure::Settings::SetVibrationEnabled(true);
    MyVibration::Haptic(MyHapticTypes::Warning);
    context.Frame();
    EXPECT_EQ(played, std::vector<std::string>{"Warning"});
}

TEST_F(VibrationTest, TheFirstRequestMakesOneHandlerThatSurvivesSceneLoads)
{
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    MyVibration::Haptic(MyHapticTypes::LightImpact);

    ASSERT_EQ(ObjectsNamed("[Vibration Handler]"), 1);
    VibrationHandler& handler = VibrationHandler::Instance();
    EXPECT_EQ(handler.GetGameObject().Name(), "[Vibration Handler]");
    // Survival is checked through the persistent flag; no other scene is loaded here.
    EXPECT_TRUE(handler.GetGameObject().IsPersistent());
}

TEST_F(VibrationTest, AHandlerAlreadyInTheSceneIsUsed)
{
    // Sits on an object with a different name, so a handler created on demand would show up in the
    // count by name, and the address comparison would fail too.
    VibrationHandler& existing = GameObject::Create("Services").AddComponent<VibrationHandler>();
    MyVibration::Haptic(MyHapticTypes::MediumImpact);
    context.Frame();

    EXPECT_EQ(&VibrationHandler::Instance(), &existing);
    EXPECT_EQ(ObjectsNamed("[Vibration Handler]"), 0);
    EXPECT_EQ(played, std::vector<std::string>{"MediumImpact"});
}

TEST_F(VibrationTest, AssetsMayReorderPrioritiesAndRemapPresets)
{
    const Json scene = Json::parse(R"({"name": "Boot", "objects": [{"name": "Services", "components": [
        {"type": "VibrationHandler", "_orderHaptic": ["Warning", "LightImpact", "Selection"],
         "_overrideHapticsType": {"0": "HeavyImpact"}}]}]})");
    PrefabLoader::BuildScene(scene, "Boot.json", context.Runtime().ActiveScene());
    struct Case
    {
        std::vector<MyHapticTypes> requests;
        std::vector<std::string> pulses;
    };
    // A later place in _orderHaptic means a higher rank: LightImpact, second, beats Warning,
    // first, and Selection, third, beats LightImpact. In the first case the winning LightImpact
    // then comes out as HeavyImpact through the override. An empty pulse list means that the frame
    // stays silent.
    const std::vector<Case> cases = {
        {{MyHapticTypes::LightImpact, MyHapticTypes::Warning}, {"HeavyImpact"}},
        {{MyHapticTypes::Warning}, {}}, // ranked, but no preset is mapped for it
        {{MyHapticTypes::Selection, MyHapticTypes::LightImpact}, {"Selection"}},
        {{MyHapticTypes::MediumImpact}, {}}, // not ranked at all
    };
    for (const Case& c : cases) {
        played.clear();
        for (MyHapticTypes request : c.requests)
            MyVibration::Haptic(request);
        context.Frame();
        EXPECT_EQ(played, c.pulses);
    }
}

} // namespace
