/*
 * Advances animated values frame by frame from pooled records that handles reach by index and
 * generation. Advance steps each live record outside a sequence: Step waits out the delay, Begin
 * reads the start values, MoveTo applies the new position and fires callbacks, and a sequence
 * passes its time down through PlaySequence, PlayTo and PlayChild. User callbacks run in the
 * middle of this and may kill or create tweens, so liveness is checked again after they return. A
 * killed record keeps its memory until Compact runs at the end of Advance, which lets functions
 * further up the stack go on using their references.
 */
#include "engine/tween/TweenEngine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenRecord.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace engine {

namespace {

// Frame times are sums of doubles and durations come as floats: within a microsecond of a boundary, a tween
// has reached it.
constexpr double EPSILON = 1e-6;
// The chunk size is a power of two so that Record can split an index with a shift and a mask.
constexpr uint32_t CHUNK_BITS = 8;
constexpr uint32_t CHUNK_SIZE = 1u << CHUNK_BITS;

glm::quat ToQuat(const glm::vec4& v)
{
    // The constructor takes w first, while the packed vector holds x, y, z, w.
    return glm::quat(v.w, v.x, v.y, v.z);
}

glm::vec4 ToVec4(const glm::quat& q)
{
    return {q.x, q.y, q.z, q.w};
}

} // namespace

// Prints the float with its shortest round-trip digits and parses those as a double. A plain cast
// would turn 0.1f into about 0.1000000015, and that error would grow with every loop and every
// item placed on a timeline.
double TweenEngine::Seconds(float value)
{
#ifdef __cpp_lib_to_chars
    char text[32];
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    double seconds = value;
    std::from_chars(std::begin(text), written.ptr, seconds);
    return seconds;
#else
    // A standard library without floating-point charconv: fmt writes the same shortest round-trip digits.
    const std::string text = fmt::format("{}", value);
    return std::strtod(text.c_str(), nullptr);
#endif
}

namespace {

uint32_t NextGeneration(uint32_t generation)
{
    // Skips 0 on wrap-around because Find treats generation 0 as a handle that was never assigned.
    return generation + 1 == 0 ? 1 : generation + 1;
}

glm::vec4 Interpolate(TweenValueKind kind, const glm::vec4& from, const glm::vec4& to, float e)
{
    // The factor e is not clamped, so an ease that overshoots carries the value past its end.
    if (kind != TweenValueKind::Rotation)
        return from * (1.0f - e) + to * e;
    // Both ends are returned exactly as stored. Slerp may negate one quaternion to take the
    // shorter way and adds rounding, so the final value could otherwise differ from the requested
    // one.
    if (e == 0.0f)
        return from;
    if (e == 1.0f)
        return to;
    return ToVec4(glm::normalize(glm::slerp(ToQuat(from), ToQuat(to), e)));
}

// Units for positions and colours, degrees for rotations.
double Distance(TweenValueKind kind, const glm::vec4& from, const glm::vec4& to)
{
    switch (kind) {
    case TweenValueKind::Float:
        return std::abs(to.x - from.x);
    case TweenValueKind::Vector3:
        return glm::length(glm::vec3(to) - glm::vec3(from));
    case TweenValueKind::Color:
        return glm::length(to - from);
    case TweenValueKind::Rotation: {
        // The absolute value is taken because q and -q are the same rotation, and the limit of 1
        // keeps rounding from pushing acos out of its domain. For a quarter turn from the identity
        // the dot product is about 0.707, acos gives 45 degrees, and doubling gives 90.
        const double dot = std::min(1.0, std::abs(static_cast<double>(glm::dot(from, to))));
        return glm::degrees(2.0 * std::acos(dot));
    }
    }
    return 0.0;
}

double Total(const TweenRecord& r)
{
    // Covers all loops without the delay: 3 loops of 0.5 s give 1.5. An endless tween gets
    // infinity, so no position reaches its end.
    return r.loops < 0 ? std::numeric_limits<double>::infinity() : r.duration * r.loops;
}

// The time a tween takes inside a sequence.
double Span(const TweenRecord& r)
{
    return r.delay + Total(r);
}

bool Touchable(const TweenRecord& r)
{
    // A missing liveness block means there is nothing to watch and counts as alive; a block whose
    // object is null means the object is gone. Check this before calling the binding, since its
    // object pointer may dangle afterwards.
    return (!r.objectLiveness || r.objectLiveness->object) && (!r.targetLiveness || r.targetLiveness->object);
}

bool Backward(const TweenRecord& r, int loop)
{
    // Loops count from 0, so a yoyo plays loops 1, 3, 5 and so on backwards.
    return r.loopType == LoopType::Yoyo && loop % 2 == 1;
}

float EaseValue(const TweenRecord& r, double t)
{
    return r.useCurve ? r.curve.Evaluate(static_cast<float>(t)) : static_cast<float>(Easing::Evaluate(r.ease, t));
}

void Write(TweenRecord& r, int loop, double fraction)
{
    // The time is mirrored before easing, so a backward loop retraces the forward one exactly: a
    // quarter of the way into loop 1 gives the value that loop 0 had at three quarters.
    const double t = Backward(r, loop) ? 1.0 - fraction : fraction;
    r.binding.write(r.binding.object, r, Interpolate(r.binding.kind, r.from, r.to, EaseValue(r, t)));
}

void Invoke(const TweenCallback& callback)
{
    // An exception from one callback is logged here so that the remaining tweens of the frame
    // still advance.
    try {
        callback();
    } catch (const std::exception& error) {
        Log::Error("A tween callback failed: {}", error.what());
    }
}

} // namespace

