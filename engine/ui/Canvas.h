#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/IEventCamera.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform;

enum class RenderMode
{
    ScreenSpaceOverlay,
    WorldSpace
};

template <> struct EnumNames<RenderMode>
{
    static constexpr std::pair<const char*, RenderMode> names[] = {
        {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay}, {"WorldSpace", RenderMode::WorldSpace}};
};

// The root of a piece of interface. A screen canvas covers the screen: its rectangle is the screen divided by the
// scale factor, so layouts authored for the reference resolution keep their proportions; world space is then screen
// pixels. A world canvas is placed like any object: its rectangle size and its transform's scale give its world size.
// Switching the component off hides everything below it, nested canvases included.
// A canvas inside another is part of it unless it overrides sorting, which orders it among the root canvases.
class Canvas : public Behaviour
{
public:
    static void Reflect(Fields<Canvas>& fields);

    RenderMode GetRenderMode() const;
    void SetRenderMode(RenderMode mode);
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }
    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 resolution);
    // 0 scales with the screen width, 1 with the height, values between blend the two (logarithmically).
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);

    // Screen pixels per canvas unit for a screen canvas (of the root canvas for a nested one); 1 in world space.
    float ScaleFactor() const;
    // On, a screen wider than the reference's shape (a square or landscape video) scales every screen canvas with
    // its height, whatever it matches on a portrait screen: the portrait layout keeps its whole height and its
    // anchors spread it across the width. Off by default; canvases fitted before the switch are fitted again when
    // the screen's size changes.
    static void SetWideScreenLayout(bool on);
    static bool WideScreenLayout();
    static float ScaleFactorFor(glm::vec2 screen, glm::vec2 reference, float match);

    Canvas* ParentCanvas() const;
    bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
    Canvas& RootCanvas();
    const Canvas& RootCanvas() const;
    // Ordered among the root canvases by its own sort order: a root, or a nested canvas that overrides sorting.
    bool IsSortingCanvas() const { return IsRootCanvas() || _overrideSorting; }
    // Enabled, active, and every canvas above it enabled.
    bool IsVisible() const;
    RectTransform* Rect() const;

    // The camera whose rays reach this world canvas; taken from the root canvas for nested ones.
    IEventCamera* WorldCamera() const;
    void SetWorldCamera(IEventCamera* camera);

    // Fits a root screen canvas to the current screen; the canvas system calls it when the screen size changes.
    void FitToScreen();
    bool NeedsFitting() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    glm::vec2 _referenceResolution{1080.0f, 1920.0f};
    float _matchWidthOrHeight = 0.0f;
    int _sortOrder = 0;
    bool _overrideSorting = false;
    Ref<IEventCamera> _worldCamera;
    glm::ivec2 _fittedScreen{-1, -1};
    // Whether the subtree held a raycast target when the generations were last as recorded here.
    friend class CanvasSystem;
    uint64_t _targetsSeenGraphics = 0;
    uint64_t _targetsSeenHierarchy = 0;
    bool _holdsTargets = true;
    // The nearest canvas above, kept while no transform is reparented and no component is added; a destroyed one
    // is looked up again.
    mutable Ref<Canvas> _parentCanvas;
    mutable bool _hasParentCanvas = false;
    mutable uint64_t _parentSeenHierarchy = 0;
    mutable uint64_t _parentSeenComponents = 0;
};

} // namespace engine
