/*
 * Walks the registered canvases to build either a list of graphics to draw or a list of graphics
 * under a screen point. Both paths split the visible sorting canvases into screen and world lists
 * in drawing order, then flatten each canvas's objects into one shared scratch vector, parents
 * first. Drawing reads that vector forwards and casting reads it backwards, so what is drawn last
 * is hit first. The lists are members that the next call overwrites, so one walk must not start
 * inside another. Casting does not refit canvases; call Refresh first if the screen size may have
 * changed.
 */
#include "engine/ui/CanvasSystem.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
// Screen rays start far in front of every element, whatever small depth offsets the layout gives them.
constexpr float SCREEN_RAY_START = 1.0e5f;

bool DrawnBefore(const Canvas* a, const Canvas* b)
{
    if (a->SortOrder() != b->SortOrder())
        return a->SortOrder() < b->SortOrder();
    // The id decides between equal sort orders, so their order does not depend on when each canvas
    // was registered.
    return a->GetGameObject().InstanceId() < b->GetGameObject().InstanceId();
}

Color Effective(const Graphic& graphic, const GroupState& group)
{
    const Color color = graphic.GetColor();
    const Color tint = graphic.Tint();
    // Group alpha scales only the alpha channel: a colour alpha of 0.5, a tint alpha of 0.5 and a
    // group alpha of 0.5 give 0.125.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * group.alpha};
}
} // namespace

void CanvasSystem::Register(Canvas& canvas)
{
    // A second registration is ignored; a duplicate entry would draw the canvas twice and report
    // its hits twice.
    for (const Ref<Canvas>& known : _canvases)
        if (known.Get() == &canvas)
            return;
    _canvases.emplace_back(&canvas);
}

void CanvasSystem::Unregister(Canvas& canvas)
{
    // Also sweeps out references whose canvas is gone. Until such a sweep they stay in the list,
    // which is why the loops over it test for null.
    std::erase_if(_canvases, [&](const Ref<Canvas>& known) { return !known || known.Get() == &canvas; });
}

void CanvasSystem::Refresh()
{
    for (const Ref<Canvas>& known : _canvases)
        if (Canvas* canvas = known.Get(); canvas && canvas->IsActiveAndEnabled() && canvas->NeedsFitting())
            canvas->FitToScreen();
}

void CanvasSystem::SortingCanvases(std::vector<Canvas*>& screen, std::vector<Canvas*>& world, bool targetsOnly) const
{
    screen.clear();
    world.clear();
    for (const Ref<Canvas>& known : _canvases) {
        Canvas* canvas = known.Get();
        // The null test has to stay first, since the other tests dereference the canvas. Graphics
        // are looked for only when targetsOnly is set, so drawing never pays for that search.
        if (!canvas || (targetsOnly && !HoldsRaycastTargets(*canvas)) || !canvas->IsSortingCanvas() || !canvas->IsVisible() || !canvas->Rect())
            continue;
        if (canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay)
            screen.push_back(canvas);
        else
            world.push_back(canvas);
    }
    // The order rarely changes between calls: an insertion sort passes once over a sorted list.
    for (std::vector<Canvas*>* list : {&screen, &world})
        for (auto it = list->begin(); it != list->end(); ++it)
            std::rotate(std::upper_bound(list->begin(), it, *it, DrawnBefore), it, it + 1);
}

void CanvasSystem::Collect(Canvas& canvas, std::vector<Visited>& out) const
{
    Transform* parent = canvas.GetTransform().Parent();
    // The state starts from the parent because CollectFrom applies the groups on the canvas's own
    // object. Starting from the canvas itself would count them twice, turning a group alpha of 0.5
    // into 0.25.
    const GroupState above = parent ? CanvasGroup::StateOf(parent->GetGameObject()) : GroupState{};
    CollectFrom(canvas.GetGameObject(), canvas, above, out);
}

// A disabled canvas hides its subtree; a nested canvas that sorts on its own is collected with its own order.
void CanvasSystem::CollectFrom(GameObject& object, const Canvas& canvas, GroupState state,
                               std::vector<Visited>& out) const
{
    if (!object.ActiveInHierarchy())
        return;
    // The walk begins at the canvas's own object, so that canvas must be let through here even
    // when it overrides sorting; otherwise nothing would be collected for it.
    if (const Canvas* nested = object.GetComponent<Canvas>(); nested && nested != &canvas)
        if (!nested->IsEnabled() || nested->OverrideSorting())
            return;
    // The state is passed by value, so a group changes only its own subtree and not the siblings
    // visited afterwards.
    state = CanvasGroup::Apply(object, state);
    object.ForEachComponent<Graphic>([&](Graphic& graphic) {
        // Graphics without a rectangle stop here, which lets the drawing and casting code
        // dereference Rect() without a test.
        if (graphic.IsEnabled() && graphic.Rect())
            out.push_back({&graphic, state});
    });
    for (Transform* child : object.GetTransform().Children())
        if (child->IsAlive())
            CollectFrom(child->GetGameObject(), canvas, state, out);
}

