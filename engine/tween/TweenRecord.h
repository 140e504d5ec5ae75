#pragma once

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"

#include <glm/glm.hpp>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The pooled state of one tween or sequence, owned by the TweenEngine. Game code holds Tween handles instead.
enum class TweenState : uint8_t
{
    Free,
    Alive,
    Dead // killed or completed; freed at the end of the next advance
};

constexpr uint32_t NO_TWEEN = std::numeric_limits<uint32_t>::max();

// A tween (child != NO_TWEEN) or a callback placed on a sequence's timeline.
struct SequenceItem
{
    double start = 0.0;
    uint32_t child = NO_TWEEN;
    TweenCallback callback;
};

struct TweenRecord
{
    uint32_t generation = 1;
    TweenState state = TweenState::Free;
    bool isSequence = false;
    bool nested = false;

    // What is animated; the object is touched only while objectLiveness holds. The target (by default the
    // same object) is what kill-by-target matches, and its destruction kills the tween too.
    TweenBinding binding;
    std::shared_ptr<Liveness> objectLiveness;
    std::shared_ptr<Liveness> targetLiveness;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};

    // Used by some bindings only.
    std::string property;
    FloatGetter getFloat;
    FloatSetter setFloat;
    VectorGetter getVector;
    VectorSetter setVector;
    glm::vec3 lookPoint{0.0f};
    glm::vec3 lookUp{0.0f, 1.0f, 0.0f};

    // Options.
    Ease ease = Ease::OutQuad;
    bool useCurve = false;
    AnimationCurve curve;
    double delay = 0.0;
    double duration = 0.0; // one loop; a speed until a speed-based tween starts; a sequence's length
    int loops = 1;         // -1: endless
    LoopType loopType = LoopType::Restart;
    bool speedBased = false;
    bool unscaled = false;

    // Progress.
    bool playing = true;
    bool advanced = false; // the engine has stepped it at least once
    bool delayDone = false;
    bool started = false;       // start values read, OnStart fired
    bool completedPass = false; // inside a sequence: reached its end on the current pass
    bool lost = false;          // inside a sequence: its target was destroyed, so it is skipped
    double delayElapsed = 0.0;
    double position = 0.0; // seconds played since the delay, over all loops

    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onComplete;

    // Sequences.
    std::vector<SequenceItem> items;
    double lastAppendStart = 0.0;
    double playhead = -1.0; // sequence time reached in the current loop; -1 before the loop's first pass
    int loop = 0;
};

} // namespace engine
