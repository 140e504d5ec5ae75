/*
 * Evaluates curves made of cubic Hermite segments and reads them from Json. Evaluate finds its
 * segment by binary search and so depends on keys being in time order: the constructor sorts them,
 * AddKey inserts at the right place, and the reader reports keys that are out of order instead of
 * sorting them. Json may hold a bare list or an object whose sole field is "keys".
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys))
{
    // Stable, so keys that share a time keep their given order; inside the curve the last of them
    // supplies the value at that time.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue)
{
    const float span = endTime - startTime;
    // From (0, 0) to (2, 6) the slope is 3; a zero span gets a flat slope instead of a division by
    // zero.
    const float slope = span != 0.0f ? (endValue - startValue) / span : 0.0f;
    return AnimationCurve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

void AnimationCurve::AddKey(Keyframe key)
{
    auto place = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                                  [](float time, const Keyframe& k) { return time < k.time; });
    _keys.insert(place, key);
}

float AnimationCurve::Evaluate(float time) const
{
    if (_keys.empty())
        return 0.0f;
    if (time <= _keys.front().time)
        return _keys.front().value;
    if (time >= _keys.back().time)
        return _keys.back().value;
    // With `time` strictly between the first and last key, the search finds neither begin nor end,
    // so both neighbours exist.
    auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f)
        return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time while `s` runs 0..1, hence the factor `span`. For keys (0, 0)
    // and (2, 6) with slopes 3, time 1 gives 0.75 + 3 - 0.75 = 3.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

namespace {

Keyframe ReadKey(const Json& value, ReadContext& context)
{
    Keyframe key;
    if (value.is_object()) {
        Serializer<Keyframe>::Read(value, key, context);
        return key;
    }
    if (!value.is_array() || (value.size() != 2 && value.size() != 4))
        context.Fail("a key is an object or an array of 2 or 4 numbers, got " + detail::JsonTypeName(value));
    // The order of this table is the array format; a pair fills the first two and leaves both
    // tangents 0.
    float* parts[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
    for (size_t i = 0; i < value.size(); ++i) {
        ReadContext::Scope scope(context, i);
        Serializer<float>::Read(value[i], *parts[i], context);
    }
    return key;
}

std::vector<Keyframe> ReadKeys(const Json& keys, ReadContext& context)
{
    if (!keys.is_array())
        context.Fail("expected a list of keys, got " + detail::JsonTypeName(keys));
    std::vector<Keyframe> read;
    for (size_t i = 0; i < keys.size(); ++i) {
        ReadContext::Scope scope(context, i);
        read.push_back(ReadKey(keys[i], context));
        // Equal times pass, which lets a curve jump from one value to another.
        if (i > 0 && read[i].time < read[i - 1].time)
            context.Fail("keys must be in time order");
    }
    return read;
}

} // namespace

void Serializer<AnimationCurve>::Read(const Json& value, AnimationCurve& field, ReadContext& context)
{
    if (!value.is_object()) {
        field._keys = ReadKeys(value, context);
        return;
    }
    for (auto& [key, item] : value.items())
        if (key != "keys") {
            ReadContext::Scope scope(context, key);
            context.Fail("unknown field");
        }
    if (!value.contains("keys"))
        context.Fail("a curve needs \"keys\"");
    ReadContext::Scope scope(context, "keys");
    field._keys = ReadKeys(value["keys"], context);
}

} // namespace engine
