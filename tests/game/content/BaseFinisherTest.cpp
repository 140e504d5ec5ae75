/*
 * Runs a player along a short track into the plain finisher and checks the hand-over: the steered
 * run becomes a walk to the finish point, the player turns to the look point, then the win and
 * finish events follow on their delays. The fixture builds the track from JSON and caches the
 * player, rig and camera brain that the tests read. The tests advance time by running frames, so
 * open-ended waits are loops with a deadline and delays are compared to within one frame.
 */
#include "../units/UnitTestScene.h"

#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "game/content/BaseFinisher.h"
#include "game/content/CameraController.h"
#include "game/units/IdleBehavior.h"
#include "game/units/MovingBehavior.h"
#include "game/units/PlayerUnit.h"
#include "game/units/WinBehavior.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

using namespace units_test;

namespace {

// A short track: the player, the camera rig following it, a plain finisher 6 units ahead, and a camera filming.
constexpr const char* TRACK = R"([
    {"name": "Level", "children": [
        {"name": "Floor", "transform": {"position": [0, -0.5, 10]},
         "components": [{"type": "BoxCollider", "_size": [10, 1, 40]}]},
        {"name": "Player", "prefab": "prefabs/Player.json"},
        {"name": "CameraRig", "prefab": "prefabs/CameraRig.json", "overrides": [
            {"path": "PlayerCamera", "component": "VirtualCamera",
             "fields": {"_follow": {"ref": "Level/Player"}, "_lookAt": {"ref": "Level/Player"}}},
            {"path": "FinalCamera", "component": "VirtualCamera",
             "fields": {"_follow": {"ref": "Level/Finisher/FinishPoint"}, "_lookAt": {"ref": "Level/Player"}}},
            {"path": "LookPoint", "component": "Transform", "fields": {"_localPosition": [-3, 2, 20]}}]},
        {"name": "Finisher", "prefab": "prefabs/finishers/BaseFinisher.json", "transform": {"position": [0, 0, 6]},
         "overrides": [{"path": "", "component": "BaseFinisher",
                        "fields": {"_cameraController": {"ref": "Level/CameraRig", "component": "CameraController"}}}]}
    ]},
    {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]}
])";

class BaseFinisherTest : public UnitTest
{
protected:
    BaseFinisherTest()
    {
        // Roots come back in the order of the JSON array: 0 is Level, 1 is Main Camera.
        std::vector<engine::GameObject*> roots = Build(TRACK);
        level = &roots[0]->GetTransform();
        brain = roots[1]->GetComponent<engine::CameraBrain>();
        player = Find("Player")->GetComponent<Unit::PlayerUnit>();
        rig = Find("CameraRig")->GetComponent<Gameplay::CameraController>();
        finishPoint = &Find("Finisher/FinishPoint")->GetTransform();
        // One frame lets the brain pick a live shot; the first test reads it without running
        // another.
        context.Frame();
    }

    // Paths are relative to Level and must exist, since the result is dereferenced at once.
    engine::GameObject* Find(const char* path) const { return &level->Find(path)->GetGameObject(); }
    engine::VirtualCamera* Shot(const char* name) const
    {
        return Find((std::string("CameraRig/") + name).c_str())->GetComponent<engine::VirtualCamera>();
    }
    Behavior::PlayerBehaviourHandler& Handler() { return *player->BehaviourHandler(); }

    engine::Transform* level = nullptr;
    engine::CameraBrain* brain = nullptr;
    Unit::PlayerUnit* player = nullptr;
    Gameplay::CameraController* rig = nullptr;
    engine::Transform* finishPoint = nullptr;
};

TEST_F(BaseFinisherTest, TheRulerIsHiddenAndThePlayerShotIsLiveAtTheStart)
{
    EXPECT_FALSE(Find("Finisher/FinishRuler")->ActiveSelf());
    EXPECT_EQ(brain->LiveCamera(), Shot("PlayerCamera"));
}