TweenEngine::TweenEngine() = default;
// Defined here because destroying the chunks needs the complete TweenRecord, which the header only
// declares.
TweenEngine::~TweenEngine() = default;

TweenEngine& TweenEngine::Instance()
{
    return Runtime::Current().System<TweenEngine>();
}

TweenEngine* TweenEngine::Current()
{
    return Runtime::Exists() ? Runtime::Current().FindSystem<TweenEngine>() : nullptr;
}

void TweenEngine::OnTweens()
{
    Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void TweenEngine::Advance(double deltaTime, double unscaledDeltaTime)
{
    // The count is fixed before the loop and entries are read by position, because a callback may
    // append to _active, which can reallocate it. Entries are removed only by Compact after the
    // loop, so positions and records stay valid throughout.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = _active[i];
        const TweenRecord& r = Record(index);
        if (r.state == TweenState::Alive && !r.nested)
            Step(index, r.unscaled ? unscaledDeltaTime : deltaTime);
    }
    Compact();
}

// ---- pool ----

TweenRecord& TweenEngine::Record(uint32_t index) const
{
    // Index 300 is slot 44 of chunk 1. Growing the pool adds a chunk and moves no existing record,
    // so a TweenRecord reference survives a callback that creates tweens.
    return _chunks[index >> CHUNK_BITS][index & (CHUNK_SIZE - 1)];
}

bool TweenEngine::IsLive(uint32_t index, uint32_t generation) const
{
    const TweenRecord& r = Record(index);
    return r.generation == generation && r.state == TweenState::Alive;
}

TweenRecord* TweenEngine::Find(Tween tween)
{
    return const_cast<TweenRecord*>(static_cast<const TweenEngine*>(this)->Find(tween));
}

const TweenRecord* TweenEngine::Find(Tween tween) const
{
    // The index is checked against _count before IsLive looks the record up, as an index past the
    // pool would read outside the chunks. A handle from an earlier life of the record fails on its
    // generation.
    if (tween._generation == 0 || tween._index >= _count || !IsLive(tween._index, tween._generation))
        return nullptr;
    return &Record(tween._index);
}

