#pragma once

#include "engine/core/Reflection.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class Interpolation
{
    Linear,
    Smooth // cubic through the keys (Catmull-Rom tangents; flat at the ends of a clip that does not loop)
};

// Keys of one channel of one bone. Values are stored as vec4: positions and Euler degrees use xyz,
// quaternions use xyzw.
struct KeyTrack
{
    std::vector<float> times;
    std::vector<glm::vec4> values;
    std::vector<glm::vec4> tangents; // per second, for smooth tracks
    Interpolation interpolation = Interpolation::Linear;

    bool Empty() const { return times.empty(); }
    glm::vec4 Sample(float time) const;
};

// What one clip does to one bone, addressed by its path below the animator's object ("Hips/Spine").
struct BoneCurve
{
    enum class RotationKind
    {
        None,
        Euler,     // degrees, interpolated per component, so a key may turn past 180 degrees
        Quaternion // interpolated along the shorter arc
    };

    std::string bone;
    RotationKind rotationKind = RotationKind::None;
    KeyTrack rotation;
    KeyTrack position;

    bool HasRotation() const { return rotationKind != RotationKind::None; }
    bool HasPosition() const { return !position.Empty(); }
    glm::quat SampleRotation(float time) const;
    glm::vec3 SamplePosition(float time) const;
};

// A function called by name on the animator's object when playback crosses `time` (seconds).
struct ClipEvent
{
    float time = 0.0f;
    std::string function;
};

// A key-framed animation of local bone rotations and positions, with events. Immutable once parsed.
//
// File format:
//   {"length": seconds, "loop": bool, "interpolation": "linear" | "smooth",
//    "curves": [{"bone": "Hips/Spine", "interpolation": ..., "rotation": [[t, x, y, z], ...], "position": [[t, x, y,
//    z], ...]}], "events": [{"time": t, "function": "OnPunch"}]}
// A rotation key of four numbers is time and Euler degrees; of five numbers, time and a quaternion x, y, z, w.
// Key times rise strictly and lie within [0, length]; a looping clip should key 0 and its length alike.
class AnimationClip
{
public:
    // Shorter clips would make a frame cross thousands of cycles.
    static constexpr float MINIMUM_CLIP_LENGTH = 0.001f;

    // Throws AssetError naming the file, the JSON path and the reason.
    static std::shared_ptr<const AnimationClip> Parse(const Json& document, const std::string& file);

    const std::string& File() const { return _file; }
    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    const std::vector<BoneCurve>& Curves() const { return _curves; }
    // Sorted by time; events at the same time keep their written order.
    const std::vector<ClipEvent>& Events() const { return _events; }

    // Calls visit(event) for every event instance whose playback time lies in [from, to), in time order. Playback
    // time runs on past the length: a looping clip repeats its events every cycle; a clip that does not loop fires
    // them once, and those at its very end when playback reaches the end.
    template <class F> void ForEachEventBetween(double from, double to, bool loop, F&& visit) const;

private:
    std::string _file;
    float _length = 1.0f;
    bool _loop = false;
    std::vector<BoneCurve> _curves;
    std::vector<ClipEvent> _events;
};

template <class F> void AnimationClip::ForEachEventBetween(double from, double to, bool loop, F&& visit) const
{
    if (_events.empty() || !(to > from))
        return;
    const double length = _length;
    if (!loop) {
        for (const ClipEvent& event : _events) {
            const double time = event.time;
            const bool atEnd = time >= length;
            if (atEnd ? (from < length && to >= length) : (time >= from && time < to))
                visit(event);
        }
        return;
    }
    // Event instances sit at k * length + time for every cycle k >= 0.
    const long long first = std::max(0LL, static_cast<long long>(std::floor(from / length)) - 1);
    const long long last = static_cast<long long>(std::floor(to / length));
    for (long long cycle = first; cycle <= last; ++cycle)
        for (const ClipEvent& event : _events) {
            const double instance = static_cast<double>(cycle) * length + event.time;
            if (instance >= from && instance < to)
                visit(event);
        }
}

} // namespace engine
