#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

class Canvas;
class RectTransform;

// The anchored position as assets and copies write it. It remembers the local position at the moment of the write,
// so the first layout can tell whether the object was moved through the Transform since (then that move wins).
struct AnchoredPlacement
{
    glm::vec2 value{0.0f};
    bool pending = true;
    glm::vec3 localAtWrite{0.0f};
    RectTransform* owner = nullptr;
};

template <> struct Serializer<AnchoredPlacement>
{
    static void Read(const Json& value, AnchoredPlacement& field, ReadContext& context);
    static void Copy(const AnchoredPlacement& source, AnchoredPlacement& destination, const CopyContext&);
};

// The transform of an interface element: a rectangle placed against its parent's rectangle by anchors (fractions of
// the parent rectangle), a pivot (a fraction of its own rectangle) and the pivot's offset from the anchors.
// Units are canvas units; a screen canvas maps them to pixels with its scale factor.
//
// The local position stays the truth for x and y, so every Transform operation (moves, tweens, reparenting that
// keeps the world position) works as usual; the anchored position is read from it. When a rectangle changes size,
// the children keep their anchored positions, so anything anchored to an edge follows the edge.
class RectTransform : public Transform
{
public:
    RectTransform();
    static void Reflect(Fields<RectTransform>& fields);

    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 anchor);
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 pivot);
    // The pivot's offset from the anchor point (the anchors' rectangle interpolated at the pivot).
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    // The size beyond the anchors' rectangle: the size itself when both anchors coincide.
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 size);
    // The lower-left corner's offset from the lower-left anchor, and the upper-right's from the upper-right anchor.
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(glm::vec2 offset);
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(glm::vec2 offset);

    // The rectangle in this object's local space; the pivot is the origin.
    Rect LocalRect() const;
    // Bottom-left, top-left, top-right, bottom-right in world space. On a screen canvas world space is screen pixels.
    std::array<glm::vec3, 4> WorldCorners() const;
    // The bounding rectangle in screen pixels (origin bottom-left) for an element of a screen canvas, else empty.
    std::optional<Rect> ScreenRect() const;
    // Whether the world-space ray crosses the rectangle; gives the crossing in local space and its distance.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, glm::vec2& localPoint, float& distance) const;
    // The nearest canvas on this object or above it.
    Canvas* GetCanvas() const;

    void Awake() override;

private:
    struct Layout
    {
        glm::vec2 anchorMin;
        glm::vec2 anchorMax;
        glm::vec2 pivot;
        glm::vec2 anchoredPosition;
        glm::vec2 sizeDelta;
    };
    friend struct Serializer<AnchoredPlacement>;
    friend class Canvas;
    friend class CanvasSystem;

    Layout CurrentLayout() const;
    // Applies a new layout; children keep their anchored positions against the new rectangle.
    void ApplyLayout(const Layout& layout);
    void Place(glm::vec2 anchoredPosition);
    glm::vec2 AnchorReference() const;
    Rect ParentRect() const;
    bool PlacementPending() const;
    // Places this object and its ancestors if an asset or a copy left their anchored position unapplied.
    void ResolvePlacement() const;
    void CaptureDescendants(std::vector<std::pair<RectTransform*, glm::vec2>>& saved) const;

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    AnchoredPlacement _anchoredPosition;
    glm::vec2 _sizeDelta{100.0f};
};

} // namespace engine