TEST_F(BaseFinisherTest, TheRunEndsAtTheFinishPointFacingTheLookPointAndWinsLater)
{
    // The probes are attached before the run starts, so an event raised in its first frames is
    // counted too.
    EventTimes finalShots(Gameplay::CameraController::OnFinalCameraEnabling);
    EventTimes reached(player->OnReachFinishPointEvent);
    EventTimes wins(player->OnWinEvent);
    EventTimes finishes(player->OnFinishEvent);
    player->StartRun();

    // Running into the zone hands the player to the finisher under the final shot.
    while (!player->IsMovingTo() && engine::Time::CurrentTime() < 5.0)
        context.Frame();
    ASSERT_TRUE(player->IsMovingTo());
    EXPECT_FALSE(player->IsRunning());
    EXPECT_EQ(finalShots.Count(), 1u);
    // The switch was made during the last frame; the brain gets one more to take up the shot.
    context.Frame();
    EXPECT_EQ(brain->LiveCamera(), Shot("FinalCamera"));

    // It walks on to the point and stops there.
    while (reached.Count() == 0 && engine::Time::CurrentTime() < 8.0)
        context.Frame();
    ASSERT_EQ(reached.Count(), 1u);
    // Kept as the reference for the facing direction and for the check at the end that the player
    // has not moved since.
    const glm::vec3 stop = player->GetTransform().Position();
    EXPECT_LE(glm::distance(stop, finishPoint->Position()), Unit::PlayerUnit::REACH_DISTANCE);
    EXPECT_TRUE(Handler().IsCurrent<Behavior::IdleBehavior>());
    EXPECT_TRUE(player->BaseUnitData().Body->IsKinematic());

    // Half a second later the model faces the look point, level with the player.
    context.RunSeconds(0.6);
    const glm::vec3 look = rig->LookPoint().Position();
    // Taking the height from the player leaves a purely horizontal direction, so the look point's
    // own height does not count. A dot product within 0.001 of 1 allows about 2.6 degrees of
    // error.
    const glm::vec3 toLook = glm::normalize(glm::vec3(look.x, stop.y, look.z) - stop);
    EXPECT_NEAR(glm::dot(player->BaseUnitData().ModelTransform->Forward(), toLook), 1.0f, 1e-3f);
    EXPECT_EQ(reached.Count(), 1u) << "the point is reached once";
    EXPECT_EQ(wins.Count(), 0u);

    // The finisher's delay, then the player's own 2.6 s to the end of the level.
    context.RunSeconds(4.5);
    // About 5.1 s have passed since the point was reached, enough for 2.0 s to the win plus 2.6 s
    // to the finish, 4.6 s in all.
    ASSERT_EQ(wins.Count(), 1u);
    EXPECT_NEAR(wins.First() - reached.First(), 2.0, 1.0 / 60.0 + 1e-9);
    EXPECT_TRUE(Handler().IsCurrent<Behavior::WinBehavior>());
    ASSERT_EQ(finishes.Count(), 1u);
    EXPECT_NEAR(finishes.First() - wins.First(), Unit::PlayerUnit::FINISH_EVENT_DELAY, 1.0 / 60.0 + 1e-9);
    EXPECT_LE(glm::distance(player->GetTransform().Position(), stop), 1e-3f) << "standing still since";
}

TEST_F(BaseFinisherTest, ADragWhileWalkingToThePointNoLongerSteers)
{
    player->StartRun();
    while (!player->IsMovingTo() && engine::Time::CurrentTime() < 5.0)
        context.Frame();
    ASSERT_TRUE(player->IsMovingTo());
    // The point is straight ahead: a drag that would carry a running player a unit or more sideways moves it not
    // at all.
    engine::Input::QueuePointer(engine::PointerPhase::Down, {540, 900});
    float widest = 0.0f;
    // The pointer moves 500 units to the right in steps of 25, from 540 to 1040, and is not
    // released, so the drag is still held during the final wait.
    for (int i = 1; i <= 20; ++i) {
        engine::Input::QueuePointer(engine::PointerPhase::Move, {540.0f + 25.0f * i, 900});
        context.Frame();
        // The largest offset over the frames is kept, so a sideways swing that later returns to
        // the middle would still fail.
        widest = std::max(widest, std::abs(player->GetTransform().Position().x));
    }
    EXPECT_LT(widest, 0.01f);
    context.RunSeconds(1.5);
    EXPECT_LE(glm::distance(player->GetTransform().Position(), finishPoint->Position()),
              Unit::PlayerUnit::REACH_DISTANCE);
}

} // namespace
