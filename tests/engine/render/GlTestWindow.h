#pragma once

#include "engine/platform/Window.h"
#include "engine/render/GraphicsDevice.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace render_test {

// A window with a GL device for one test, drawn by SDL's offscreen driver (no X server needed); under a display
// server the usual driver is tried when the offscreen one is missing. Made after the test's runtime.
class GlTestWindow
{
public:
    static std::unique_ptr<GlTestWindow> Open(glm::ivec2 size, std::string& reason,
                                              std::filesystem::path stateFile = {})
    {
        KeepDriverLoaded();
        engine::WindowSettings settings;
        settings.size = size;
        settings.vsync = false;
        settings.fitToDisplay = false;
        settings.stateFile = std::move(stateFile);
        auto result = std::unique_ptr<GlTestWindow>(new GlTestWindow);
        const char* forced = std::getenv("SDL_VIDEODRIVER");
        for (const char* driver : {"offscreen", "x11"}) {
            if (!forced)
                setenv("SDL_VIDEODRIVER", driver, 1);
            try {
                result->window = std::make_unique<engine::Window>(settings);
                result->device = std::make_unique<engine::GraphicsDevice>(&engine::Window::GetProcAddress,
                                                                          result->window->ViewSize());
                break;
            } catch (const std::exception& error) {
                reason += std::string(driver) + ": " + error.what() + " ";
                result->device.reset();
                result->window.reset();
            }
            if (forced)
                break;
        }
        if (!forced)
            unsetenv("SDL_VIDEODRIVER");
        if (!result->device)
            return nullptr;
        engine::GraphicsDevice::SetActive(result->device.get());
        return result;
    }

    ~GlTestWindow()
    {
        engine::GraphicsDevice::SetActive(nullptr);
        device.reset();
        window.reset();
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GraphicsDevice> device;

    // The GL driver is unloaded when its display closes; kept loaded, the leak checker can name the driver's own
    // allocations, which the suppressions below leave out.
    static void KeepDriverLoaded()
    {
        static const bool kept = [] {
            for (const char* library : {"libGL.so.1", "libEGL.so.1", "libEGL_mesa.so.0", "libglapi.so.0",
                                        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
                dlopen(library, RTLD_NOW | RTLD_NODELETE);
            return true;
        }();
        (void)kept;
    }

private:
    GlTestWindow() = default;
};

} // namespace render_test

// Opens `var` or skips the test, naming why no GL window could be made.
#define OPEN_GL_WINDOW_OR_SKIP(var, size)                                                                              \
    std::string var##Reason;                                                                                           \
    std::unique_ptr<render_test::GlTestWindow> var = render_test::GlTestWindow::Open(size, var##Reason);               \
    if (!var)                                                                                                          \
    GTEST_SKIP() << "no OpenGL 3.3 window, neither offscreen nor under a display server: " << var##Reason