uint32_t TweenEngine::Allocate(bool sequence)
{
    // Sequences reuse sequences' records, whose timelines already have room: reuse allocates nothing.
    std::vector<uint32_t>& preferred = sequence ? _freeSequences : _freeTweens;
    std::vector<uint32_t>& other = sequence ? _freeTweens : _freeSequences;
    std::vector<uint32_t>& free = !preferred.empty() ? preferred : other;
    uint32_t index = 0;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        if (_count % CHUNK_SIZE == 0)
            _chunks.push_back(std::make_unique<TweenRecord[]>(CHUNK_SIZE));
        index = _count++;
    }
    TweenRecord& r = Record(index);
    // The generation must outlive the reset below; if it went back to its default, old handles
    // could match the record's new life.
    const uint32_t generation = r.generation;
    AnimationCurve curve = std::move(r.curve);
    std::vector<SequenceItem> items = std::move(r.items);
    std::string property = std::move(r.property);
    // Fresh defaults, keeping the buffers of earlier lives so that reuse allocates nothing.
    r = TweenRecord();
    r.generation = generation;
    // The curve keeps its old keys, which do no harm because the reset has cleared useCurve.
    r.curve = std::move(curve);
    r.items = std::move(items);
    r.property = std::move(property);
    r.property.clear();
    r.state = TweenState::Alive;
    _active.push_back(index);
    return index;
}

void TweenEngine::Release(uint32_t index)
{
    TweenRecord& r = Record(index);
    if (r.state == TweenState::Free)
        return;
    // Children go back to the pool with their sequence, since Compact drops nested entries from
    // _active and nothing else would free them.
    for (const SequenceItem& item : r.items)
        if (item.child != NO_TWEEN)
            Release(item.child);
    r.items.clear();
    // Clearing the callbacks and accessors now destroys whatever they captured, instead of holding
    // it until the record is reused.
    r.onStart = nullptr;
    r.onUpdate = nullptr;
    r.onComplete = nullptr;
    r.getFloat = nullptr;
    r.setFloat = nullptr;
    r.getVector = nullptr;
    r.setVector = nullptr;
    r.objectLiveness.reset();
    r.targetLiveness.reset();
    r.state = TweenState::Free;
    (r.isSequence ? _freeSequences : _freeTweens).push_back(index);
}

void TweenEngine::Compact()
{
    // Removal keeps the order of the remaining entries, which is the order of advancing. A child
    // listed after its dead sequence has already been released when its own entry is reached, so
    // the Free test comes first.
    std::erase_if(_active, [this](uint32_t index) {
        TweenRecord& r = Record(index);
        if (r.state == TweenState::Free || r.nested)
            return true; // nested records are freed with their sequence
        if (r.state != TweenState::Dead)
            return false;
        Release(index);
        return true;
    });
}

void TweenEngine::MarkDead(uint32_t index)
{
    TweenRecord& r = Record(index);
    if (r.state != TweenState::Alive)
        return;
    r.state = TweenState::Dead;
    // Changing the generation here, not on release, makes every handle inactive at once, even
    // while a callback of this tween is still running. Children follow, so code playing a child
    // also notices that its sequence was killed.
    r.generation = NextGeneration(r.generation);
    for (const SequenceItem& item : r.items)
        if (item.child != NO_TWEEN)
            MarkDead(item.child);
}

// A tween whose target is gone: killed silently, or skipped by its sequence.
bool TweenEngine::Lose(uint32_t index)
{
    TweenRecord& r = Record(index);
    if (r.nested)
        r.lost = true;
    else
        MarkDead(index);
    // The constant false lets callers that report whether the tween is still usable return this
    // call directly.
    return false;
}

// ---- making ----

Tween TweenEngine::Create(const TweenBinding& binding, glm::vec4 to, float duration)
{
    const uint32_t index = Allocate(false);
    TweenRecord& r = Record(index);
    r.binding = binding;
    if (binding.owner)
        r.objectLiveness = binding.owner->LivenessBlock();
    r.targetLiveness = r.objectLiveness;
    r.to = to;
    // A negative duration becomes 0, which ApplyTween handles as a jump to the end value.
    r.duration = std::max(0.0, Seconds(duration));
    return Tween(index, r.generation);
}

Sequence TweenEngine::CreateSequence()
{
    const uint32_t index = Allocate(true);
    TweenRecord& r = Record(index);
    r.isSequence = true;
    // The ease of a sequence bends its whole timeline, so it starts as linear rather than with the
    // default ease of a tween.
    r.ease = Ease::Linear;
    return Sequence(index, r.generation);
}

// ---- control ----

