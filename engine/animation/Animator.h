#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorLayerPlayback.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

// Plays a state machine asset on the bones below its object. Advanced in frame step 6 with game time by the
// AnimationSystem: transitions are taken, time moves on, crossed clip events are sent by function name to the
// components of this object (GameObject::SendMessage), then the pose is written to the bones' local transforms.
// Disabled, it neither moves nor fires: the pose stays as it was and resumes from there when enabled again.
class Animator : public Behaviour
{
public:
    static void Reflect(Fields<Animator>& fields);

    static int StringToHash(std::string_view name);

    // Loads the controller asset (a path under assets/; "" for none) and starts every layer in its default state
    // with the parameters at their defaults. A bad file throws AssetError and leaves the animator without one.
    void SetController(const std::string& path);
    const std::string& ControllerPath() const { return _controller; }
    const AnimatorController* Controller() const { return _asset.get(); }

    void SetBool(std::string_view name, bool value)
    {
        SetValue(Find(StringToHash(name), name, ParameterType::Bool), value);
    }
    void SetBool(int id, bool value) { SetValue(Find(id, {}, ParameterType::Bool), value); }
    bool GetBool(std::string_view name) const
    {
        return Value(Find(StringToHash(name), name, ParameterType::Bool)) != 0;
    }
    bool GetBool(int id) const { return Value(Find(id, {}, ParameterType::Bool)) != 0; }
    void SetFloat(std::string_view name, float value)
    {
        SetValue(Find(StringToHash(name), name, ParameterType::Float), value);
    }
    void SetFloat(int id, float value) { SetValue(Find(id, {}, ParameterType::Float), value); }
    float GetFloat(std::string_view name) const { return Value(Find(StringToHash(name), name, ParameterType::Float)); }
    float GetFloat(int id) const { return Value(Find(id, {}, ParameterType::Float)); }
    // A trigger stays set until a transition that tests it is taken.
    void SetTrigger(std::string_view name) { SetValue(Find(StringToHash(name), name, ParameterType::Trigger), 1); }
    void SetTrigger(int id) { SetValue(Find(id, {}, ParameterType::Trigger), 1); }
    void ResetTrigger(std::string_view name) { SetValue(Find(StringToHash(name), name, ParameterType::Trigger), 0); }
    void ResetTrigger(int id) { SetValue(Find(id, {}, ParameterType::Trigger), 0); }
    bool IsTriggerSet(std::string_view name) const
    {
        return Value(Find(StringToHash(name), name, ParameterType::Trigger)) != 0;
    }
    bool IsTriggerSet(int id) const { return Value(Find(id, {}, ParameterType::Trigger)) != 0; }

    int LayerCount() const { return static_cast<int>(_layers.size()); }
    // -1 when there is no such layer.
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    // Clamped to [0, 1].
    void SetLayerWeight(int layer, float weight);

    // The state a layer plays (during a cross-fade, the one being faded in); "" without a controller.
    std::string_view CurrentStateName(int layer = 0) const;
    // The state being faded out, or "".
    std::string_view PreviousStateName(int layer = 0) const;
    // Seconds played in the current state (after the state's speed), and the same in cycles of its clip.
    double StateTime(int layer = 0) const;
    double NormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // 0 to 1 through the current cross-fade.
    float TransitionProgress(int layer = 0) const;

    // Finds the bones again after the hierarchy below changed. Bones are found on the first advance.
    void Rebind() { _bound = false; }

    // One step of playback: transitions, time, clip events, pose. The AnimationSystem calls this.
    void Advance(double deltaTime);

    void Awake() override;

private:
    // The parameter's index, or -1 with a warning when there is none of that kind (name only for the message).
    int Find(int id, std::string_view name, ParameterType type) const;
    void SetValue(int index, float value);
    float Value(int index) const { return index >= 0 ? _values[static_cast<size_t>(index)] : 0.0f; }
    const AnimatorLayerPlayback* Layer(int layer) const;
    const AnimatorState* State(int layer, int state) const;
    void Bind();
    void DeliverEvents(uint64_t generation);
    void ApplyPose();

    std::string _controller;

    std::shared_ptr<const AnimatorController> _asset;
    std::vector<float> _values;
    std::vector<AnimatorLayerPlayback> _layers;
    std::vector<Ref<Transform>> _bones;
    std::vector<BonePose> _restPose;
    std::vector<BonePose> _blendedPose;
    std::vector<const ClipEvent*> _pendingEvents;
    std::vector<const ClipEvent*> _deliveredEvents;
    bool _bound = false;
    uint64_t _generation = 0; // changes with the controller, so a step knows when an event handler replaced it
};

} // namespace engine
