/*
 * Plays one animation layer as a small state machine and turns it into a weighted pose per bone.
 * Reset comes first, since it sizes the per-bone buffers and picks the starting state.
 * EvaluateTransitions may then switch state and begin a fade, Advance moves the clocks that exit
 * times and fades are measured on, and Sample mixes the outgoing and incoming sides into the pose.
 * A fade that interrupts another one starts from the pose left by the last Sample.
 */
#include "engine/animation/AnimatorLayerPlayback.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Sums of frame times miss round numbers by rounding; a fade is over within this of its duration.
constexpr double FADE_EPSILON = 1e-9;

// An empty state counts its cycles in seconds.
double CycleLength(const AnimatorState& state)
{
    return state.clip ? static_cast<double>(state.clip->Length()) : 1.0;
}

float ClipTime(const AnimatorState& state, double time)
{
    const double length = state.clip->Length();
    if (state.loop)
        return static_cast<float>(std::fmod(time, length));
    return static_cast<float>(std::min(time, length));
}

} // namespace

// The bone count has to match the controller's bone list, because the states' curve bone indices
// address these buffers directly.
void AnimatorLayerPlayback::Reset(const AnimatorLayer& layer, size_t boneCount)
{
    _current = Playback{layer.defaultState};
    _source = Playback{};
    _fading = false;
    _sourceIsSnapshot = false;
    _fadeElapsed = 0.0;
    _fadeDuration = 0.0;
    weight = layer.weight;
    _pose.assign(boneCount, BonePose{});
    _snapshot.assign(boneCount, BonePose{});
    _rotationSums.assign(boneCount, glm::vec4(0.0f));
}

float AnimatorLayerPlayback::TransitionProgress() const
{
    if (!_fading)
        return 0.0f;
    // Start raises the fading flag only for a positive duration, so this does not divide by zero.
    return static_cast<float>(std::clamp(_fadeElapsed / _fadeDuration, 0.0, 1.0));
}

bool AnimatorLayerPlayback::ExitTimeReached(const AnimatorState& state, const AnimatorTransition& transition) const
{
    const double cycle = CycleLength(state);
    const double exitTime = transition.exitTime;
    if (state.loop && exitTime < 1.0) {
        // On a loop the exit point comes round once a cycle: it must have been crossed by the last advance.
        const double from = _current.lastFrom / cycle;
        const double to = _current.lastTo / cycle;
        // The latest exit point at or before the new time. With exit time 0.9, a step from 0.8 to
        // 1.0 cycles gives 0.9 and passes; a step from 0.95 to 1.1 also gives 0.9, which lies
        // before the step, and fails.
        const double crossing = std::floor(to - exitTime) + exitTime;
        return to > from && crossing > from && crossing <= to;
    }
    // Past one cycle, or without looping, the total time counts, so the test stays true once
    // reached instead of holding for a single step.
    return _current.time / cycle >= exitTime;
}

bool AnimatorLayerPlayback::ConditionsHold(const AnimatorTransition& transition, const std::vector<float>& values)
{
    for (const TransitionCondition& condition : transition.conditions) {
        const float value = values[static_cast<size_t>(condition.parameter)];
        switch (condition.mode) {
        case ConditionMode::If:
            if (value == 0.0f)
                return false;
            break;
        case ConditionMode::IfNot:
            if (value != 0.0f)
                return false;
            break;
        case ConditionMode::Greater:
            // The comparison is strict, so a value equal to the threshold satisfies neither
            // Greater nor Less; writing it negated makes NaN fail as well.
            if (!(value > condition.threshold))
                return false;
            break;
        case ConditionMode::Less:
            if (!(value < condition.threshold))
                return false;
            break;
        }
    }
    // A transition without conditions gets here at once, leaving the exit time, if it has one, as
    // the only gate.
    return true;
}

