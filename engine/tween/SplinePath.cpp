/*
 * Turns control points into a smooth Catmull-Rom curve that can be queried by distance travelled.
 * The public queries first call EnsureBuilt, which regathers the world-space points and rebuilds a
 * table of arc lengths when the settings, the object or its control points have changed. Locate
 * then uses the table to map a distance to a segment and parameter for Evaluate or Derivative. The
 * cache is filled from const methods, so even a read can rewrite it.
 */
#include "engine/tween/SplinePath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/PathFollower.h"

#include <algorithm>

namespace engine {

namespace {

// Arc-length table resolution: chords per segment.
constexpr uint32_t SAMPLES_PER_SEGMENT = 32;

// A child with a PathFollower rides the path instead of shaping it; counted as a point, it would
// bend the curve as it moved.
bool IsControlPoint(const Transform& child)
{
    return child.GetGameObject().GetComponent<PathFollower>() == nullptr;
}

} // namespace

void SplinePath::SetPoints(std::vector<glm::vec3> points)
{
    _points = std::move(points);
    _dirty = true;
}

void SplinePath::SetClosed(bool closed)
{
    _closed = closed;
    _dirty = true;
}

size_t SplinePath::PointCount() const
{
    EnsureBuilt();
    return _world.size();
}

float SplinePath::Length() const
{
    EnsureBuilt();
    return _samples.empty() ? 0.0f : _samples.back().distance;
}

glm::vec3 SplinePath::PointAtDistance(float distance) const
{
    EnsureBuilt();
    // No samples means fewer than two points: a single point is itself the answer, and an empty
    // path falls back to the object's position.
    if (_samples.empty())
        return _world.empty() ? GetTransform().Position() : _world.front();
    float u = 0.0f;
    size_t segment = 0;
    Locate(distance, u, segment);
    return Evaluate(segment, u);
}

glm::vec3 SplinePath::DirectionAtDistance(float distance) const
{
    EnsureBuilt();
    if (_samples.empty())
        return GetTransform().Forward();
    float u = 0.0f;
    size_t segment = 0;
    Locate(distance, u, segment);
    const glm::vec3 derivative = Derivative(segment, u);
    if (glm::dot(derivative, derivative) > 1e-12f)
        return glm::normalize(derivative);
    // A point where the curve stops for an instant (doubled control points): use the chord instead.
    const glm::vec3 chord = Evaluate(segment, std::min(1.0f, u + 0.01f)) - Evaluate(segment, std::max(0.0f, u - 0.01f));
    // The probe reaches 0.01 to either side within the segment; if even that has no length, the
    // object's forward stands in.
    return glm::dot(chord, chord) > 1e-12f ? glm::normalize(chord) : GetTransform().Forward();
}

void SplinePath::EnsureBuilt() const
{
    if (_dirty || !IsCurrent())
        Build();
}

// True while neither the object, nor the list of control points, nor any of them has changed.
bool SplinePath::IsCurrent() const
{
    const Transform& transform = GetTransform();
    // Slot 0 holds the object's own version and slot k + 1 that of control point k; an empty list
    // means nothing has been built.
    if (_versions.empty() || _versions[0] != transform.Version())
        return false;
    // SetPoints marks the path dirty itself, so here it is enough that the last build did not take
    // its points from children.
    if (!_points.empty())
        return _sources.empty();
    const size_t n = _world.size();
    if (_sources.size() != n || _versions.size() != n + 1)
        return false;
    size_t k = 0;
    for (const Transform* child : transform.Children()) {
        if (!IsControlPoint(*child))
            continue;
        // The bound is tested first, because a child added since the build would index past both
        // lists.
        if (k >= n || _sources[k] != child->InstanceId() || _versions[k + 1] != child->Version())
            return false;
        ++k;
    }
    // A smaller count means a control point has gone since the build.
    return k == n;
}

// Collects the points in world space and records what IsCurrent compares, in the same child order.
// Points set explicitly win over children and leave `_sources` empty.
void SplinePath::GatherPoints(std::vector<glm::vec3>& points) const
{
    const Transform& transform = GetTransform();
    points.clear();
    _versions.clear();
    _sources.clear();
    _versions.push_back(transform.Version());
    if (!_points.empty()) {
        for (const glm::vec3& point : _points)
            points.push_back(transform.TransformPoint(point));
        return;
    }
    for (const Transform* child : transform.Children())
        if (IsControlPoint(*child)) {
            points.push_back(child->Position());
            _versions.push_back(child->Version());
            _sources.push_back(child->InstanceId());
        }
}

// Walks the curve in short chords and stores the running length at each sample. The points must be
// gathered first, since SegmentCount and Evaluate read `_world`, and the old table is cleared
// before the early return so a path that lost its points keeps no stale length.
void SplinePath::Build() const
{
    _dirty = false;
    GatherPoints(_world);
    _samples.clear();
    const size_t segments = SegmentCount();
    if (segments == 0)
        return;
    float distance = 0.0f;
    glm::vec3 previous = _world.front();
    for (size_t segment = 0; segment < segments; ++segment)
        for (uint32_t k = 0; k < SAMPLES_PER_SEGMENT; ++k) {
            // `u` stops at 31/32 because a segment's end is the start of the next one.
            const float u = static_cast<float>(k) / SAMPLES_PER_SEGMENT;
            const glm::vec3 point = Evaluate(segment, u);
            distance += glm::length(point - previous);
            previous = point;
            _samples.push_back({point, distance, static_cast<uint32_t>(segment), u});
        }
    // The last segment has no successor, so its end is added here: three segments give 3 * 32 + 1
    // = 97 samples.
    const glm::vec3 end = Evaluate(segments - 1, 1.0f);
    distance += glm::length(end - previous);
    _samples.push_back({end, distance, static_cast<uint32_t>(segments - 1), 1.0f});
}

size_t SplinePath::SegmentCount() const
{
    if (_world.size() < 2)
        return 0;
    // Closing adds a segment from the last point to the first: four points give 4 segments closed,
    // 3 open.
    return _closed ? _world.size() : _world.size() - 1;
}

void SplinePath::SegmentPoints(size_t segment, glm::vec3 (&p)[4]) const
{
    const size_t n = _world.size();
    if (_closed) {
        // Adding `n` before subtracting 1 keeps the unsigned index from wrapping below zero:
        // segment 0 of 5 points uses points 4, 0, 1 and 2.
        for (size_t k = 0; k < 4; ++k)
            p[k] = _world[(segment + n + k - 1) % n];
        return;
    }
    p[1] = _world[segment];
    p[2] = _world[segment + 1];
    // At an open end the missing neighbour is mirrored through the end point: a path starting at x
    // = 0 and 10 gets -10 before it.
    p[0] = segment > 0 ? _world[segment - 1] : 2.0f * p[1] - p[2];
    p[3] = segment + 2 < n ? _world[segment + 2] : 2.0f * p[2] - p[1];
}

// The curve runs from `p[1]` at u = 0 to `p[2]` at u = 1; the outer points just shape it. The
// slope at each end is half the difference between that point's neighbours, so adjoining segments
// share it and meet without a corner.
glm::vec3 SplinePath::Evaluate(size_t segment, float u) const
{
    glm::vec3 p[4];
    SegmentPoints(segment, p);
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * (2.0f * p[1] + (-p[0] + p[2]) * u + (2.0f * p[0] - 5.0f * p[1] + 4.0f * p[2] - p[3]) * u2 +
                   (-p[0] + 3.0f * p[1] - 3.0f * p[2] + p[3]) * u3);
}

// Derivative of Evaluate by `u`, not by distance, so the two polynomials must change together. Its
// length is the speed that Locate divides by.
glm::vec3 SplinePath::Derivative(size_t segment, float u) const
{
    glm::vec3 p[4];
    SegmentPoints(segment, p);
    return 0.5f * ((-p[0] + p[2]) + 2.0f * (2.0f * p[0] - 5.0f * p[1] + 4.0f * p[2] - p[3]) * u +
                   3.0f * (-p[0] + 3.0f * p[1] - 3.0f * p[2] + p[3]) * u * u);
}

// Finds the segment and curve parameter at `distance`: between two table samples, the point whose chord from
// the earlier sample is as long as the distance left (a couple of Newton steps from a linear guess).
void SplinePath::Locate(float distance, float& u, size_t& segment) const
{
    // Needs a filled table, which is why the callers return early without samples. Distances
    // beyond either end are clamped.
    distance = std::clamp(distance, 0.0f, _samples.back().distance);
    auto after = std::upper_bound(_samples.begin(), _samples.end(), distance,
                                  [](float d, const Sample& sample) { return d < sample.distance; });
    // No sample lies beyond the full length, so this is the end of the path.
    if (after == _samples.end()) {
        segment = _samples.back().segment;
        u = 1.0f;
        return;
    }
    if (after == _samples.begin())
        after = std::next(after);
    const Sample& a = *std::prev(after);
    const Sample& b = *after;
    // A sample that opens the next segment has u = 0, but the same point is u = 1 on the segment
    // of `a`; without this the range would run backwards from 31/32 to 0.
    const float bu = b.segment == a.segment ? b.u : 1.0f;
    const float span = b.distance - a.distance;
    const float left = distance - a.distance;
    segment = a.segment;
    u = a.u + (bu - a.u) * (span > 0.0f ? left / span : 0.0f);
    for (int step = 0; step < 2 && left > 0.0f; ++step) {
        const float speed = glm::length(Derivative(segment, u));
        // Dividing by a speed near zero would throw the guess far off, so the current one is kept.
        if (speed < 1e-6f)
            break;
        // Corrects by the chord error over the speed: a chord of 0.25 with 0.2 left at speed 10
        // lowers `u` by 0.005. The clamp keeps the result between the two samples.
        u = std::clamp(u - (glm::length(Evaluate(segment, u) - a.point) - left) / speed, a.u, bu);
    }
}

} // namespace engine
