/*
 * Turns anchors, pivot, size and anchored position into a Transform's local x and y, and reads
 * them back. The local position is the stored truth; an anchored position that was read or copied
 * waits as pending until ResolvePlacement applies it, ancestors first. Setters that alter the
 * rectangle change a snapshot of the layout and pass it to ApplyLayout, which also places the
 * descendants again. Sizes are computed by climbing the parents, so no rectangle is cached.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Nothing moves here: the value is marked pending, and the local position noted beside it lets
// PlacementPending spot a later move.
void Serializer<AnchoredPlacement>::Read(const Json& value, AnchoredPlacement& field, ReadContext& context)
{
    Serializer<glm::vec2>::Read(value, field.value, context);
    field.pending = true;
    field.localAtWrite = field.owner ? field.owner->LocalPosition() : glm::vec3(0.0f);
}

// The copy takes the original's anchored position as it is now; the Transform fields are copied before this one,
// so the copy's local position is already the original's.
void Serializer<AnchoredPlacement>::Copy(const AnchoredPlacement& source, AnchoredPlacement& destination,
                                         const CopyContext&)
{
    // The owner is not copied: the destination must keep pointing at its own transform, or it
    // would note the wrong local position.
    destination.value = source.owner ? source.owner->AnchoredPosition() : source.value;
    destination.pending = true;
    destination.localAtWrite = destination.owner ? destination.owner->LocalPosition() : glm::vec3(0.0f);
}

RectTransform::RectTransform()
{
    _anchoredPosition.owner = this;
}

void RectTransform::Reflect(Fields<RectTransform>& fields)
{
    // The Transform fields come first: copying the anchored position reads the copy's local position.
    fields.Base<Transform>()
        .Field("_anchorMin", &RectTransform::_anchorMin)
        .Field("_anchorMax", &RectTransform::_anchorMax)
        .Field("_pivot", &RectTransform::_pivot)
        .Field("_anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("_sizeDelta", &RectTransform::_sizeDelta);
}

void RectTransform::Awake()
{
    ResolvePlacement();
}

// ---- placement ----

Rect RectTransform::ParentRect() const
{
    const auto* parent = dynamic_cast<const RectTransform*>(Parent());
    return parent ? parent->LocalRect() : Rect{};
}

// The point in the parent's local space from which the anchored position is measured. With anchors
// 0 and 1 and pivot 0.25, a parent running from -100 to 100 gives -100 + 0.25 * 200 = -50.
glm::vec2 RectTransform::AnchorReference() const
{
    const Rect parent = ParentRect();
    const glm::vec2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parent.min + anchor * parent.Size();
}

bool RectTransform::PlacementPending() const
{
    return _anchoredPosition.pending && LocalPosition() == _anchoredPosition.localAtWrite;
}

void RectTransform::Place(glm::vec2 anchoredPosition)
{
    _anchoredPosition.value = anchoredPosition;
    _anchoredPosition.pending = false;
    glm::vec3 local = LocalPosition();
    const glm::vec2 placed = AnchorReference() + anchoredPosition;
    if (local.x == placed.x && local.y == placed.y)
        return;
    local.x = placed.x;
    local.y = placed.y;
    SetLocalPosition(local);
}

void RectTransform::ResolvePlacement() const
{
    if (auto* parent = dynamic_cast<const RectTransform*>(Parent()))
        parent->ResolvePlacement();
    if (!_anchoredPosition.pending)
        return;
    // Const queries such as WorldCorners run this step, hence the cast. In the else branch the
    // object was moved after the write, so the move stands and the pending value is dropped.
    auto* self = const_cast<RectTransform*>(this);
    if (PlacementPending())
        self->Place(_anchoredPosition.value);
    else
        self->_anchoredPosition.pending = false;
}

glm::vec2 RectTransform::AnchoredPosition() const
{
    if (PlacementPending())
        return _anchoredPosition.value;
    // Derived on each call, so moves through the Transform show up: local x 30 against a reference
    // of -50 reads as 80.
    return glm::vec2(LocalPosition()) - AnchorReference();
}

RectTransform::Layout RectTransform::CurrentLayout() const
{
    return {_anchorMin, _anchorMax, _pivot, AnchoredPosition(), _sizeDelta};
}

void RectTransform::CaptureDescendants(std::vector<std::pair<RectTransform*, glm::vec2>>& saved) const
{
    for (Transform* child : Children()) {
        auto* rect = dynamic_cast<RectTransform*>(child);
        // A skipped child takes its subtree with it. A RectTransform below a plain Transform has
        // an empty parent rectangle, so a layout change up here leaves its anchored position
        // alone.
        if (!rect || !rect->IsAlive())
            continue;
        saved.emplace_back(rect, rect->AnchoredPosition());
        rect->CaptureDescendants(saved);
    }
}

void RectTransform::ApplyLayout(const Layout& layout)
{
    // Pending placements are settled and anchored positions captured under the old fields, because
    // AnchoredPosition is computed from the parent's rectangle and would give other numbers once
    // the fields change.
    ResolvePlacement();
    std::vector<std::pair<RectTransform*, glm::vec2>> saved;
    CaptureDescendants(saved);
    _anchorMin = layout.anchorMin;
    _anchorMax = layout.anchorMax;
    _pivot = layout.pivot;
    _sizeDelta = layout.sizeDelta;
    Place(layout.anchoredPosition);
    // Parents come before their children in `saved`, so each child is placed against its parent's final rectangle.
    for (auto& [rect, anchored] : saved)
        rect->Place(anchored);
}

// ---- setters ----

void RectTransform::SetAnchorMin(glm::vec2 anchor)
{
    Layout layout = CurrentLayout();
    layout.anchorMin = anchor;
    ApplyLayout(layout);
}

void RectTransform::SetAnchorMax(glm::vec2 anchor)
{
    Layout layout = CurrentLayout();
    layout.anchorMax = anchor;
    ApplyLayout(layout);
}

void RectTransform::SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax)
{
    Layout layout = CurrentLayout();
    layout.anchorMin = anchorMin;
    layout.anchorMax = anchorMax;
    ApplyLayout(layout);
}

void RectTransform::SetPivot(glm::vec2 pivot)
{
    Layout layout = CurrentLayout();
    layout.pivot = pivot;
    ApplyLayout(layout);
}

void RectTransform::SetAnchoredPosition(glm::vec2 position)
{
    // The size does not change, so the children's local positions stay right and ApplyLayout is
    // not needed.
    ResolvePlacement();
    Place(position);
}

void RectTransform::SetSizeDelta(glm::vec2 size)
{
    Layout layout = CurrentLayout();
    layout.sizeDelta = size;
    ApplyLayout(layout);
}

glm::vec2 RectTransform::OffsetMin() const
{
    return AnchoredPosition() - _sizeDelta * _pivot;
}

glm::vec2 RectTransform::OffsetMax() const
{
    return AnchoredPosition() + _sizeDelta * (glm::vec2(1.0f) - _pivot);
}

// Moving one corner keeps the other where it is.
void RectTransform::SetOffsetMin(glm::vec2 offset)
{
    Layout layout = CurrentLayout();
    // With pivot 0.5, size delta 100 and position 0, moving this offset from -50 to -30 gives
    // change 20, size delta 80 and position 10; the upper offset stays 10 + 40 = 50.
    const glm::vec2 change = offset - OffsetMin();
    layout.sizeDelta -= change;
    layout.anchoredPosition += change * (glm::vec2(1.0f) - _pivot);
    ApplyLayout(layout);
}

void RectTransform::SetOffsetMax(glm::vec2 offset)
{
    Layout layout = CurrentLayout();
    const glm::vec2 change = offset - OffsetMax();
    layout.sizeDelta += change;
    layout.anchoredPosition += change * _pivot;
    ApplyLayout(layout);
}

// ---- geometry ----

Rect RectTransform::LocalRect() const
{
    // Anchors 0 and 1 under a parent 200 wide with size delta -20 give a width of 180, and pivot
    // 0.5 puts it at -90 to 90. Without a RectTransform parent the size is the size delta alone.
    const glm::vec2 size = ParentRect().Size() * (_anchorMax - _anchorMin) + _sizeDelta;
    const glm::vec2 min = -_pivot * size;
    return {min, min + size};
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const
{
    ResolvePlacement();
    const Rect rect = LocalRect();
    const glm::mat4 toWorld = LocalToWorld();
    auto corner = [&](float x, float y) { return glm::vec3(toWorld * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {corner(rect.min.x, rect.min.y), corner(rect.min.x, rect.max.y), corner(rect.max.x, rect.max.y),
            corner(rect.max.x, rect.min.y)};
}

std::optional<Rect> RectTransform::ScreenRect() const
{
    Canvas* canvas = GetCanvas();
    if (!canvas || canvas->RootCanvas().GetRenderMode() != RenderMode::ScreenSpaceOverlay)
        return std::nullopt;
    const std::array<glm::vec3, 4> corners = WorldCorners();
    // Starts from a real corner, since a zero rectangle would pull the screen origin into the
    // bounds. Each corner is then tested because a rotated element can have its extremes at any of
    // them.
    Rect bounds{glm::vec2(corners[0]), glm::vec2(corners[0])};
    for (const glm::vec3& corner : corners) {
        bounds.min = glm::min(bounds.min, glm::vec2(corner));
        bounds.max = glm::max(bounds.max, glm::vec2(corner));
    }
    return bounds;
}

// Solved in the plane of the rectangle, so a squashed or zero-scale element is simply missed.
bool RectTransform::Raycast(glm::vec3 origin, glm::vec3 direction, glm::vec2& localPoint, float& distance) const
{
    ResolvePlacement();
    const glm::mat4 toWorld = LocalToWorld();
    const glm::vec3 axisX(toWorld[0]);
    const glm::vec3 axisY(toWorld[1]);
    const glm::vec3 center(toWorld[3]);
    const glm::vec3 normal = glm::cross(axisX, axisY);
    const float facing = glm::dot(direction, normal);
    // Near zero when the ray runs parallel to the plane or an axis has collapsed, where the
    // division below has no usable result.
    if (std::abs(facing) < 1e-12f)
        return false;
    // Counted in lengths of `direction`, which need not be normalised; a negative value lies
    // behind the origin.
    const float along = glm::dot(center - origin, normal) / facing;
    if (along < 0.0f)
        return false;
    const glm::vec3 offset = origin + direction * along - center;
    const float xx = glm::dot(axisX, axisX);
    const float xy = glm::dot(axisX, axisY);
    const float yy = glm::dot(axisY, axisY);
    const float determinant = xx * yy - xy * xy;
    if (std::abs(determinant) < 1e-20f)
        return false;
    const float dx = glm::dot(offset, axisX);
    const float dy = glm::dot(offset, axisY);
    // Solves offset = x * axisX + y * axisY through dot products, so scaled or skewed axes work
    // too. With axisX (2,0,0), axisY (0,1,0) and offset (6,3,0), dx is 12, dy 3 and the
    // determinant 4, giving (3,3). Both outputs are written even when the point then misses the
    // rectangle.
    localPoint = {(dx * yy - dy * xy) / determinant, (dy * xx - dx * xy) / determinant};
    distance = along * glm::length(direction);
    return LocalRect().Contains(localPoint);
}

Canvas* RectTransform::GetCanvas() const
{
    return GetGameObject().GetComponentInParent<Canvas>();
}

} // namespace engine