void TweenEngine::Kill(Tween tween, bool complete)
{
    TweenRecord* r = Find(tween);
    if (!r)
        return;
    if (r->nested) {
        Log::Warning("A tween inside a sequence is controlled by its sequence; kill the sequence instead.");
        return;
    }
    if (!complete) {
        MarkDead(tween._index);
        return;
    }
    // Completing skips any remaining delay. A tween that has not started must still read its start
    // values, and its OnStart may kill it, hence the liveness check.
    r->delayDone = true;
    if (!r->started && (!Begin(tween._index) || !IsLive(tween._index, tween._generation)))
        return;
    // Turns an endless tween into one that ends with the current loop: with a duration of 2 and a
    // position of 5, floor(2.5) + 1 gives 3 loops and an end at 6. Without this the jump below
    // would go to infinity.
    if (r->loops < 0)
        r->loops = r->duration > EPSILON ? static_cast<int>(std::floor((r->position + EPSILON) / r->duration)) + 1 : 1;
    MoveTo(tween._index, Total(*r));
}

void TweenEngine::Pause(Tween tween)
{
    if (TweenRecord* r = Find(tween))
        r->playing = false;
}

void TweenEngine::Play(Tween tween)
{
    if (TweenRecord* r = Find(tween))
        r->playing = true;
}

void TweenEngine::Restart(Tween tween, bool includeDelay)
{
    TweenRecord* r = Find(tween);
    if (!r)
        return;
    if (r->nested) {
        Log::Warning("A tween inside a sequence is controlled by its sequence; restart the sequence instead.");
        return;
    }
    // Before the start there are no start values to write back. The started flag stays set, so the
    // tween replays from the values it first read and does not fire OnStart again.
    if (r->started) {
        if (r->isSequence)
            Rewind(tween._index);
        else if (Touchable(*r))
            Write(*r, 0, 0.0);
    }
    r->position = 0.0;
    r->loop = 0;
    // With the playhead below 0, callbacks placed at time 0 fire again.
    r->playhead = -1.0;
    r->delayElapsed = 0.0;
    r->delayDone = !(includeDelay && r->delay > 0.0);
    r->playing = true;
}

int TweenEngine::KillTarget(const Object& target, bool complete)
{
    const Liveness* block = target.LivenessBlock().get();
    int killed = 0;
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = _active[i];
        TweenRecord& r = Record(index);
        if (r.state != TweenState::Alive || r.nested || r.targetLiveness.get() != block || !Touchable(r))
            continue;
        // Completing runs callbacks that may append to _active; as in Advance, the fixed count
        // leaves tweens made by them out of this pass.
        Kill(Tween(index, r.generation), complete);
        ++killed;
    }
    return killed;
}

bool TweenEngine::IsTweening(const Object& target) const
{
    const Liveness* block = target.LivenessBlock().get();
    return std::any_of(_active.begin(), _active.end(), [&](uint32_t index) {
        const TweenRecord& r = Record(index);
        return r.state == TweenState::Alive && !r.nested && r.targetLiveness.get() == block && Touchable(r);
    });
}

size_t TweenEngine::ActiveCount() const
{
    return static_cast<size_t>(std::count_if(_active.begin(), _active.end(), [&](uint32_t index) {
        const TweenRecord& r = Record(index);
        return r.state == TweenState::Alive && !r.nested;
    }));
}

// ---- sequences: building ----

void TweenEngine::Add(Sequence sequence, Placement placement, float time, Tween tween)
{
    TweenRecord* s = Find(sequence);
    TweenRecord* c = Find(tween);
    if (!s || !c)
        return;
    // A nested sequence is locked because its parent has already counted its length, and a started
    // one because Begin sorts the items only once.
    if (s->advanced || s->nested) {
        Log::Warning("A sequence cannot change once it has started or is inside another sequence.");
        return;
    }
    if (c == s || c->nested || c->advanced) {
        Log::Warning("Only a new tween that is in no sequence can be added to a sequence.");
        return;
    }
    // An infinite span would make the length of the sequence infinite.
    if (c->loops < 0) {
        Log::Warning("An endless tween inside a sequence plays one loop.");
        c->loops = 1;
    }
    if (c->speedBased && !c->isSequence)
        Log::Warning("A speed-based tween inside a sequence takes its speed as its duration.");
    // Appending 1 s and then 0.5 s places them at 0 and 1.0 and gives a length of 1.5. Joining a 2
    // s tween next also places it at 1.0 and extends the length to 3.0. An insert leaves the start
    // used by later joins unchanged.
    const double start = placement == Placement::Append ? s->duration
                         : placement == Placement::Join ? s->lastAppendStart
                                                        : std::max(0.0, Seconds(time));
    c->nested = true;
    s->items.push_back({start, tween._index, {}});
    if (placement == Placement::Append)
        s->lastAppendStart = start;
    s->duration = std::max(s->duration, start + Span(*c));
}

