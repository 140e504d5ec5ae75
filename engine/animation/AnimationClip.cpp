/*
 * Turns a JSON clip description into an immutable AnimationClip and samples its bone curves at a
 * given time. Parse reads the clip's length, loop flag and default interpolation first, because
 * the curves and events after them are checked against those values. Each curve goes through
 * ReadKeys, then AlignHemispheres for quaternion keys, then ComputeTangents, so sampling only has
 * to find a key pair and blend it. A shared ReadContext follows the place in the document, and
 * input that breaks a rule ends the parse through its Fail. Sampling clamps to the first and last
 * key and does not wrap, so a looping caller passes a time already brought into the clip.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/animation/AssetReading.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <set>

namespace engine {

using namespace animation_assets;

namespace {

// Cubic through v0 at s = 0 and v1 at s = 1. The tangents are slopes per second, and the factor
// span converts them to slopes per unit of s. Halfway, the weights are 0.5 for each value, 0.125 *
// span for m0 and -0.125 * span for m1.
glm::vec4 Hermite(glm::vec4 v0, glm::vec4 m0, glm::vec4 v1, glm::vec4 m1, float span, float s)
{
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * v0 + (s3 - 2 * s2 + s) * span * m0 + (-2 * s3 + 3 * s2) * v1 + (s3 - s2) * span * m1;
}

// Catmull-Rom tangents; a looping track wraps around its ends (allowing for a whole turn between them).
void ComputeTangents(KeyTrack& track, float length, bool loop)
{
    const size_t count = track.times.size();
    // Sized to match the values in every case. Linear tracks and single keys keep zeros, and so do
    // the two ends of a smooth track that does not wrap, which makes it start and stop gently.
    track.tangents.assign(count, glm::vec4(0.0f));
    if (track.interpolation != Interpolation::Smooth || count < 2)
        return;
    // Slope between the two neighbours: keys 0, 2 and 6 at times 0, 1 and 3 give the middle one (6
    // - 0) / (3 - 0) = 2. ReadKeys has made the times rise strictly, so the divisor is never zero.
    for (size_t i = 1; i + 1 < count; ++i)
        track.tangents[i] = (track.values[i + 1] - track.values[i - 1]) / (track.times[i + 1] - track.times[i - 1]);
    // Wrapping needs a key exactly at each end of the clip, since those two stand for the same
    // moment, and at least one more between them to supply the neighbours.
    const bool wraps = loop && count >= 3 && track.times.front() == 0.0f && track.times.back() == length;
    if (!wraps)
        return;
    // The last key may differ from the first by a full turn. With angles 0, 90, 270, 360 at 0,
    // 0.25, 0.75 and 1 s, the offset is 360, the key before the first becomes 270 - 360 = -90, and
    // the shared end tangent is (90 + 90) / 0.5 = 360 degrees per second.
    const glm::vec4 offset = track.values.back() - track.values.front();
    const glm::vec4 before = track.values[count - 2] - offset;
    const float span = track.times[1] + (length - track.times[count - 2]);
    track.tangents.front() = (track.values[1] - before) / span;
    track.tangents.back() = track.tangents.front();
}

Interpolation ReadInterpolation(const Json& value, ReadContext& context)
{
    if (value == "linear")
        return Interpolation::Linear;
    if (value == "smooth")
        return Interpolation::Smooth;
    // Fail does not return, so no value follows it.
    context.Fail("expected \"linear\" or \"smooth\"");
}

// Reads [[t, a, b, c(, d)], ...]; returns the number of values per key (3 or 4).
size_t ReadKeys(const Json& keys, KeyTrack& track, float length, bool allowQuaternion, ReadContext& context)
{
    if (!keys.is_array() || keys.empty())
        context.Fail("expected a non-empty array of keys");
    // Zero means not known yet; the first key sets the width and the later ones must match it.
    size_t width = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        ReadContext::Scope scope(context, i);
        const Json& key = keys[i];
        // Anything but an array counts as size 0 and fails the check below with the same message.
        // The size includes the time, so 4 is a vector key and 5 a quaternion key.
        const size_t size = key.is_array() ? key.size() : 0;
        const bool valid = size == 4 || (allowQuaternion && size == 5);
        if (!valid)
            context.Fail(allowQuaternion ? "expected a key [time, x, y, z] or [time, x, y, z, w]"
                                         : "expected a key [time, x, y, z]");
        if (width != 0 && size - 1 != width)
            context.Fail("every key of a curve has the same number of values");
        width = size - 1;
        float numbers[5] = {};
        for (size_t n = 0; n < size; ++n) {
            ReadContext::Scope item(context, n);
            numbers[n] = ReadNumber(key[n], context);
        }
        if (numbers[0] < 0.0f || numbers[0] > length)
            context.Fail("key time " + std::to_string(numbers[0]) + " lies outside the clip [0, length]");
        // Sampling and tangents both divide by the difference of key times, and the search in
        // Sample needs sorted times, so equal times are refused as well.
        if (!track.times.empty() && numbers[0] <= track.times.back())
            context.Fail("key times must rise strictly");
        track.times.push_back(numbers[0]);
        track.values.emplace_back(numbers[1], numbers[2], numbers[3], width == 4 ? numbers[4] : 0.0f);
    }
    return width;
}

// Normalizes each key and flips its sign where needed. A quaternion and its negative are the same
// rotation, but blending across the sign takes the long way round: (0, 0, 0, 1) and (0, 0, 0, -1)
// would meet at zero halfway. Each key is compared with its already aligned predecessor, so the
// pass has to run from front to back.
void AlignHemispheres(KeyTrack& track, ReadContext& context)
{
    for (size_t i = 0; i < track.values.size(); ++i) {
        glm::vec4& value = track.values[i];
        const float length = glm::length(value);
        if (length < 1e-6f) {
            ReadContext::Scope scope(context, i);
            context.Fail("a quaternion key must not be zero");
        }
        value /= length;
        if (i > 0 && glm::dot(value, track.values[i - 1]) < 0.0f)
            value = -value;
    }
}

// The interpolation passed in is the clip's default; a curve's own setting replaces it for both of
// its tracks.
BoneCurve ReadCurve(const Json& value, float length, bool loop, Interpolation interpolation, ReadContext& context)
{
    RequireObject(value, context, {"bone", "interpolation", "rotation", "position"});
    BoneCurve curve;
    {
        const Json& bone = RequireKey(value, "bone", context);
        ReadContext::Scope scope(context, "bone");
        curve.bone = ReadString(bone, context);
        if (curve.bone.empty() || curve.bone.front() == '/' || curve.bone.back() == '/')
            context.Fail("a bone path names objects below the animator, like \"Hips/Spine\"");
    }
    if (value.contains("interpolation")) {
        ReadContext::Scope scope(context, "interpolation");
        interpolation = ReadInterpolation(value["interpolation"], context);
    }
    // One track may stay empty, so a user of the curve has to check which of the two has keys
    // before sampling it.
    if (!value.contains("rotation") && !value.contains("position"))
        context.Fail("a curve needs \"rotation\" or \"position\" keys");
    if (value.contains("rotation")) {
        ReadContext::Scope scope(context, "rotation");
        curve.rotation.interpolation = interpolation;
        const size_t width = ReadKeys(value["rotation"], curve.rotation, length, true, context);
        curve.rotationKind = width == 4 ? BoneCurve::RotationKind::Quaternion : BoneCurve::RotationKind::Euler;
        // Has to come before the tangents, which are differences of neighbouring values and would
        // be wrong across a sign flip.
        if (width == 4)
            AlignHemispheres(curve.rotation, context);
        ComputeTangents(curve.rotation, length, loop);
    }
    if (value.contains("position")) {
        ReadContext::Scope scope(context, "position");
        curve.position.interpolation = interpolation;
        ReadKeys(value["position"], curve.position, length, false, context);
        ComputeTangents(curve.position, length, loop);
    }
    return curve;
}

// Both ends of the clip are allowed as event times. The inner block closes the "time" scope before
// "function" is read, so an error names the right key.
ClipEvent ReadEvent(const Json& value, float length, ReadContext& context)
{
    RequireObject(value, context, {"time", "function"});
    ClipEvent event;
    {
        const Json& time = RequireKey(value, "time", context);
        ReadContext::Scope scope(context, "time");
        event.time = ReadNumber(time, context);
        if (event.time < 0.0f || event.time > length)
            context.Fail("event time lies outside the clip [0, length]");
    }
    const Json& function = RequireKey(value, "function", context);
    ReadContext::Scope scope(context, "function");
    event.function = ReadString(function, context);
    if (event.function.empty())
        context.Fail("an event names the function it calls");
    return event;
}

} // namespace

// Needs at least one key. Times outside the keys give the nearest end value.
glm::vec4 KeyTrack::Sample(float time) const
{
    if (times.size() == 1 || time <= times.front())
        return values.front();
    if (time >= times.back())
        return values.back();
    // First key later than time; the checks above ensure that it exists and has a predecessor.
    // With keys at 0, 0.5 and 1, a time of 0.5 gives next = 2 and s = 0, which is the middle key
    // itself.
    const size_t next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const size_t previous = next - 1;
    const float span = times[next] - times[previous];
    const float s = (time - times[previous]) / span;
    if (interpolation == Interpolation::Smooth)
        return Hermite(values[previous], tangents[previous], values[next], tangents[next], span, s);
    return glm::mix(values[previous], values[next], s);
}

// Euler keys are blended as angles and converted afterwards, so a curve from 0 to 360 makes a
// whole turn. Blending quaternion components shortens the result, hence the normalize; keys store
// x, y, z, w while the glm constructor takes w first.
glm::quat BoneCurve::SampleRotation(float time) const
{
    const glm::vec4 value = rotation.Sample(time);
    if (rotationKind == RotationKind::Euler)
        return Transform::QuatFromEuler(glm::vec3(value));
    const glm::vec4 unit = glm::normalize(value);
    return glm::quat(unit.w, unit.x, unit.y, unit.z);
}

glm::vec3 BoneCurve::SamplePosition(float time) const
{
    return glm::vec3(position.Sample(time));
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(const Json& document, const std::string& file)
{
    ReadContext context(file);
    RequireObject(document, context, {"length", "loop", "interpolation", "curves", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->_file = file;
    {
        const Json& length = RequireKey(document, "length", context);
        ReadContext::Scope scope(context, "length");
        clip->_length = ReadNumber(length, context);
        // Written as a negated comparison so that a NaN would be refused too.
        if (!(clip->_length >= MINIMUM_CLIP_LENGTH))
            context.Fail("a clip lasts at least " + std::to_string(MINIMUM_CLIP_LENGTH) + " s");
    }
    if (document.contains("loop")) {
        ReadContext::Scope scope(context, "loop");
        clip->_loop = ReadBool(document["loop"], context);
    }
    Interpolation interpolation = Interpolation::Smooth;
    if (document.contains("interpolation")) {
        ReadContext::Scope scope(context, "interpolation");
        interpolation = ReadInterpolation(document["interpolation"], context);
    }
    if (document.contains("curves")) {
        ReadContext::Scope scope(context, "curves");
        const Json& curves = RequireArray(document["curves"], context);
        std::set<std::string> bones;
        for (size_t i = 0; i < curves.size(); ++i) {
            ReadContext::Scope item(context, i);
            BoneCurve curve = ReadCurve(curves[i], clip->_length, clip->_loop, interpolation, context);
            // Insert reports false for a path already seen; one bone keeps its rotation and
            // position in a single curve.
            if (!bones.insert(curve.bone).second)
                context.Fail("bone \"" + curve.bone + "\" has a second curve");
            clip->_curves.push_back(std::move(curve));
        }
    }
    if (document.contains("events")) {
        ReadContext::Scope scope(context, "events");
        const Json& events = RequireArray(document["events"], context);
        for (size_t i = 0; i < events.size(); ++i) {
            ReadContext::Scope item(context, i);
            clip->_events.push_back(ReadEvent(events[i], clip->_length, context));
        }
        // Events may be listed in any order in the document; the stable sort keeps those with
        // equal times in the order they were written.
        std::stable_sort(clip->_events.begin(), clip->_events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    return clip;
}

} // namespace engine
