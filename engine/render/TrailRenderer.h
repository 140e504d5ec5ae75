#pragma once

#include "engine/core/BlockPool.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <glm/glm.hpp>

#include <deque>

namespace engine {

// A ribbon through the positions its object held during the last `_time` seconds of game time, facing the
// camera. A time of 0 shows no trail.
class TrailRenderer : public Behaviour
{
public:
    struct Point
    {
        glm::vec3 position{0.0f};
        double time = 0.0;
    };

    static void Reflect(Fields<TrailRenderer>& fields);

    float Time() const { return _time; }
    void SetTime(float seconds);
    float Width() const { return _width; }
    void SetWidth(float width) { _width = width; }
    float EndWidth() const { return _endWidth; }
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool emitting) { _emitting = emitting; }
    Color StartColor() const { return _startColor; }
    Color EndColor() const { return _endColor; }
    void Clear() { _points.clear(); }

    // Oldest first; the object's current position is the newest point.
    // A rolling trail frees and makes a block of points every few frames: they come from the kept pool.
    using PointList = std::deque<Point, PoolAllocator<Point>>;
    const PointList& Points() const { return _points; }

    // Records the object's position and drops points older than the trail's time (once a frame, after LateUpdate).
    void Sample(double now);

    void OnEnable() override;
    void OnDisable() override;

private:
    float _time = 0.5f;
    float _width = 0.2f;
    float _endWidth = 0.0f;
    Color _startColor = Color::White();
    Color _endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float _minVertexDistance = 0.1f;
    bool _emitting = true;

    PointList _points;
};

} // namespace engine
