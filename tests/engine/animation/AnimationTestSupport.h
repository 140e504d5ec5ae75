#pragma once

#include "support/SceneTestContext.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace animation_test {

using Json = nlohmann::json;

// What a clip event handler saw: the function, the frame and the state time of the animator's layer 0.
struct Heard
{
    std::string function;
    int64_t frame = 0;
    double stateTime = 0.0;
};

// Listens for the clip events the game's clips call, as the game's relay does.
class EventRecorder : public engine::Behaviour
{
public:
    template <class C> static void Reflect(engine::Fields<C>& fields)
    {
        fields.Message("OnStartAttack", &EventRecorder::OnStartAttack)
            .Message("OnPunch", &EventRecorder::OnPunch)
            .Message("OnPunchBoss", &EventRecorder::OnPunchBoss)
            .Message("OnFinishAttack", &EventRecorder::OnFinishAttack)
            .Message("Ping", &EventRecorder::Ping)
            .Message("Pong", &EventRecorder::Pong);
    }
    void OnStartAttack() { Note("OnStartAttack"); }
    void OnPunch() { Note("OnPunch"); }
    void OnPunchBoss() { Note("OnPunchBoss"); }
    void OnFinishAttack() { Note("OnFinishAttack"); }
    void Ping() { Note("Ping"); }
    void Pong() { Note("Pong"); }

    std::vector<Heard> heard;
    // Switches the animator off when this function arrives.
    std::string disableOn;
    int layer = 0;

    size_t Count(const std::string& function) const;
    std::vector<std::string> Functions() const;

private:
    void Note(const char* function);
};

// A runtime with the test recorder registered and small helpers to build rigs and assets in memory.
class AnimationTest : public ::testing::Test
{
protected:
    AnimationTest();

    engine::AnimationLibrary& Library() { return engine::AnimationSystem::Current().Library(); }
    // A character object with bones at the given paths ("Hips", "Hips/Spine", ...), each made once.
    engine::GameObject& MakeRig(const std::vector<std::string>& bones, const std::string& name = "Rig");
    engine::Transform& Bone(engine::GameObject& rig, const std::string& path);
    // An animator on `rig` with the in-memory controller registered under `path`, plus an event recorder.
    engine::Animator& Animate(engine::GameObject& rig, const Json& controller,
                              const std::string& path = "test/Test.controller.json");
    EventRecorder& Recorder(engine::GameObject& rig) { return *rig.GetComponent<EventRecorder>(); }
    // The bones of a rig prefab (names and transforms only, no components), for tests of the clips.
    engine::GameObject& Skeleton(const std::string& prefabPath = "prefabs/rigs/Humanoid.json");
    // A skeleton of the humanoid rig playing a controller asset, with an event recorder.
    engine::Animator& Character(const std::string& controllerPath);

    testing_support::SceneTestContext context;
};

// A clip that holds `bone` at a constant local position and/or Euler rotation.
Json HoldClip(const std::string& bone, const Json& position, const Json& euler = nullptr, float length = 1.0f,
              bool loop = true);
// A looping clip of the given length with events {time, function}.
Json EventClip(float length, bool loop, const std::vector<std::pair<float, std::string>>& events);

float AngleDegrees(glm::quat a, glm::quat b);

} // namespace animation_test
