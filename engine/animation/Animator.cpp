/*
 * Runs one object's state machine and writes the blended result to its bones. SetController builds
 * the parameter values and one playback per layer from the shared asset; parameter setters then
 * only change _values, which the next Advance reads. Advance binds bones on first use, evaluates
 * transitions, moves time, delivers the collected events and applies the pose, in that order.
 * Because event handlers can call back into this object, _generation tells a running step whether
 * its controller was replaced.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorHash.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

namespace {

const char* KindName(ParameterType type)
{
    switch (type) {
    case ParameterType::Bool:
        return "bool";
    case ParameterType::Trigger:
        return "trigger";
    case ParameterType::Float:
        return "float";
    }
    return "";
}

} // namespace

void Animator::Reflect(Fields<Animator>& fields)
{
    fields.Field("_controller", &Animator::_controller);
}

// The same hash the controller stores for its parameters, so a caller can compute an id once and
// use the int overloads from then on.
int Animator::StringToHash(std::string_view name)
{
    return AnimatorHash(name);
}

void Animator::Awake()
{
    AnimationSystem::Current().Register(*this);
    // A controller set before Awake is kept, not restarted.
    if (!_controller.empty() && !_asset)
        SetController(_controller);
}

void Animator::SetController(const std::string& path)
{
    // Counts up even when the same path is set again, since the layers restart in that case too.
    ++_generation;
    // State is emptied before loading, so if the load below throws, no layers or values of the old
    // controller remain.
    _asset.reset();
    _layers.clear();
    _values.clear();
    _bound = false;
    _controller = path;
    if (path.empty())
        return;
    _asset = AnimationSystem::Current().Library().Controller(path);
    for (const AnimatorParameter& parameter : _asset->Parameters())
        _values.push_back(parameter.defaultValue);
    _layers.resize(_asset->Layers().size());
    // Each playback is sized to the controller's whole bone list, which lets ApplyPose use one
    // bone index across all layers.
    for (size_t i = 0; i < _layers.size(); ++i)
        _layers[i].Reset(_asset->Layers()[i], _asset->Bones().size());
}

// ---- parameters ----

int Animator::Find(int id, std::string_view name, ParameterType type) const
{
    // A match needs both the id and the kind: asking for a float by a bool's name fails like an
    // unknown name, only with a different warning.
    const int index = _asset ? _asset->FindParameter(id) : -1;
    if (index >= 0 && _asset->Parameters()[static_cast<size_t>(index)].type == type)
        return index;
    const std::string label = name.empty() ? fmt::format("with id {}", id) : fmt::format("\"{}\"", name);
    if (index >= 0)
        Log::Warning("Animator on {}: parameter {} is a {}, not a {}", GetGameObject().Name(), label,
                     KindName(_asset->Parameters()[static_cast<size_t>(index)].type), KindName(type));
    else
        Log::Warning("Animator on {}: no {} parameter {} in {}", GetGameObject().Name(), KindName(type), label,
                     _asset ? _asset->File() : std::string("its missing controller"));
    return -1;
}

void Animator::SetValue(int index, float value)
{
    // Find returns -1 after warning, so a set on an unknown parameter ends here without effect.
    if (index >= 0)
        _values[static_cast<size_t>(index)] = value;
}

// ---- layers and states ----

int Animator::GetLayerIndex(std::string_view name) const
{
    return _asset ? _asset->FindLayer(name) : -1;
}

// The layer getters go through this range check, so a bad index gives them zero, false or an empty
// name.
const AnimatorLayerPlayback* Animator::Layer(int layer) const
{
    if (layer < 0 || layer >= LayerCount())
        return nullptr;
    return &_layers[static_cast<size_t>(layer)];
}

float Animator::GetLayerWeight(int layer) const
{
    const AnimatorLayerPlayback* playback = Layer(layer);
    return playback ? playback->weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight)
{
    if (!Layer(layer)) {
        Log::Warning("Animator on {}: no layer {}", GetGameObject().Name(), layer);
        return;
    }
    _layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

const AnimatorState* Animator::State(int layer, int state) const
{
    // _layers is filled only after _asset is set, so a valid layer also means there is an asset. A
    // negative state means none; the upper bound is left to the caller, which passes indices from
    // the layer's own playback.
    if (!Layer(layer) || state < 0)
        return nullptr;
    return &_asset->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

std::string_view Animator::CurrentStateName(int layer) const
{
    const AnimatorLayerPlayback* playback = Layer(layer);
    const AnimatorState* state = playback ? State(layer, playback->CurrentState()) : nullptr;
    return state ? std::string_view(state->name) : std::string_view();
}

std::string_view Animator::PreviousStateName(int layer) const
{
    const AnimatorLayerPlayback* playback = Layer(layer);
    const AnimatorState* state = playback ? State(layer, playback->PreviousState()) : nullptr;
    return state ? std::string_view(state->name) : std::string_view();
}

double Animator::StateTime(int layer) const
{
    const AnimatorLayerPlayback* playback = Layer(layer);
    return playback ? playback->StateTime() : 0.0;
}

double Animator::NormalizedTime(int layer) const
{
    const AnimatorLayerPlayback* playback = Layer(layer);
    const AnimatorState* state = playback ? State(layer, playback->CurrentState()) : nullptr;
    if (!state)
        return 0.0;
    // With a clip of 0.5 seconds, 1.5 seconds of state time give 3.0 cycles. A state without a
    // clip counts one second as a cycle.
    return playback->StateTime() / (state->clip ? state->clip->Length() : 1.0);
}

bool Animator::IsInTransition(int layer) const
{
    const AnimatorLayerPlayback* playback = Layer(layer);
    return playback && playback->InTransition();
}

float Animator::TransitionProgress(int layer) const
{
    const AnimatorLayerPlayback* playback = Layer(layer);
    return playback ? playback->TransitionProgress() : 0.0f;
}

// ---- playback ----

void Animator::Bind()
{
    // Set even if bones turn out to be missing, so the search and its warnings are not repeated
    // every step.
    _bound = true;
    const std::vector<std::string>& paths = _asset->Bones();
    _bones.assign(paths.size(), Ref<Transform>());
    _restPose.assign(paths.size(), BonePose{});
    for (size_t i = 0; i < paths.size(); ++i) {
        Transform* bone = GetTransform().Find(paths[i]);
        if (!bone) {
            Log::Warning("Animator on {}: no bone \"{}\" for {}", GetGameObject().Path(), paths[i], _asset->File());
            continue;
        }
        _bones[i].Reset(bone);
        // The rest pose is whatever the bone holds at binding, so after Rebind it is taken from
        // the current, possibly animated, transforms.
        _restPose[i].rotation = bone->LocalRotation();
        _restPose[i].position = bone->LocalPosition();
    }
}

void Animator::Advance(double deltaTime)
{
    if (!_asset)
        return;
    if (!_bound)
        Bind();
    // Held for the whole step: an event handler may replace the controller.
    const std::shared_ptr<const AnimatorController> asset = _asset;
    const uint64_t generation = _generation;
    for (size_t i = 0; i < _layers.size(); ++i)
        _layers[i].EvaluateTransitions(*asset, asset->Layers()[i], _values);
    // Events are gathered for all layers first and sent afterwards; a handler that ran inside the
    // loop could clear _layers while it is being walked.
    _pendingEvents.clear();
    for (size_t i = 0; i < _layers.size(); ++i)
        _layers[i].Advance(asset->Layers()[i], deltaTime, _pendingEvents);
    DeliverEvents(generation);
    // After a handler replaced the controller, _layers and _bound no longer match this step, so no
    // pose is written.
    if (!IsAlive() || !IsActiveAndEnabled() || generation != _generation)
        return;
    ApplyPose();
}

void Animator::DeliverEvents(uint64_t generation)
{
    if (_pendingEvents.empty())
        return;
    // Handlers may set parameters, which changes nothing here, or switch this animator off, which stops the rest.
    _deliveredEvents.swap(_pendingEvents);
    _pendingEvents.clear();
    GameObject& object = GetGameObject();
    for (const ClipEvent* event : _deliveredEvents) {
        // Tested before each event, since the previous handler may have changed any of these.
        if (!IsAlive() || !IsActiveAndEnabled() || generation != _generation)
            return;
        object.SendMessage(event->function);
    }
}

void Animator::ApplyPose()
{
    const std::vector<AnimatorLayer>& layers = _asset->Layers();
    std::vector<BonePose>& pose = _blendedPose;
    // Blending starts from the rest pose each step, so additive layers do not pile up over frames
    // and bones without a weighted value return to rest.
    pose = _restPose;
    for (size_t l = 0; l < _layers.size(); ++l) {
        AnimatorLayerPlayback& playback = _layers[l];
        // Sampled before the weight test, so a layer at weight 0 is sampled as well.
        playback.Sample(layers[l]);
        const float weight = playback.weight;
        if (weight <= 0.0f)
            continue;
        const bool additive = layers[l].blending == LayerBlending::Additive;
        const std::vector<BonePose>& layerPose = playback.Pose();
        for (size_t b = 0; b < pose.size(); ++b) {
            const BonePose& value = layerPose[b];
            if (value.rotationWeight > 0.0f) {
                // Layer weight 0.5 and rotation weight 0.5 give t = 0.25. An override layer then
                // turns a quarter of the way towards its value; an additive one appends a quarter
                // of its rotation, measured from the identity quaternion. The min keeps a summed
                // weight above 1 from overshooting.
                const float t = weight * std::min(value.rotationWeight, 1.0f);
                pose[b].rotation = additive ? pose[b].rotation * glm::slerp(glm::quat(1, 0, 0, 0), value.rotation, t)
                                            : glm::slerp(pose[b].rotation, value.rotation, t);
            }
            if (value.positionWeight > 0.0f) {
                const float t = weight * std::min(value.positionWeight, 1.0f);
                // With t = 0.5, a pose at x = 2 and a layer value of x = 4 become 4 when additive
                // (2 + 4 * 0.5) and 3 when overriding.
                pose[b].position =
                    additive ? pose[b].position + value.position * t : glm::mix(pose[b].position, value.position, t);
            }
        }
    }
    for (size_t b = 0; b < pose.size(); ++b) {
        Transform* bone = _bones[b].Get();
        // The bone was not found by Bind or has been destroyed since.
        if (!bone)
            continue;
        if (bone->LocalRotation() != pose[b].rotation)
            bone->SetLocalRotation(pose[b].rotation);
        if (bone->LocalPosition() != pose[b].position)
            bone->SetLocalPosition(pose[b].position);
    }
}

} // namespace engine
