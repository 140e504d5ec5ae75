/*
 * Checks that the camera controller keeps a single shot of its rig enabled, through direct
 * switches and through the delayed story switch. MakeRig builds the rig prefab with chosen delays,
 * looks up its shots by name and starts a new count of the final-shot event. Enabled then reports
 * which shots are on, and tests compare that list after a switch or a frame. The last test builds
 * its own rig with just two shots to show how empty ones are treated.
 */
#include "../units/UnitTestScene.h"

#include "engine/render/VirtualCamera.h"
#include "game/content/CameraController.h"

#include <fmt/format.h>

#include <functional>
#include <map>

using namespace units_test;

namespace {

// The child names in the rig prefab. MakeRig looks each one up and uses the result at once, so a
// name without such a child breaks the setup. Enabled lists shots in this order, whatever order
// they were switched on in.
const char* const SHOTS[] = {"PlayerCamera", "FightCamera",     "BossCamera", "SeraneCamera",
                             "FinalCamera",  "SeraneCryCamera", "PowerCamera"};

class CameraControllerTest : public UnitTest
{
protected:
    // The camera rig prefab with the given story-switch delays; every shot is enabled in the asset.
    void MakeRig(float fromBoss = 2.0f, float fromSerane = 2.0f)
    {
        // Doubled braces come out of fmt as single JSON braces; the two plain pairs take the
        // delays.
        const std::string rig = fmt::format(
            R"([{{"name": "CameraRig", "prefab": "prefabs/CameraRig.json", "overrides": [{{"path": "", "component":
            "CameraController", "fields": {{"_cameraSwitchFromBossDelay": {}, "_cameraSwitchFromSeraneDelay": {}}}}}]}}])",
            fromBoss, fromSerane);
        engine::GameObject& root = *Build(rig)[0];
        controller = root.GetComponent<Gameplay::CameraController>();
        for (const char* name : SHOTS)
            shots[name] = root.GetTransform().Find(name)->GetGameObject().GetComponent<engine::VirtualCamera>();
        // Replaced with each rig, so counts start at zero after the build and leave out anything
        // raised during it.
        finalEvents = std::make_unique<EventTimes>(Gameplay::CameraController::OnFinalCameraEnabling);
    }

    // The names of the enabled shots.
    std::vector<std::string> Enabled() const
    {
        std::vector<std::string> names;
        for (const char* name : SHOTS)
            if (shots.at(name)->IsEnabled())
                names.push_back(name);
        return names;
    }

    using Names = std::vector<std::string>;
    Gameplay::CameraController* controller = nullptr;
    std::map<std::string, engine::VirtualCamera*> shots;
    std::unique_ptr<EventTimes> finalEvents;
};

TEST_F(CameraControllerTest, OnlyThePlayerShotIsEnabledAfterCreation)
{
    MakeRig();
    EXPECT_EQ(Enabled(), Names{"PlayerCamera"});
    EXPECT_EQ(controller->FinalCamera(), shots["FinalCamera"]);
}

TEST_F(CameraControllerTest, EachSwitchLeavesExactlyItsShotEnabled)
{
    MakeRig();
    using Controller = Gameplay::CameraController;
    // The cases run in sequence on one rig, so a switch must also turn off the shot left by the
    // case before. No frame runs in between: the change is immediate. EnableSeraneCamera acts with
    // a delay and is tested separately.
    const std::pair<std::function<void(Controller&)>, const char*> cases[] = {
        {[](Controller& c) { c.EnableFightCamera(); }, "FightCamera"},
        {[](Controller& c) { c.EnableBossCamera(); }, "BossCamera"},
        {[](Controller& c) { c.EnableSeraneCryCamera(); }, "SeraneCryCamera"},
        {[](Controller& c) { c.EnablePowerCamera(); }, "PowerCamera"},
        {[](Controller& c) { c.EnableFinalCamera(); }, "FinalCamera"},
        {[](Controller& c) { c.EnablePlayerCamera(); }, "PlayerCamera"},
        {[](Controller& c) { c.EnablePlayerCamera(); }, "PlayerCamera"}, // the live shot stays live
    };
    for (const auto& [enable, name] : cases) {
        enable(*controller);
        EXPECT_EQ(Enabled(), Names{name});
    }
}