bool AnimatorLayerPlayback::EvaluateTransitions(const AnimatorController& controller, const AnimatorLayer& layer,
                                                std::vector<float>& values)
{
    const AnimatorState& current = layer.states[static_cast<size_t>(_current.state)];
    auto tryTransition = [&](int index, bool fromAny) {
        const AnimatorTransition& transition = layer.transitions[static_cast<size_t>(index)];
        // Without this an any-state transition whose bool stays true would restart its own target
        // at every evaluation. A state's own transitions to itself are not held back.
        if (fromAny && transition.to == _current.state && !transition.canTransitionToSelf)
            return false;
        if (transition.hasExitTime && !ExitTimeReached(current, transition))
            return false;
        if (!ConditionsHold(transition, values))
            return false;
        Start(controller, transition, values);
        return true;
    };
    // At most one transition starts per call, so the order of the two lists is the priority.
    for (int index : layer.anyStateTransitions)
        if (tryTransition(index, true))
            return true;
    for (int index : current.transitions)
        if (tryTransition(index, false))
            return true;
    return false;
}

void AnimatorLayerPlayback::Start(const AnimatorController& controller, const AnimatorTransition& transition,
                                  std::vector<float>& values)
{
    // Triggers are cleared here rather than when tested, so one whose transition fails on another
    // condition stays set for later.
    for (const TransitionCondition& condition : transition.conditions)
        if (controller.Parameters()[static_cast<size_t>(condition.parameter)].type == ParameterType::Trigger)
            values[static_cast<size_t>(condition.parameter)] = 0.0f;
    // A zero duration is a hard cut, which also drops any fade still running.
    if (transition.duration <= 0.0f) {
        _fading = false;
        _sourceIsSnapshot = false;
    } else if (_fading) {
        // Interrupting a cross-fade: what was on screen fades out as a still pose.
        _snapshot = _pose;
        // The copy keeps its weights too, so a bone that was only partly covered stays partly
        // covered as it fades out.
        _sourceIsSnapshot = true;
        _source = Playback{};
    } else {
        // The copy carries the state's time, so the outgoing clip plays on from where it was.
        _source = _current;
        _sourceIsSnapshot = false;
    }
    if (transition.duration > 0.0f) {
        _fading = true;
        _fadeElapsed = 0.0;
        _fadeDuration = transition.duration;
    }
    // The new state starts with an empty last step, so a looping exit time below 1 cannot pass
    // until Advance has run.
    _current = Playback{transition.to};
}

void AnimatorLayerPlayback::Advance(const AnimatorLayer& layer, double deltaTime, std::vector<const ClipEvent*>& events)
{
    const AnimatorState& state = layer.states[static_cast<size_t>(_current.state)];
    // The step's two ends are kept for ExitTimeReached, which needs the interval and not just the
    // new time.
    _current.lastFrom = _current.time;
    _current.time += deltaTime * state.speed;
    _current.lastTo = _current.time;
    if (state.clip)
        state.clip->ForEachEventBetween(_current.lastFrom, _current.lastTo, state.loop,
                                        [&](const ClipEvent& event) { events.push_back(&event); });
    if (!_fading)
        return;
    // A snapshot has no clock, and its source state is -1, which must not be used as an index.
    if (!_sourceIsSnapshot)
        _source.time += deltaTime * layer.states[static_cast<size_t>(_source.state)].speed;
    _fadeElapsed += deltaTime;
    // Ten steps of 0.1 add up to slightly less than 1; the margin still ends a fade of 1 second on
    // the tenth.
    if (_fadeElapsed + FADE_EPSILON >= _fadeDuration) {
        _fading = false;
        _source = Playback{};
    }
}

