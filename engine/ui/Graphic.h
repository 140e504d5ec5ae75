#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class RectTransform;

enum class GraphicKind
{
    Image,
    Label
};

// Something drawn in a RectTransform's rectangle: an image or a label. A raycast target catches the pointer.
class Graphic : public Behaviour
{
public:
    static void Reflect(Fields<Graphic>& fields);

    Graphic() { RaiseTargetsGeneration(); }

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value);
    // Multiplies the colour when drawn, without changing it; buttons show their pressed and disabled looks with it.
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    virtual GraphicKind Kind() const = 0;
    // Null when the object was made without a RectTransform (a configuration error, logged on Awake).
    RectTransform* Rect() const;

    void Awake() override;

    // Raised whenever a graphic is made or becomes a raycast target, in any runtime: a cache of whether a subtree
    // holds raycast targets is stale once this or the hierarchy generation moves.
    static uint64_t TargetsGeneration();

private:
    static void RaiseTargetsGeneration();

    Color _color = Color::White();
    bool _raycastTarget = true;
    Color _tint = Color::White();
};

} // namespace engine
