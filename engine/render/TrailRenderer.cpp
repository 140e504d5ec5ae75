/*
 * Maintains a queue of timed positions, oldest in front, from which a ribbon can be drawn.
 * Enabling empties the queue and registers with the current renderer's trails; disabling
 * unregisters. In between, Sample ages the front and extends the back.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

void TrailRenderer::Reflect(Fields<TrailRenderer>& fields)
{
    fields.Field("_time", &TrailRenderer::_time)
        .Field("_width", &TrailRenderer::_width)
        .Field("_endWidth", &TrailRenderer::_endWidth)
        .Field("_startColor", &TrailRenderer::_startColor)
        .Field("_endColor", &TrailRenderer::_endColor)
        .Field("_minVertexDistance", &TrailRenderer::_minVertexDistance)
        .Field("_emitting", &TrailRenderer::_emitting);
}

void TrailRenderer::SetTime(float seconds)
{
    _time = std::max(0.0f, seconds);
    if (_time == 0.0f)
        _points.clear();
}

void TrailRenderer::Sample(double now)
{
    while (!_points.empty() && now - _points.front().time > _time)
        _points.pop_front();
    // Ageing comes first, so a trail that no longer emits still shrinks away.
    if (!_emitting || _time <= 0.0f)
        return;
    const glm::vec3 position = GetTransform().Position();
    // The newest point follows the object until it is far enough from the one before to stay behind.
    if (_points.size() >= 2 && glm::distance(_points[_points.size() - 2].position, position) < _minVertexDistance) {
        // Time is replaced along with position, which keeps the queue ordered by time, as removal
        // from the front requires.
        _points.back() = {position, now};
        return;
    }
    _points.push_back({position, now});
}

void TrailRenderer::OnEnable()
{
    _points.clear();
    Renderer::Current().Trails().Add(*this);
}

void TrailRenderer::OnDisable()
{
    if (Renderer* renderer = Renderer::Find())
        renderer->Trails().Remove(*this);
}

} // namespace engine
