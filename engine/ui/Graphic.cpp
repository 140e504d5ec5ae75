/*
 * Finds a graphic's rectangle by casting its object's transform, and keeps one counter for the
 * whole program that moves when raycast targets may have been added.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

#include <atomic>

namespace engine {

namespace {
// Relaxed order is enough because readers only compare the number and no other data is published
// through it.
std::atomic<uint64_t> g_targetsGeneration{1};
} // namespace

uint64_t Graphic::TargetsGeneration()
{
    return g_targetsGeneration.load(std::memory_order_relaxed);
}

void Graphic::RaiseTargetsGeneration()
{
    g_targetsGeneration.fetch_add(1, std::memory_order_relaxed);
}

void Graphic::SetRaycastTarget(bool value)
{
    // Only a change from off to on raises the counter. Switching off leaves it, so a cached "has
    // targets" can outlast the last target.
    if (value && !_raycastTarget)
        RaiseTargetsGeneration();
    _raycastTarget = value;
}

void Graphic::Reflect(Fields<Graphic>& fields)
{
    fields.Field("_color", &Graphic::_color).Field("_raycastTarget", &Graphic::_raycastTarget);
}

RectTransform* Graphic::Rect() const
{
    return dynamic_cast<RectTransform*>(&GetTransform());
}

void Graphic::Awake()
{
    if (!Rect())
        Log::Error("{} on {} needs a RectTransform: make its object with GameObject::Create<RectTransform>",
                   Kind() == GraphicKind::Image ? "Image" : "Label", GetGameObject().Path());
}

} // namespace engine