void TweenEngine::AddInterval(Sequence sequence, float seconds)
{
    TweenRecord* s = Find(sequence);
    if (!s)
        return;
    if (s->advanced || s->nested) {
        Log::Warning("A sequence cannot change once it has started or is inside another sequence.");
        return;
    }
    // Only the end moves, so the next append leaves a gap while a join still lines up with the
    // last appended tween.
    s->duration += std::max(0.0, Seconds(seconds));
}

void TweenEngine::AddCallback(Sequence sequence, float time, bool atEnd, TweenCallback callback)
{
    TweenRecord* s = Find(sequence);
    if (!s || !callback)
        return;
    if (s->advanced || s->nested) {
        Log::Warning("A sequence cannot change once it has started or is inside another sequence.");
        return;
    }
    const double start = atEnd ? s->duration : std::max(0.0, Seconds(time));
    s->items.push_back({start, NO_TWEEN, std::move(callback)});
    // A callback placed past the end extends the sequence, as the playhead would not reach it
    // otherwise.
    s->duration = std::max(s->duration, start);
}

// ---- advancing ----

void TweenEngine::Step(uint32_t index, double deltaTime)
{
    TweenRecord& r = Record(index);
    if (!r.playing)
        return;
    // Set even while the delay is running, which closes a sequence to further additions from its
    // first step.
    r.advanced = true;
    if (!Touchable(r)) {
        MarkDead(index);
        return;
    }
    if (!r.delayDone) {
        r.delayElapsed += deltaTime;
        if (r.delayElapsed + EPSILON < r.delay)
            return;
        // Time left over from the delay goes into the tween: with a delay of 0.5 and 0.53 elapsed,
        // it starts 0.03 in. This keeps timing independent of the frame rate.
        deltaTime = std::max(0.0, r.delayElapsed - r.delay);
        r.delayDone = true;
    }
    const uint32_t generation = r.generation;
    if (!r.started && !Begin(index))
        return;
    // OnStart ran inside Begin and may have killed or paused the tween, or replaced its state
    // through Restart.
    if (IsLive(index, generation) && r.playing)
        MoveTo(index, r.position + deltaTime);
}

// Reads the start values (after the delay) and fires OnStart; false if the tween is gone afterwards.
bool TweenEngine::Begin(uint32_t index)
{
    TweenRecord& r = Record(index);
    r.started = true;
    r.advanced = true;
    if (r.isSequence) {
        // Timeline order; stable, and in place (std::stable_sort would allocate).
        for (auto item = r.items.begin(); item != r.items.end(); ++item) {
            // Searching for the first item that starts later keeps items with equal starts in the
            // order they were added. Starts of 0, 1, 0.5 become 0, 0.5, 1, the order that PlayTo
            // and Rewind rely on.
            auto place = std::upper_bound(r.items.begin(), item, item->start,
                                          [](double start, const SequenceItem& other) { return start < other.start; });
            std::rotate(place, item, std::next(item));
        }
    } else {
        if (!Touchable(r))
            return Lose(index);
        // The order matters: aim may need the start value to set the end value, and the speed
        // conversion needs both. A distance of 10 at speed 4 gives 2.5 s. Nested tweens skip the
        // conversion because their sequence was laid out with the unconverted number.
        r.from = r.binding.read(r.binding.object, r);
        if (r.binding.aim)
            r.binding.aim(r.binding.object, r);
        if (r.speedBased && !r.nested) {
            const double speed = r.duration;
            r.duration = speed > 0.0 ? Distance(r.binding.kind, r.from, r.to) / speed : 0.0;
        }
    }
    return Fire(index, &TweenRecord::onStart);
}