// Adds one state's share to the running sums; Sample clears them before and normalises them after.
void AnimatorLayerPlayback::Add(const AnimatorLayer& layer, const Playback& playback, float share)
{
    const AnimatorState& state = layer.states[static_cast<size_t>(playback.state)];
    if (!state.clip || share <= 0.0f)
        return;
    const float time = ClipTime(state, playback.time);
    const bool additive = layer.blending == LayerBlending::Additive;
    const std::vector<BoneCurve>& curves = state.clip->Curves();
    for (size_t c = 0; c < curves.size(); ++c) {
        const size_t bone = static_cast<size_t>(state.curveBones[c]);
        if (!layer.boneInMask[bone])
            continue;
        const BoneCurve& curve = curves[c];
        BonePose& pose = _pose[bone];
        if (curve.HasRotation()) {
            glm::quat rotation = curve.SampleRotation(time);
            // The change since the first frame, so an additive clip contributes no rotation at
            // time 0.
            if (additive)
                rotation = glm::inverse(curve.SampleRotation(0.0f)) * rotation;
            glm::vec4 value(rotation.x, rotation.y, rotation.z, rotation.w);
            // A quaternion and its negative are the same rotation, but opposite signs would cancel
            // in the sum. The first contribution meets a zero sum and keeps its sign.
            if (glm::dot(value, _rotationSums[bone]) < 0.0f)
                value = -value;
            _rotationSums[bone] += value * share;
            // Weight grows only where a curve exists: if just the incoming clip moves this bone at
            // share 0.25, the layer covers it by 0.25.
            pose.rotationWeight += share;
        }
        if (curve.HasPosition()) {
            glm::vec3 position = curve.SamplePosition(time);
            if (additive)
                position -= curve.SamplePosition(0.0f);
            pose.position += position * share;
            pose.positionWeight += share;
        }
    }
}

void AnimatorLayerPlayback::AddSnapshot(float share)
{
    if (share <= 0.0f)
        return;
    for (size_t bone = 0; bone < _snapshot.size(); ++bone) {
        const BonePose& still = _snapshot[bone];
        BonePose& pose = _pose[bone];
        if (still.rotationWeight > 0.0f) {
            glm::vec4 value(still.rotation.x, still.rotation.y, still.rotation.z, still.rotation.w);
            if (glm::dot(value, _rotationSums[bone]) < 0.0f)
                value = -value;
            // The stored rotation is already normalised, so its weight is applied again: share 0.5
            // of a bone covered by 0.4 adds 0.2.
            _rotationSums[bone] += value * (share * still.rotationWeight);
            pose.rotationWeight += share * still.rotationWeight;
        }
        if (still.positionWeight > 0.0f) {
            pose.position += still.position * (share * still.positionWeight);
            pose.positionWeight += share * still.positionWeight;
        }
    }
}

void AnimatorLayerPlayback::Sample(const AnimatorLayer& layer)
{
    std::fill(_pose.begin(), _pose.end(), BonePose{});
    std::fill(_rotationSums.begin(), _rotationSums.end(), glm::vec4(0.0f));
    // Outside a fade TransitionProgress returns 0, yet the current state must count in full.
    const float progress = _fading ? TransitionProgress() : 1.0f;
    if (_fading) {
        if (_sourceIsSnapshot)
            AddSnapshot(1.0f - progress);
        else
            Add(layer, _source, 1.0f - progress);
    }
    Add(layer, _current, progress);
    for (size_t bone = 0; bone < _pose.size(); ++bone) {
        BonePose& pose = _pose[bone];
        if (pose.rotationWeight > 0.0f) {
            const glm::vec4 sum = _rotationSums[bone];
            const float length = glm::length(sum);
            pose.rotation = length > 1e-8f ? glm::quat(sum.w / length, sum.x / length, sum.y / length, sum.z / length)
                                           : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        }
        // Dividing by the weight gives the average: position 4 at share 0.75 alone sums to 3 and
        // comes back as 4, while the weight stays 0.75 to tell the coverage.
        if (pose.positionWeight > 0.0f)
            pose.position /= pose.positionWeight;
    }
}

} // namespace engine
