#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Transform;

// A Catmull-Rom curve through control points, open (from the first point to the last) or closed (back to
// the first). The points are `_points` in the object's local space when that list is not empty, else the
// positions of the object's children in order, leaving out children that travel the path (those with a
// PathFollower, such as saw teeth spawned under the path). Queries are in world space and by distance
// along the curve, so a follower at a steady speed moves steadily. The curve is rebuilt whenever the object,
// a control point or the list changes.
class SplinePath : public Component
{
public:
    template <class C> static void Reflect(Fields<C>& fields)
    {
        fields.Field("_points", &SplinePath::_points).Field("_closed", &SplinePath::_closed);
    }

    // Local-space control points; an empty list means the children give the points.
    void SetPoints(std::vector<glm::vec3> points);
    void SetClosed(bool closed);
    bool IsClosed() const { return _closed; }
    size_t PointCount() const;

    float Length() const;
    // Point and unit direction at `distance` along the curve (clamped to 0..Length()).
    glm::vec3 PointAtDistance(float distance) const;
    glm::vec3 DirectionAtDistance(float distance) const;
    // By the fraction (0..1) of the length.
    glm::vec3 PointAt(float fraction) const { return PointAtDistance(fraction * Length()); }

private:
    struct Sample
    {
        glm::vec3 point;
        float distance;
        uint32_t segment;
        float u;
    };

    void EnsureBuilt() const;
    bool IsCurrent() const;
    void GatherPoints(std::vector<glm::vec3>& points) const;
    void Build() const;
    size_t SegmentCount() const;
    // The segment's four Catmull-Rom points, with mirrored ends on an open curve.
    void SegmentPoints(size_t segment, glm::vec3 (&p)[4]) const;
    glm::vec3 Evaluate(size_t segment, float u) const;
    glm::vec3 Derivative(size_t segment, float u) const;
    void Locate(float distance, float& u, size_t& segment) const;

    std::vector<glm::vec3> _points;
    bool _closed = false;

    // Built on demand from the world positions of the points.
    mutable std::vector<glm::vec3> _world;
    mutable std::vector<Sample> _samples;
    // What the curve was built from: the object's version, then each control child's version and id.
    mutable std::vector<uint64_t> _versions;
    mutable std::vector<uint64_t> _sources;
    mutable bool _dirty = true;
};

} // namespace engine
