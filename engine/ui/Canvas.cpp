/*
 * Sizes and scales root screen canvases to the screen and answers questions about a canvas's place
 * among nested ones. Render mode, scale factor and world camera are taken from the root canvas,
 * found by climbing ParentCanvas, which caches its answer against two generation counters. Setters
 * that affect the fit clear _fittedScreen and refit at once if the canvas is active; otherwise
 * OnEnable does it. NeedsFitting compares that recorded size with the current screen.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Set for the whole program: it is a property of what is being drawn (an advertising format), not of a scene.
bool wideLayout = false;

glm::vec2 CurrentScreen()
{
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void TraceActive(const Canvas& canvas, bool active)
{
    // Checked first so that the object's path is not built when nothing is recording.
    if (Trace::Recording())
        Trace::Write("active", {{"path", canvas.GetGameObject().Path()}, {"active", active}});
}
} // namespace

void Canvas::Reflect(Fields<Canvas>& fields)
{
    fields.Field("_renderMode", &Canvas::_renderMode)
        .Field("_referenceResolution", &Canvas::_referenceResolution)
        .Field("_matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
        .Field("_sortOrder", &Canvas::_sortOrder)
        .Field("_overrideSorting", &Canvas::_overrideSorting)
        .Field("_worldCamera", &Canvas::_worldCamera);
}

// A nested canvas reports its root's mode, so a mode set on it doesn't show here while it stays
// nested.
RenderMode Canvas::GetRenderMode() const
{
    return RootCanvas()._renderMode;
}

void Canvas::SetRenderMode(RenderMode mode)
{
    _renderMode = mode;
    // No screen has a size of -1, so NeedsFitting holds for a root screen canvas until FitToScreen
    // has run, even if the canvas is inactive now.
    _fittedScreen = {-1, -1};
    if (IsActiveAndEnabled())
        FitToScreen();
}

void Canvas::SetReferenceResolution(glm::vec2 resolution)
{
    _referenceResolution = resolution;
    _fittedScreen = {-1, -1};
    if (IsActiveAndEnabled())
        FitToScreen();
}

void Canvas::SetMatchWidthOrHeight(float match)
{
    _matchWidthOrHeight = std::clamp(match, 0.0f, 1.0f);
    _fittedScreen = {-1, -1};
    if (IsActiveAndEnabled())
        FitToScreen();
}

float Canvas::ScaleFactorFor(glm::vec2 screen, glm::vec2 reference, float match)
{
    // A zero size would break the logarithms and divisions below, so the scale falls back to 1.
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f)
        return 1.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    const float t = std::clamp(match, 0.0f, 1.0f);
    // Blending logarithms makes opposite ratios cancel: twice the reference width and half its
    // height at match 0.5 give 1 and -1, hence a scale of 1. A plain average would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

void Canvas::SetWideScreenLayout(bool on)
{
    wideLayout = on;
}

bool Canvas::WideScreenLayout()
{
    return wideLayout;
}

float Canvas::ScaleFactor() const
{
    const Canvas& root = RootCanvas();
    if (root._renderMode == RenderMode::WorldSpace)
        return 1.0f;
    const glm::vec2 screen = CurrentScreen();
    const glm::vec2 reference = root._referenceResolution;
    // Compares the two shapes by cross-multiplying, which avoids dividing by a zero height. A
    // 1920x1080 screen against a 1080x1920 reference is wider, so with the wide layout on the
    // scale is 1080 / 1920 = 0.5625.
    const bool wider = screen.x * reference.y > reference.x * screen.y;
    return ScaleFactorFor(screen, reference, wider && wideLayout ? 1.0f : root._matchWidthOrHeight);
}

Canvas* Canvas::ParentCanvas() const
{
    const uint64_t hierarchy = Transform::HierarchyGeneration();
    const uint64_t components = GameObject::ComponentsGeneration();
    // While both counters are unchanged the last answer stands. The flag tells "no parent" apart
    // from a parent that has since been destroyed; the latter falls through to a new search.
    if (hierarchy == _parentSeenHierarchy && components == _parentSeenComponents) {
        if (!_hasParentCanvas)
            return nullptr;
        if (Canvas* kept = _parentCanvas.Get())
            return kept;
    }
    // The search starts at the parent object, otherwise the canvas would find itself and
    // RootCanvas would never end.
    Transform* parent = GetTransform().Parent();
    Canvas* found = parent ? parent->GetGameObject().GetComponentInParent<Canvas>() : nullptr;
    _parentCanvas.Reset(found);
    _hasParentCanvas = found != nullptr;
    _parentSeenHierarchy = hierarchy;
    _parentSeenComponents = components;
    return found;
}

Canvas& Canvas::RootCanvas()
{
    Canvas* canvas = this;
    while (Canvas* parent = canvas->ParentCanvas())
        canvas = parent;
    return *canvas;
}

const Canvas& Canvas::RootCanvas() const
{
    // The cast is sound because the climb changes only the mutable cache fields.
    return const_cast<Canvas*>(this)->RootCanvas();
}

bool Canvas::IsVisible() const
{
    if (!IsActiveAndEnabled())
        return false;
    // Only the enabled switch of each canvas above is tested here, not its object's active state.
    for (Canvas* parent = ParentCanvas(); parent; parent = parent->ParentCanvas())
        if (!parent->IsEnabled())
            return false;
    return true;
}

RectTransform* Canvas::Rect() const
{
    return dynamic_cast<RectTransform*>(&GetTransform());
}

IEventCamera* Canvas::WorldCamera() const
{
    return RootCanvas()._worldCamera.Get();
}

void Canvas::SetWorldCamera(IEventCamera* camera)
{
    _worldCamera.Reset(camera);
}

bool Canvas::NeedsFitting() const
{
    if (_renderMode != RenderMode::ScreenSpaceOverlay || !IsRootCanvas())
        return false;
    return _fittedScreen != glm::ivec2(Screen::Width(), Screen::Height());
}

// The root rectangle is driven: screen-sized in canvas units, centred on the screen, scaled to pixels, unrotated.
void Canvas::FitToScreen()
{
    RectTransform* rect = Rect();
    if (!rect || _renderMode != RenderMode::ScreenSpaceOverlay || !IsRootCanvas())
        return;
    const glm::vec2 screen = CurrentScreen();
    const float scale = ScaleFactor();
    RectTransform::Layout layout = rect->CurrentLayout();
    // With both anchors on the same point, sizeDelta is the full size and not an addition to the
    // parent's.
    layout.anchorMin = glm::vec2(0.0f);
    layout.anchorMax = glm::vec2(0.0f);
    layout.pivot = glm::vec2(0.5f);
    // A 720x1280 screen with the default settings has scale 0.667, giving a rectangle of 1080x1920
    // units.
    layout.sizeDelta = screen / scale;
    rect->ApplyLayout(layout);
    rect->SetPosition(glm::vec3(screen * 0.5f, 0.0f));
    rect->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    glm::vec3 parentScale = rect->Parent() ? rect->Parent()->LossyScale() : glm::vec3(1.0f);
    // The parent's scale is divided out so that the canvas ends up at the screen scale; the floor
    // prevents a division by zero under a parent scaled to nothing.
    parentScale = glm::max(glm::abs(parentScale), glm::vec3(1e-6f));
    rect->SetLocalScale(glm::vec3(scale) / parentScale);
    _fittedScreen = {Screen::Width(), Screen::Height()};
}

void Canvas::Awake()
{
    if (!Rect())
        Log::Error("Canvas on {} needs a RectTransform: make its object with GameObject::Create<RectTransform>",
                   GetGameObject().Path());
}

void Canvas::OnEnable()
{
    FitToScreen();
    CanvasSystem::Get().Register(*this);
    EventSystem::Get();
    TraceActive(*this, true);
}

void Canvas::OnDisable()
{
    // Find may return null, and then there is nothing to unregister from.
    if (CanvasSystem* system = CanvasSystem::Find())
        system->Unregister(*this);
    TraceActive(*this, false);
}

} // namespace engine
