#pragma once

#include "engine/core/Color.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// One graphic to draw. `localToWorld` maps the graphic's local space (where `rect`, image fans and label glyphs
// live) to world space; for screen canvases world space is screen pixels, origin bottom-left, so an orthographic
// projection over the screen draws them. `color` is the graphic's colour times its tint, with the alpha of the
// groups above it multiplied in.
struct UiDrawItem
{
    Graphic* graphic = nullptr;
    // The canvas it is sorted with: a root canvas, or a nested canvas that overrides sorting.
    Canvas* canvas = nullptr;
    glm::mat4 localToWorld{1.0f};
    Rect rect;
    Color color;
};

// What the renderer draws after the 3D scene: world canvases (depth-tested with the scene, in canvas order), then
// screen canvases back to front.
struct UiDrawList
{
    std::vector<UiDrawItem> world;
    std::vector<UiDrawItem> screen;
    glm::vec2 screenSize{0.0f};
};

// A raycast target under a screen point.
struct UiRaycastHit
{
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;
    // From the camera for world canvases; 0 for screen canvases.
    float distance = 0.0f;
};

// Keeps the enabled canvases, fits screen canvases to the screen when its size changes (frame step 1), and walks
// the interface in drawing order for the renderer and the event system. Drawing order: canvases by sort order
// (ties by creation order), and within a canvas the hierarchy, parents before children, later siblings on top.
class CanvasSystem : public FrameSystem
{
public:
    static CanvasSystem& Get() { return Runtime::Current().System<CanvasSystem>(); }
    static CanvasSystem* Find() { return Runtime::Exists() ? Runtime::Current().FindSystem<CanvasSystem>() : nullptr; }

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // Refits screen canvases whose screen size changed. The frame does it at step 1; call it after changing the
    // screen size mid-frame.
    void Refresh();

    // Visible graphics with any alpha above zero.
    void BuildDrawList(UiDrawList& out);
    // Raycast targets under the point, topmost first: screen canvases from the highest sort order down, then world
    // canvases (those with an event camera) nearest first. Groups that do not block raycasts are passed through.
    void Raycast(glm::vec2 screenPoint, std::vector<UiRaycastHit>& hits);
    // Whether any raycast target lies under the point.
    bool AnyHit(glm::vec2 screenPoint);

    void OnFrameBegin() override { Refresh(); }

private:
    struct Visited
    {
        Graphic* graphic;
        GroupState group;
    };
    // Visible canvases that sort on their own, in drawing order, split by render mode; with targetsOnly, only those
    // that hold raycast targets.
    void SortingCanvases(std::vector<Canvas*>& screen, std::vector<Canvas*>& world, bool targetsOnly = false) const;
    // Active, enabled graphics of one sorting canvas in drawing order, with the groups' combined state.
    void Collect(Canvas& canvas, std::vector<Visited>& out) const;
    void CollectFrom(GameObject& object, const Canvas& canvas, GroupState state, std::vector<Visited>& out) const;
    void AppendDrawItems(Canvas& canvas, std::vector<UiDrawItem>& out);
    // Whether anything under the canvas, active or not, is a raycast target; remembered until a graphic is made,
    // becomes a target or a transform is reparented, so canvases of labels only are not walked on every move.
    static bool HoldsRaycastTargets(Canvas& canvas);
    static bool AnyRaycastTarget(const Transform& transform);

    std::vector<Ref<Canvas>> _canvases;
    // Kept between frames so that walking the interface does not allocate.
    std::vector<Visited> _scratch;
    std::vector<Canvas*> _screenCanvases;
    std::vector<Canvas*> _worldCanvases;
    std::vector<UiRaycastHit> _worldHits;
    std::vector<UiRaycastHit> _probeHits;
};

} // namespace engine