void TweenEngine::MoveTo(uint32_t index, double position)
{
    TweenRecord& r = Record(index);
    const uint32_t generation = r.generation;
    const bool finished = r.loops >= 0 && position + EPSILON >= Total(r);
    // The last step lands exactly on the total, however far the frame overshoots it.
    r.position = finished ? Total(r) : position;
    const bool applied =
        r.isSequence ? PlaySequence(index, r.position, finished) : ApplyTween(index, r.position, finished);
    if (!applied || !IsLive(index, generation) || !Fire(index, &TweenRecord::onUpdate))
        return;
    if (finished)
        Complete(index);
}

void TweenEngine::Complete(uint32_t index)
{
    // Marked dead first, so the handle already reads inactive inside OnComplete. The callback can
    // still be read because the record is not released before Compact.
    MarkDead(index);
    Fire(index, &TweenRecord::onComplete);
}

bool TweenEngine::Fire(uint32_t index, TweenCallback TweenRecord::*slot)
{
    TweenRecord& r = Record(index);
    const uint32_t generation = r.generation;
    if (r.*slot) {
        // Run from a local so that the callback may replace itself or kill its tween.
        TweenCallback callback = std::move(r.*slot);
        r.*slot = nullptr;
        Invoke(callback);
        // An empty slot means the callback set no replacement, so it goes back for later steps;
        // otherwise the new one stays.
        if (!(r.*slot))
            r.*slot = std::move(callback);
    }
    return IsLive(index, generation);
}

bool TweenEngine::ApplyTween(uint32_t index, double position, bool finished)
{
    TweenRecord& r = Record(index);
    if (!Touchable(r))
        return Lose(index);
    // Avoids dividing by zero. The last loop index still matters: a yoyo of 2 loops ends on loop
    // 1, played backwards, and so on its start value.
    if (r.duration <= EPSILON) {
        Write(r, finished ? std::max(r.loops, 1) - 1 : 0, 1.0);
        return true;
    }
    if (finished) {
        Write(r, r.loops - 1, 1.0);
        return true;
    }
    // With a duration of 0.5, position 1.2 is in loop 2 at fraction 0.4. The tolerance may choose
    // the next loop just before its boundary, which makes the fraction slightly negative, hence
    // the clamp.
    const int loop = static_cast<int>(std::floor((position + EPSILON) / r.duration));
    Write(r, loop, std::clamp((position - loop * r.duration) / r.duration, 0.0, 1.0));
    return true;
}

// Walks the sequence's loops up to `position`, completing each loop passed on the way.
bool TweenEngine::PlaySequence(uint32_t index, double position, bool finished)
{
    TweenRecord& r = Record(index);
    const double length = r.duration;
    int targetLoop = 0;
    double local = 0.0;
    if (finished) {
        // The end belongs to the last loop, not to the start of one after it.
        targetLoop = r.loops - 1;
        local = length;
    } else if (length <= EPSILON) {
        targetLoop = r.loop + (r.playhead >= 0.0 ? 1 : 0); // an endless empty sequence: one pass a step
    } else {
        targetLoop = static_cast<int>(std::floor((position + EPSILON) / length));
        local = std::clamp(position - targetLoop * length, 0.0, length);
    }
    // Time can run backwards when a parent sequence does. The children are reset and the loops
    // replayed from the first one up to the target.
    if (targetLoop < r.loop) {
        Rewind(index);
        r.loop = 0;
    }
    const uint32_t generation = r.generation;
    // Each loop passed is played to its end, so a long frame skips no child or callback. With a
    // length of 2, a step from 1.8 to 2.3 plays to 2, rewinds, then plays to 0.3. A yoyo does not
    // rewind, as its next loop sets out from where this one ended.
    while (r.loop < targetLoop) {
        if (!PlayTo(index, Backward(r, r.loop) ? 0.0 : length) || !IsLive(index, generation))
            return false;
        ++r.loop;
        if (r.loopType == LoopType::Restart)
            Rewind(index);
    }
    const double fraction = length > EPSILON ? local / length : 1.0;
    const double t = Backward(r, r.loop) ? 1.0 - fraction : fraction;
    // The ease may overshoot, but the playhead has to stay on the timeline.
    return PlayTo(index, std::clamp(length * EaseValue(r, t), 0.0, length));
}

