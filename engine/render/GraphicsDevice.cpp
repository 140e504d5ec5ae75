/*
 * Owns the framebuffers that a frame passes through and runs its drawing passes in order. The
 * scene and world canvases go into the small scaled target or the full-size drawing target, screen
 * canvases follow at view size, and a multisampled result is resolved into the view texture.
 * Present later copies that texture into the window, unless the frame was already finished there.
 * Changing the size, scale or sample count deletes and remakes targets, so their ids must not be
 * kept across those calls. The GL context must be current from construction until destruction has
 * ended.
 */
#include "engine/render/GraphicsDevice.h"


#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlProgram.h"
#include "engine/render/PassTimer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/Shaders.h"
#include "engine/render/UiDrawer.h"
#include "engine/ui/CanvasSystem.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
constexpr const char* RESUME_LABEL = "RESUME";
} // namespace

namespace {
// Not owned: SetActive stores the pointer and the destructor clears it.
GraphicsDevice* active = nullptr;

unsigned int MakeColorTexture(glm::ivec2 size, GLint filter)
{
    // Only level 0 is allocated, so `filter` must be one without mipmaps (GL_NEAREST or
    // GL_LINEAR), or the texture would be incomplete. Clamping keeps linear filtering at a border
    // from blending in the opposite edge.
    unsigned int texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// A framebuffer of `size` with a colour texture and a depth buffer; throws, naming `what`, when incomplete.
void MakeTarget(glm::ivec2 size, GLint filter, const char* what, unsigned int& framebuffer, unsigned int& color,
                unsigned int& depth)
{
    // Colour is a texture because DrawTexture samples it later; depth is only tested against while
    // drawing, so a renderbuffer is enough.
    color = MakeColorTexture(size, filter);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // The status belongs to the bound framebuffer, so it is read before unbinding. Unbinding comes
    // before the throw, so a failure does not leave the broken target bound.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error(std::string(what) + " cannot be made");
}
} // namespace

GraphicsDevice::GraphicsDevice(ProcAddressLoader loader, glm::ivec2 viewSize)
{
#ifdef __EMSCRIPTEN__
    // The browser's WebGL 2 context is linked in, not loaded; its shaders are GLSL ES 3.00.
    (void)loader;
    GlProgram::UseGles(true);
#else
    // No GL function may be called before this, as glad fills in the function pointers here. It
    // returns 0 on failure. Version 3.2 is refused by its minor number, while 4.1 passes because
    // the minor number only counts when the major is 3.
    const int version = gladLoadGL(reinterpret_cast<GLADloadfunc>(loader));
    if (version == 0 || GLAD_VERSION_MAJOR(version) < 3 ||
        (GLAD_VERSION_MAJOR(version) == 3 && GLAD_VERSION_MINOR(version) < 3))
        throw std::runtime_error("OpenGL 3.3 core is not available");
    GlProgram::UseGles(false);
#endif
    _description = std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + ", " +
                   reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // UseGles must have been called by now, since the version line is chosen when a program is
    // made.
    _copyProgram = std::make_unique<GlProgram>("copy", shaders::COPY_VERTEX, shaders::COPY_FRAGMENT);
    // The core profile refuses to draw without a bound vertex array, so the copy pass has one,
    // though it sets up no vertex attributes.
    glGenVertexArrays(1, &_copyVao);
    _scene = std::make_unique<SceneDrawer>();
    _ui = std::make_unique<UiDrawer>();
    _uiList = std::make_unique<UiDrawList>();
    // With _framebuffer still 0, this call makes the first targets.
    SetViewSize(viewSize);
}

GraphicsDevice::~GraphicsDevice()
{
    // Otherwise Active() would go on returning a destroyed device.
    if (active == this)
        active = nullptr;
    // The drawers go while the body runs, but _copyProgram is released with the members after it,
    // so the context must outlive the whole destructor.
    _ui.reset();
    _scene.reset();
    DestroyTarget();
    glDeleteVertexArrays(1, &_copyVao);
}

GraphicsDevice* GraphicsDevice::Active()
{
    return active;
}

void GraphicsDevice::SetActive(GraphicsDevice* device)
{
    active = device;
    // A scene of interface only has no render component to make the renderer, yet must be drawn.
    if (device && Runtime::Exists())
        Renderer::Current();
}

void GraphicsDevice::SetViewSize(glm::ivec2 size)
{
    // GL cannot make a complete framebuffer with a zero side, so 0x720 becomes 1x720.
    size = glm::max(size, glm::ivec2(1));
    if (size == _viewSize && _framebuffer)
        return;
    // The old targets go first because their ids are overwritten by CreateTarget, which also reads
    // the new _viewSize.
    DestroyTarget();
    _viewSize = size;
    CreateTarget();
}

glm::ivec2 GraphicsDevice::SceneSize() const
{
    if (_renderScale >= 1.0f)
        return _viewSize;
    // Rounded per axis: a 720x1280 view at 0.33 gives 238x422. The lower bound matters for tiny
    // views, where 1x1 at 0.1 would round to 0.
    return glm::max(glm::ivec2(glm::round(glm::vec2(_viewSize) * _renderScale)), glm::ivec2(1));
}

void GraphicsDevice::SetRenderScale(float scale)
{
    // Clamping before the comparison makes a request of 1.5 at scale 1 a no-op instead of a
    // rebuild.
    scale = std::clamp(scale, 0.1f, 1.0f);
    if (scale == _renderScale)
        return;
    _renderScale = scale;
    // Only the scene target depends on the scale; the view and its multisampled partner stay.
    // Going back to 1 leaves _sceneFramebuffer at 0, which DrawFrame takes to mean unscaled.
    DestroySceneTarget();
    CreateSceneTarget();
    // Fewer pixels in the scene need fewer shadow texels.
    _scene->SetShadowMapSize(scale < 1.0f ? SceneDrawer::SHADOW_MAP_SIZE / 2 : SceneDrawer::SHADOW_MAP_SIZE);
    // Where even half the pixels are too many (WebGL drawn in software), the casters' vertices cost more than
    // the blurred shadows show, and small shapes need fewer triangles.
    _scene->SetLeastDetail(scale < LEAST_SHADOWED_SCALE);
}

void GraphicsDevice::CreateSceneTarget()
{
    if (_renderScale >= 1.0f)
        return;
    // Linear, because DrawFrame stretches this texture to the view's size.
    MakeTarget(SceneSize(), GL_LINEAR, "the scaled scene target", _sceneFramebuffer, _sceneColor, _sceneDepth);
}

void GraphicsDevice::DestroySceneTarget()
{
    if (_sceneFramebuffer)
        glDeleteFramebuffers(1, &_sceneFramebuffer);
    if (_sceneColor)
        glDeleteTextures(1, &_sceneColor);
    if (_sceneDepth)
        glDeleteRenderbuffers(1, &_sceneDepth);
    // Zero marks the target as absent, both for DrawFrame's test and for a repeated call here.
    _sceneFramebuffer = _sceneColor = _sceneDepth = 0;
}

void GraphicsDevice::SetMultisampling(int samples)
{
    // The request is kept uncapped, so every later rebuild, such as after a resize, starts from it
    // again rather than from what the driver last allowed.
    _requestedSamples = std::max(samples, 0);
    DestroyTarget();
    CreateTarget();
}

void GraphicsDevice::CreateTarget()
{
    CreateSceneTarget();
    // Nearest is enough, as Present copies the view pixel for pixel.
    MakeTarget(_viewSize, GL_NEAREST, "the view target", _framebuffer, _color, _depth);

    _samples = 0;
    if (_requestedSamples < 2)
        return;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // A request of 8 on a driver that allows 4 gives 4. If fewer than 2 remain, or the target
    // cannot be made, _samples stays 0 and drawing goes straight into the view.
    const int samples = std::min(_requestedSamples, static_cast<int>(most));
    if (samples >= 2 && CreateMultisampledTarget(samples))
        return;
    Log::Warning("Anti-aliasing is off: the graphics driver offers no multisampled target");
}

bool GraphicsDevice::CreateMultisampledTarget(int samples)
{
    // Empties errors left by earlier calls, so that the check below judges only the calls made
    // here. The loop is needed because glGetError may hold several flags and returns one at a
    // time.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenRenderbuffers(1, &_msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, _viewSize.x, _viewSize.y);
    glGenRenderbuffers(1, &_msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, _viewSize.x, _viewSize.y);
    glGenFramebuffers(1, &_msFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _msFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _msDepth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A driver may report more samples than it can store for these formats; then draw without them.
    if (status != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
        glDeleteFramebuffers(1, &_msFramebuffer);
        glDeleteRenderbuffers(1, &_msColor);
        glDeleteRenderbuffers(1, &_msDepth);
        // DrawTarget and Resolve test _msFramebuffer, so zero sends them back to the plain view.
        _msFramebuffer = _msColor = _msDepth = 0;
        return false;
    }
    _samples = samples;
    return true;
}

unsigned int GraphicsDevice::DrawTarget() const
{
    return _msFramebuffer ? _msFramebuffer : _framebuffer;
}

void GraphicsDevice::Resolve() const
{
    if (!_msFramebuffer)
        return;
    // Multisampled storage cannot be copied by DrawTexture, so a blit averages the samples into
    // the view's texture. Such a blit needs source and destination rectangles of the same size.
    // Depth is not copied.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
    // The scissor also clips blits; one left on by an earlier pass would leave part of the view
    // stale.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, _viewSize.x, _viewSize.y, 0, 0, _viewSize.x, _viewSize.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GraphicsDevice::DestroyTarget()
{
    DestroySceneTarget();
    if (_framebuffer)
        glDeleteFramebuffers(1, &_framebuffer);
    if (_color)
        glDeleteTextures(1, &_color);
    if (_depth)
        glDeleteRenderbuffers(1, &_depth);
    if (_msFramebuffer)
        glDeleteFramebuffers(1, &_msFramebuffer);
    if (_msColor)
        glDeleteRenderbuffers(1, &_msColor);
    if (_msDepth)
        glDeleteRenderbuffers(1, &_msDepth);
    // _viewSize and _requestedSamples are kept, so CreateTarget can rebuild from them.
    _framebuffer = _color = _depth = 0;
    _msFramebuffer = _msColor = _msDepth = 0;
    _samples = 0;
}

void GraphicsDevice::DrawFrame(Renderer& renderer)
{
    // Taken from the target itself rather than the scale, so the choice follows what really
    // exists.
    const bool scaled = _sceneFramebuffer != 0;
    const glm::ivec2 sceneSize = SceneSize();
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? _sceneFramebuffer : DrawTarget());
    PassTimer::Begin();
    _scene->Draw(renderer, sceneSize);
    CanvasSystem* canvases = CanvasSystem::Find();
    if (canvases) {
        // Built once per frame and used by both the world and the screen pass.
        canvases->BuildDrawList(*_uiList);
        PassTimer::Mark("interface list");
        // World canvases are tested against the scene's depth, so they are drawn at the scene's size.
        if (_scene->HasCamera())
            _ui->DrawWorld(*_uiList, _scene->ViewProjection(), sceneSize);
        PassTimer::Mark("world interface");
    }
    // ReadView and Present use this to find the frame. At scale 1 it is false even when
    // _drawIntoWindow is set, as only the stretch can go to the window.
    _drewIntoWindow = scaled && _drawIntoWindow;
    if (scaled) {
        // Straight into the view, past the multisampled target: the stretched scene has no edges left to smooth.
        glBindFramebuffer(GL_FRAMEBUFFER, _drewIntoWindow ? 0 : _framebuffer);
        DrawTexture(_sceneColor, glm::ivec2(0), _viewSize);
        PassTimer::Mark("scene upscale");
    }
    if (canvases) {
        // Lands in whichever framebuffer is bound by now: the window, the view or the drawing
        // target.
        _ui->DrawScreen(*_uiList, _viewSize);
        PassTimer::Mark("screen interface");
    }
    // A scaled frame bypassed the multisampled target, so resolving it now would overwrite the
    // view with old contents.
    if (!scaled)
        Resolve();
    PassTimer::Mark("multisample resolve");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GraphicsDevice::ClearFrame()
{
    glBindFramebuffer(GL_FRAMEBUFFER, DrawTarget());
    glViewport(0, 0, _viewSize.x, _viewSize.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // glClear obeys the depth mask; with writes off, the depth buffer would keep its values.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GraphicsDevice::Present(glm::ivec2 drawableSize, glm::ivec2 origin, std::string_view message)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    // A scissor left on would limit the clear and so the black bars.
    glDisable(GL_SCISSOR_TEST);
    // When the frame is already in the window, clearing and copying would replace it with an older
    // view.
    if (!_drewIntoWindow) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawTexture(_color, origin, _viewSize);
    }
    const std::vector<std::string>& notes = ScreenOverlay::Lines();
    if (message.empty() && notes.empty())
        return;
    // Notes and pause screen are laid out in view coordinates, so the viewport is narrowed to the
    // view's place in the window and widened again at the end.
    glViewport(origin.x, origin.y, _viewSize.x, _viewSize.y);
    _ui->DrawNotes(notes, _viewSize);
    if (!message.empty())
        _ui->DrawPauseScreen(message, RESUME_LABEL, _viewSize);
    glViewport(0, 0, drawableSize.x, drawableSize.y);
}

void GraphicsDevice::DrawTexture(unsigned int texture, glm::ivec2 origin, glm::ivec2 size) const
{
    glViewport(origin.x, origin.y, size.x, size.y);
    // The scene and interface passes may leave any of this state set, and each item could clip,
    // reject, blend or mask the copy, so all are set here.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    _copyProgram->Use();
    // Texture unit 0, matching glActiveTexture below.
    _copyProgram->Set("uSource", 0);
    _copyProgram->Set("uRect", glm::vec4(origin, size));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(_copyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GraphicsDevice::DrawRecordingMark(glm::ivec2 drawableSize)
{
    // A fortieth of the shorter side, at least 8 pixels: 1920x1080 gives 27, while 200x200 would
    // give 5 and so gets 8.
    const int side = std::max(8, std::min(drawableSize.x, drawableSize.y) / 40);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glEnable(GL_SCISSOR_TEST);
    // GL counts y from the bottom. With a height of 1080 and a side of 27 the square starts at
    // 1026 and ends at 1053, leaving a margin of one side above it. Clearing under a scissor fills
    // it without a shader.
    glScissor(side, drawableSize.y - 2 * side, side, side);
    glClearColor(0.9f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

namespace {
ImageRgba ReadBound(glm::ivec2 size)
{
    // Reads whatever framebuffer the caller has bound for reading.
    ImageRgba image;
    image.width = size.x;
    image.height = size.y;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    std::vector<uint8_t> rows(image.pixels.size());
    // Keeps rows tightly packed, as the stride below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first.
    const size_t stride = static_cast<size_t>(image.width) * 4;
    // Flips the picture: with a height of 3, output row 0 comes from row 2 and row 2 from row 0.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(rows.data() + static_cast<size_t>(image.height - 1 - y) * stride, stride,
                    image.pixels.data() + static_cast<size_t>(y) * stride);
    // Blending can leave other alpha values in the target, which would make a saved picture
    // see-through.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}
} // namespace

ImageRgba GraphicsDevice::ReadView() const
{
    // A frame drawn into the window is there, from its corner, until it is presented.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _drewIntoWindow ? 0 : _framebuffer);
    ImageRgba image = ReadBound(_viewSize);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}

ImageRgba GraphicsDevice::ReadWindow(glm::ivec2 drawableSize) const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The read buffer is state of the bound framebuffer, so it is set after binding the window.
    // The call belongs before the buffer swap, after which the back buffer's contents are
    // undefined.
    glReadBuffer(GL_BACK);
    return ReadBound(drawableSize);
}

std::string GraphicsDevice::BuildShadersAsGles()
{
    GlProgram::UseGles(true);
    std::string message;
    // The constructors compile the programs and throw the compiler's log. The first failure ends
    // the block, so UiDrawer is not tried once SceneDrawer has failed.
    try {
        SceneDrawer scene;
        UiDrawer ui;
    } catch (const std::exception& error) {
        message = error.what();
    }
#ifndef __EMSCRIPTEN__
    // The setting is shared by all programs made later, so the desktop form is put back even after
    // a failure.
    GlProgram::UseGles(false);
#endif
    return message;
}

void GraphicsDevice::Finish()
{
    glFinish();
}

int GraphicsDevice::DrawnInstances() const
{
    return _scene->DrawnInstances();
}

int64_t GraphicsDevice::DrawnTriangles() const
{
    return _scene->DrawnTriangles();
}

} // namespace engine
