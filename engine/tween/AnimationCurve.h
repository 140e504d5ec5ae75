#pragma once

#include "engine/core/Reflection.h"

#include <vector>

namespace engine {

// One key of a curve. Tangents are slopes (value per unit of time).
struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    bool operator==(const Keyframe&) const = default;
    template <class C> static void Reflect(Fields<C>& fields)
    {
        fields.Field("time", &Keyframe::time)
            .Field("value", &Keyframe::value)
            .Field("inTangent", &Keyframe::inTangent)
            .Field("outTangent", &Keyframe::outTangent);
    }
};

// An editable curve: cubic Hermite segments between keys in time order, flat beyond the first and last key.
// Used as a tween's ease it is read over times 0..1.
class AnimationCurve
{
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (startTime, startValue) to (endTime, endValue).
    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    // Inserts the key at its place in time order (after keys with the same time).
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    size_t KeyCount() const { return _keys.size(); }
    bool operator==(const AnimationCurve&) const = default;

private:
    friend struct Serializer<AnimationCurve>;
    std::vector<Keyframe> _keys;
};

// Written as {"keys": [...]} or as the bare list of keys; a key is {"time", "value", "inTangent", "outTangent"}
// (missing ones are 0) or [time, value] or [time, value, inTangent, outTangent]. Keys must be in time order.
template <> struct Serializer<AnimationCurve>
{
    static void Read(const Json& value, AnimationCurve& field, ReadContext& context);
    static void Copy(const AnimationCurve& source, AnimationCurve& destination, const CopyContext&)
    {
        destination = source;
    }
};

} // namespace engine
