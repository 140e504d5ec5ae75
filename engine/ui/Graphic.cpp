/*
 * Finds a graphic's rectangle by casting its transform. When the cast fails, Awake only logs an
 * error and the component stays, so callers of Rect must handle null.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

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
