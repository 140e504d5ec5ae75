#pragma once

#include "engine/render/ImageFile.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GlProgram;
class Renderer;
class SceneDrawer;
class UiDrawer;
struct UiDrawList;

// The OpenGL side of drawing, made once a context is current. The game's view (the portrait area) is drawn into
// an offscreen target of the view's size; Present copies it into the window, letterboxed, so a paused window can
// show the last frame again and screenshots read exactly the game's pixels. Where the driver allows, the scene is
// drawn into a multisampled target (anti-aliased edges) that is resolved into the view after each frame.
// Below a render scale of 1 the 3D scene (and world canvases) is drawn into a smaller single-sampled target with a
// smaller shadow map and stretched into the view; screen canvases are still drawn at the view's full size.
class GraphicsDevice
{
public:
    using ProcAddressLoader = void* (*)(const char* name);

    // Loads the GL functions through `loader`. Throws std::runtime_error when GL 3.3 core is not available or a
    // shader does not build.
    GraphicsDevice(ProcAddressLoader loader, glm::ivec2 viewSize);
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // The device the renderer draws with (null when headless). Setting one makes the current runtime's renderer.
    static GraphicsDevice* Active();
    static void SetActive(GraphicsDevice* device);

    glm::ivec2 ViewSize() const { return _viewSize; }
    void SetViewSize(glm::ivec2 size);
    // Samples per pixel of the drawing target: 0 when drawing straight into the view (no anti-aliasing).
    int Samples() const { return _samples; }
    // Asks for `samples` per pixel (0 or 1: none), capped by the driver; the default is DEFAULT_SAMPLES.
    void SetMultisampling(int samples);
    static constexpr int DEFAULT_SAMPLES = 4;
    // The share of the view's width and height the 3D scene is drawn at, in (0, 1]; 1 draws as without it.
    float RenderScale() const { return _renderScale; }
    void SetRenderScale(float scale);
    // Below this render scale no shadows are drawn and small round shapes are coarser.
    static constexpr float LEAST_SHADOWED_SCALE = 0.5f;
    // The size the 3D scene is drawn at.
    glm::ivec2 SceneSize() const;
    // For a window that shows the view whole at its own size from its corner (the browser's canvas): a frame
    // below scale 1 is then stretched and finished straight in the window, so Present has no full-view copy to
    // make (in software WebGL the dearest pass after the stretch itself). Such a frame is gone from the window
    // once presented: to be shown again (a pause) it is drawn again.
    void SetDrawIntoWindow(bool direct) { _drawIntoWindow = direct; }
    // Whether the last frame was drawn straight into the window.
    bool DrewIntoWindow() const { return _drewIntoWindow; }

    // Draws the frame: the 3D scene, world canvases, then screen canvases.
    void DrawFrame(Renderer& renderer);
    // Only clears the view (the baseline the frame benchmark compares against).
    void ClearFrame();
    // Copies the view into the default framebuffer at `origin`, the rest black; then the ScreenOverlay lines in
    // the view's top-left corner; with a message, dims the view and writes the message over it. None of it is in
    // the view, so ReadView, screenshots and videos never show it.
    // A message is the pause screen's title: the view is dimmed and a resume plate drawn under it. (The pause
    // button belongs to the interface: PauseButtonArea.)
    void Present(glm::ivec2 drawableSize, glm::ivec2 origin, std::string_view message = {});
    // A small red square in the window's top-left corner, over what Present left there (never in the view, so
    // a recording does not show it).
    static void DrawRecordingMark(glm::ivec2 drawableSize);
    // The last drawn view, rows from the top.
    ImageRgba ReadView() const;
    // What Present left in the window's back buffer, rows from the top.
    ImageRgba ReadWindow(glm::ivec2 drawableSize) const;
    // Builds every program again as GLSL ES 3.00, as phones will; the first compiler message, or empty when all
    // build. Needs a context that accepts ES shaders (GL 4.3, or ARB_ES3_compatibility).
    static std::string BuildShadersAsGles();
    // Waits until every queued GL command has run.
    static void Finish();

    // "renderer, version" of the GL implementation.
    const std::string& Description() const { return _description; }
    int DrawnInstances() const;
    int64_t DrawnTriangles() const;

private:
    void CreateTarget();
    bool CreateMultisampledTarget(int samples);
    void DestroyTarget();
    // The framebuffer the frame is drawn into; Resolve brings it into the view.
    unsigned int DrawTarget() const;
    void Resolve() const;
    void CreateSceneTarget();
    void DestroySceneTarget();
    // Draws `texture` over the viewport `origin`, `size` of the bound framebuffer.
    void DrawTexture(unsigned int texture, glm::ivec2 origin, glm::ivec2 size) const;

    glm::ivec2 _viewSize{0};
    int _requestedSamples = DEFAULT_SAMPLES;
    int _samples = 0;
    // The view: single-sampled, what Present, ReadView and screenshots read; its colour is a texture.
    unsigned int _framebuffer = 0;
    unsigned int _color = 0;
    unsigned int _depth = 0;
    // The multisampled drawing target, when there is one.
    unsigned int _msFramebuffer = 0;
    unsigned int _msColor = 0;
    unsigned int _msDepth = 0;
    float _renderScale = 1.0f;
    bool _drawIntoWindow = false;
    bool _drewIntoWindow = false;
    // The smaller target the scene is drawn into below scale 1.
    unsigned int _sceneFramebuffer = 0;
    unsigned int _sceneColor = 0; // a texture
    unsigned int _sceneDepth = 0;
    std::unique_ptr<GlProgram> _copyProgram;
    unsigned int _copyVao = 0;
    std::unique_ptr<SceneDrawer> _scene;
    std::unique_ptr<UiDrawer> _ui;
    std::unique_ptr<UiDrawList> _uiList;
    std::string _description;
};

} // namespace engine