// Moves the playhead of one loop to `time`, playing the children it passes and firing the callbacks it
// crosses (callbacks fire only when playing forwards).
bool TweenEngine::PlayTo(uint32_t index, double time)
{
    TweenRecord& r = Record(index);
    const uint32_t generation = r.generation;
    const double previous = r.playhead;
    if (time >= previous) {
        for (size_t k = 0; k < r.items.size(); ++k) {
            const SequenceItem& item = r.items[k];
            if (item.child == NO_TWEEN) {
                // The window excludes the previous playhead and includes the new one, so a
                // callback on the boundary between two steps fires once. Moving from 0.5 to 1.0
                // skips one at 0.5 and fires one at 1.0.
                if (item.start > previous + EPSILON && item.start <= time + EPSILON)
                    Invoke(item.callback);
            } else {
                const TweenRecord& c = Record(item.child);
                // A child that has finished this pass is not written again, which leaves its value
                // free for later children that animate the same thing.
                if (!c.lost && !c.completedPass && item.start <= time + EPSILON)
                    PlayChild(item.child, time - item.start);
            }
            if (!IsLive(index, generation))
                return false;
        }
    } else {
        // Going backwards, the latest child is undone first, so where several children share a
        // value the earliest one has the last word.
        for (size_t k = r.items.size(); k-- > 0;) {
            const SequenceItem& item = r.items[k];
            if (item.child == NO_TWEEN)
                continue;
            const TweenRecord& c = Record(item.child);
            // Skip what the playhead has not reached, and what stays wholly behind it.
            if (c.lost || !c.started || item.start > previous + EPSILON || item.start + Span(c) < time - EPSILON)
                continue;
            // The time is negative once the playhead is before the child: a child at 1.0 with the
            // playhead at 0.4 gets -0.6, and PlayChild then rewinds it.
            PlayChild(item.child, time - item.start);
            if (!IsLive(index, generation))
                return false;
        }
    }
    r.playhead = time;
    return true;
}

// Plays a tween inside a sequence at `localTime` seconds from its place on the timeline.
void TweenEngine::PlayChild(uint32_t index, double localTime)
{
    TweenRecord& c = Record(index);
    if (!Touchable(c)) {
        Lose(index);
        return;
    }
    const double position = localTime - c.delay;
    if (position < -EPSILON) {
        RewindChild(index);
        return;
    }
    // Begin waits until the playhead first reaches the child, so it reads the start values that
    // earlier children left behind.
    if (!c.started && !Begin(index))
        return;
    const uint32_t generation = c.generation;
    const double total = Total(c);
    const bool finished = position + EPSILON >= total;
    c.position = std::clamp(position, 0.0, total);
    const bool applied =
        c.isSequence ? PlaySequence(index, c.position, finished) : ApplyTween(index, c.position, finished);
    if (!applied || !IsLive(index, generation) || !Fire(index, &TweenRecord::onUpdate))
        return;
    if (!finished) {
        // Moving back from the end lets OnComplete fire again when the child next reaches it. A
        // finished child stays alive, since its sequence may replay it.
        c.completedPass = false;
        return;
    }
    if (!c.completedPass) {
        c.completedPass = true;
        Fire(index, &TweenRecord::onComplete);
    }
}

// Puts every child that has started back to its start values, latest first, ready to play the loop again.
void TweenEngine::Rewind(uint32_t index)
{
    TweenRecord& r = Record(index);
    for (size_t k = r.items.size(); k-- > 0;)
        if (r.items[k].child != NO_TWEEN)
            RewindChild(r.items[k].child);
    // The loop counter is left alone because PlaySequence rewinds between loops while still
    // counting; callers that start over reset it themselves.
    r.playhead = -1.0;
}

void TweenEngine::RewindChild(uint32_t index)
{
    TweenRecord& c = Record(index);
    // Cleared before the early return so that the next pass considers this child again.
    c.completedPass = false;
    if (!c.started || c.lost)
        return;
    if (!Touchable(c)) {
        Lose(index);
        return;
    }
    if (c.isSequence) {
        Rewind(index);
        c.loop = 0;
    } else {
        // Writes back the start value read by the first Begin; as started stays set, later passes
        // use the same one.
        Write(c, 0, 0.0);
    }
    c.position = 0.0;
}

} // namespace engine