TEST_F(CameraControllerTest, TheFinalShotIsAnnouncedOncePerCallOfEnableFinalCamera)
{
    MakeRig();
    controller->EnableFinalCamera();
    EXPECT_EQ(finalEvents->Count(), 1u);
    controller->EnableFinalCamera();
    EXPECT_EQ(finalEvents->Count(), 2u);
    controller->EnableCamera(*shots["FinalCamera"]);
    EXPECT_EQ(finalEvents->Count(), 2u) << "a plain switch to the final shot raises nothing";
}

TEST_F(CameraControllerTest, TheStorySwitchCountsBothDelaysFromItsStart)
{
    struct Case
    {
        float fromBoss;
        float fromSerane;
    };
    // The first case shows the story shot alone from 1 s to 3 s; in the second both switches fall
    // in one frame. If the delays were added up, the final shot would come at 4 s in either case,
    // after the 3.5 s watched.
    for (const Case& c : {Case{1.0f, 3.0f}, Case{2.0f, 2.0f}}) {
        SCOPED_TRACE(fmt::format("{} and {}", c.fromBoss, c.fromSerane));
        MakeRig(c.fromBoss, c.fromSerane);
        controller->EnableSeraneCamera();
        const double start = engine::Time::CurrentTime();
        const uint64_t orderBefore = shots["SeraneCamera"]->ActivationOrder();
        std::map<std::string, double> liveFrom;
        std::string last = "PlayerCamera";
        while (engine::Time::CurrentTime() - start < 3.5) {
            context.Frame();
            const Names enabled = Enabled();
            ASSERT_EQ(enabled.size(), 1u);
            // Only changes are stored, as the time since the start. A shot enabled and replaced
            // within one frame leaves no entry, which is why the activation order is compared
            // below.
            if (enabled[0] != last)
                liveFrom[enabled[0]] = engine::Time::CurrentTime() - start;
            last = enabled[0];
        }
        EXPECT_EQ(last, "FinalCamera");
        EXPECT_NEAR(liveFrom["FinalCamera"], c.fromSerane, 1.0 / 60.0 + 1e-9);
        // The story shot was enabled on its own delay, also when both come in the same frame, final last.
        EXPECT_GT(shots["SeraneCamera"]->ActivationOrder(), orderBefore);
        EXPECT_LT(shots["SeraneCamera"]->ActivationOrder(), shots["FinalCamera"]->ActivationOrder());
        if (c.fromBoss < c.fromSerane)
            EXPECT_NEAR(liveFrom["SeraneCamera"], c.fromBoss, 1.0 / 60.0 + 1e-9);
        else
            EXPECT_EQ(liveFrom.count("SeraneCamera"), 0u) << "never the only live shot";
        EXPECT_EQ(finalEvents->Count(), 0u) << "the delayed final switch raises nothing";
        // Removed at once, so the next case starts without the old rig; MakeRig then replaces the
        // stale pointers.
        engine::Object::DestroyImmediate(&controller->GetGameObject());
    }
}

TEST_F(CameraControllerTest, EmptyShotsAreSkipped)
{
    engine::GameObject& root = *Build(R"([{"name": "Rig", "components": [{"type": "CameraController",
        "_playerCamera": {"ref": "Rig/Player", "component": "VirtualCamera"},
        "_finalCamera": {"ref": "Rig/Final", "component": "VirtualCamera"}}],
        "children": [{"name": "Player", "components": [{"type": "VirtualCamera"}]},
                     {"name": "Final", "components": [{"type": "VirtualCamera"}]}]}])")[0];
    auto& rig = *root.GetComponent<Gameplay::CameraController>();
    auto* player = root.GetTransform().Find("Player")->GetGameObject().GetComponent<engine::VirtualCamera>();
    auto* final = root.GetTransform().Find("Final")->GetGameObject().GetComponent<engine::VirtualCamera>();
    EXPECT_TRUE(player->IsEnabled());
    EXPECT_FALSE(final->IsEnabled());
    // The unset shots are passed over while the others are switched; asking for one directly
    // throws instead.
    rig.EnableFinalCamera();
    EXPECT_FALSE(player->IsEnabled());
    EXPECT_TRUE(final->IsEnabled());
    EXPECT_THROW(rig.EnableBossCamera(), std::logic_error) << "enabling an empty shot is a configuration error";
}

} // namespace
