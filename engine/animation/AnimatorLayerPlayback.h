#pragma once

#include "engine/animation/AnimatorController.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {

// One bone's value from one layer, with how much of it the layer covers (0: the layer leaves the bone alone).
struct BonePose
{
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position{0.0f};
    float rotationWeight = 0.0f;
    float positionWeight = 0.0f;
};

// The playback of one layer of an animator: its current state, a cross-fade from the previous one, and the
// layer's pose. Only the state being faded in fires clip events; the state being faded out plays silently.
class AnimatorLayerPlayback
{
public:
    // Enters the layer's default state at time 0.
    void Reset(const AnimatorLayer& layer, size_t boneCount);

    // Starts the first transition whose conditions hold (from any state first, then from the current state),
    // consuming the triggers it tested. `values` holds the animator's parameter values.
    bool EvaluateTransitions(const AnimatorController& controller, const AnimatorLayer& layer,
                             std::vector<float>& values);
    // Moves time on by `deltaTime` game seconds (scaled by each state's speed) and appends the crossed clip events.
    void Advance(const AnimatorLayer& layer, double deltaTime, std::vector<const ClipEvent*>& events);
    // Samples the layer's pose for the current time into Pose().
    void Sample(const AnimatorLayer& layer);
    const std::vector<BonePose>& Pose() const { return _pose; }

    int CurrentState() const { return _current.state; }
    // The state being faded out, or -1 (also when a cross-fade was interrupted and a frozen pose fades out).
    int PreviousState() const { return _fading && !_sourceIsSnapshot ? _source.state : -1; }
    double StateTime() const { return _current.time; }
    bool InTransition() const { return _fading; }
    float TransitionProgress() const;

    float weight = 1.0f;

private:
    struct Playback
    {
        int state = -1;
        double time = 0.0; // seconds in the state, running on past the clip's end
        double lastFrom = 0.0;
        double lastTo = 0.0;
    };

    bool ExitTimeReached(const AnimatorState& state, const AnimatorTransition& transition) const;
    static bool ConditionsHold(const AnimatorTransition& transition, const std::vector<float>& values);
    void Start(const AnimatorController& controller, const AnimatorTransition& transition, std::vector<float>& values);
    void Add(const AnimatorLayer& layer, const Playback& playback, float weight);
    void AddSnapshot(float weight);

    Playback _current;
    Playback _source;
    bool _fading = false;
    bool _sourceIsSnapshot = false;
    double _fadeElapsed = 0.0;
    double _fadeDuration = 0.0;
    std::vector<BonePose> _pose;
    std::vector<BonePose> _snapshot;
    std::vector<glm::vec4> _rotationSums; // scratch, per bone
};

} // namespace engine