void CanvasSystem::AppendDrawItems(Canvas& canvas, std::vector<UiDrawItem>& out)
{
    _scratch.clear();
    Collect(canvas, _scratch);
    for (const Visited& visited : _scratch) {
        const Color color = Effective(*visited.graphic, visited.group);
        if (color.a <= 0.0f)
            continue;
        RectTransform& rect = *visited.graphic->Rect();
        // Has to come before the matrix and rectangle are read below. Both are stored by value in
        // the item, so later layout changes do not reach a list already built.
        rect.ResolvePlacement();
        out.push_back({visited.graphic, &canvas, rect.LocalToWorld(), rect.LocalRect(), color});
    }
}

void CanvasSystem::BuildDrawList(UiDrawList& out)
{
    Refresh();
    out.world.clear();
    out.screen.clear();
    out.screenSize = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    SortingCanvases(_screenCanvases, _worldCanvases);
    for (Canvas* canvas : _worldCanvases)
        AppendDrawItems(*canvas, out.world);
    for (Canvas* canvas : _screenCanvases)
        AppendDrawItems(*canvas, out.screen);
}

bool CanvasSystem::AnyRaycastTarget(const Transform& transform)
{
    bool found = false;
    // Active and enabled states are left out on purpose of the answer's inputs: switching an
    // object on or off then cannot make the remembered result stale.
    transform.GetGameObject().ForEachComponent<Graphic>([&](Graphic& graphic) { found = found || graphic.RaycastTarget(); });
    if (found)
        return true;
    for (const Transform* child : transform.Children())
        if (AnyRaycastTarget(*child))
            return true;
    return false;
}

bool CanvasSystem::HoldsRaycastTargets(Canvas& canvas)
{
    const uint64_t graphics = Graphic::TargetsGeneration();
    const uint64_t hierarchy = Transform::HierarchyGeneration();
    // The counters are shared by all canvases, so a change in one makes each canvas search again
    // once. If the graphics counter goes from 7 to 8, the next call walks the tree and stores 8,
    // and later calls return the stored answer until a counter moves again.
    if (canvas._targetsSeenGraphics != graphics || canvas._targetsSeenHierarchy != hierarchy) {
        canvas._holdsTargets = AnyRaycastTarget(canvas.GetTransform());
        canvas._targetsSeenGraphics = graphics;
        canvas._targetsSeenHierarchy = hierarchy;
    }
    return canvas._holdsTargets;
}

void CanvasSystem::Raycast(glm::vec2 screenPoint, std::vector<UiRaycastHit>& hits)
{
    hits.clear();
    // A canvas without targets gives no hits: leaving it out of the lists keeps the order of the rest.
    SortingCanvases(_screenCanvases, _worldCanvases, true);
    auto test = [&](Canvas& canvas, glm::vec3 origin, glm::vec3 direction, std::vector<UiRaycastHit>& into) {
        _scratch.clear();
        Collect(canvas, _scratch);
        for (auto it = _scratch.rbegin(); it != _scratch.rend(); ++it) {
            // A graphic skipped here does not stop the loop, so elements beneath it can still be
            // hit.
            if (!it->graphic->RaycastTarget() || !it->group.blocksRaycasts)
                continue;
            glm::vec2 local;
            float distance = 0.0f;
            if (it->graphic->Rect()->Raycast(origin, direction, local, distance))
                into.push_back({it->graphic, &it->graphic->GetGameObject(), &canvas, distance});
        }
    };
    // World space is screen pixels here, so the point (200, 100) becomes a ray from (200, 100,
    // -100000) along +z. These hits keep the reverse drawing order and are not sorted by distance.
    for (auto it = _screenCanvases.rbegin(); it != _screenCanvases.rend(); ++it)
        test(**it, glm::vec3(screenPoint, -SCREEN_RAY_START), glm::vec3(0.0f, 0.0f, 1.0f), hits);
    // World hits are gathered apart so that sorting them by distance cannot move them ahead of
    // screen hits.
    std::vector<UiRaycastHit>& worldHits = _worldHits;
    worldHits.clear();
    for (Canvas* canvas : _worldCanvases) {
        glm::vec3 origin;
        glm::vec3 direction;
        IEventCamera* camera = canvas->WorldCamera();
        if (camera && camera->ScreenPointToRay(screenPoint, origin, direction))
            test(*canvas, origin, direction, worldHits);
    }
    // Nearest first, ties in drawing order; an insertion sort, since std::stable_sort takes a heap buffer.
    const auto nearer = [](const UiRaycastHit& a, const UiRaycastHit& b) { return a.distance < b.distance; };
    for (auto it = worldHits.begin(); it != worldHits.end(); ++it)
        std::rotate(std::upper_bound(worldHits.begin(), it, *it, nearer), it, it + 1);
    hits.insert(hits.end(), worldHits.begin(), worldHits.end());
}

bool CanvasSystem::AnyHit(glm::vec2 screenPoint)
{
    // Uses its own hit buffer, so a probe leaves the results of an earlier Raycast call untouched.
    Raycast(screenPoint, _probeHits);
    return !_probeHits.empty();
}

} // namespace engine
