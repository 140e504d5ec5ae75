#pragma once

#include "engine/core/Runtime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct TweenRecord;

// What a tween animates. Rotations are quaternions (x, y, z, w) and turn the shortest way.
enum class TweenValueKind : uint8_t
{
    Float,
    Vector3,
    Color,
    Rotation
};

// How a tween reads and writes its value, packed in a glm::vec4 whatever the kind.
// `object` is touched only while `owner` (when set) is alive.
struct TweenBinding
{
    void* object = nullptr;
    Object* owner = nullptr;
    TweenValueKind kind = TweenValueKind::Float;
    glm::vec4 (*read)(void* object, const TweenRecord& record) = nullptr;
    void (*write)(void* object, const TweenRecord& record, const glm::vec4& value) = nullptr;
    // Optional: sets the end value once the start value is read (a look-at aims from where it then stands).
    void (*aim)(void* object, TweenRecord& record) = nullptr;
};

// Owns every tween and sequence of the runtime and advances them in frame step 5 with game time (or unscaled
// time for tweens that ask for it). Records are pooled: once enough exist, steady play allocates nothing.
// Tweens advance in creation order; one made during the advance (in a callback) first advances next frame.
class TweenEngine : public FrameSystem
{
public:
    TweenEngine();
    ~TweenEngine() override;

    // The engine of the current runtime, made on first use.
    static TweenEngine& Instance();
    // The engine of the current runtime, or null when there is no runtime or no tween was made yet.
    static TweenEngine* Current();

    void OnTweens() override;
    void Advance(double deltaTime, double unscaledDeltaTime);

    Tween Create(const TweenBinding& binding, glm::vec4 to, float duration);
    Sequence CreateSequence();
    // The record behind a live handle, or null.
    TweenRecord* Find(Tween tween);
    const TweenRecord* Find(Tween tween) const;

    void Kill(Tween tween, bool complete);
    void Pause(Tween tween);
    void Play(Tween tween);
    void Restart(Tween tween, bool includeDelay);

    enum class Placement
    {
        Append,
        Join,
        Insert
    };
    void Add(Sequence sequence, Placement placement, float time, Tween tween);
    void AddInterval(Sequence sequence, float seconds);
    void AddCallback(Sequence sequence, float time, bool atEnd, TweenCallback callback);

    // Tweens and sequences (not those inside a sequence) whose target is `target`.
    int KillTarget(const Object& target, bool complete);
    bool IsTweening(const Object& target) const;
    // Live tweens and sequences outside sequences.
    size_t ActiveCount() const;
    // Records made so far, live or pooled.
    size_t PoolSize() const { return _count; }

    // Seconds given as a float, read as the decimal number it was written as (0.2f is 0.2, not 0.2000000030).
    static double Seconds(float value);

private:
    TweenRecord& Record(uint32_t index) const;
    bool IsLive(uint32_t index, uint32_t generation) const;
    uint32_t Allocate(bool sequence);
    void Release(uint32_t index);
    void Compact();
    void MarkDead(uint32_t index);
    void Step(uint32_t index, double deltaTime);
    bool Begin(uint32_t index);
    void MoveTo(uint32_t index, double position);
    void Complete(uint32_t index);
    bool Fire(uint32_t index, TweenCallback TweenRecord::*slot);
    bool ApplyTween(uint32_t index, double position, bool finished);
    bool PlaySequence(uint32_t index, double position, bool finished);
    bool PlayTo(uint32_t index, double time);
    void PlayChild(uint32_t index, double localTime);
    void Rewind(uint32_t index);
    void RewindChild(uint32_t index);
    bool Lose(uint32_t index);

    std::vector<std::unique_ptr<TweenRecord[]>> _chunks;
    uint32_t _count = 0;
    std::vector<uint32_t> _freeTweens;
    std::vector<uint32_t> _freeSequences;
    // Tweens outside sequences in creation order, plus dead and nested entries until the next advance.
    std::vector<uint32_t> _active;
};

} // namespace engine
