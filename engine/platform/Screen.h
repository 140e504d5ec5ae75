#pragma once

namespace engine {

// The drawing surface in pixels. The window (or the headless backend) reports its size here. A new Runtime
// resets everything to the headless defaults, so a backend sets its size after making the Runtime.
class Screen
{
public:
    static constexpr int HEADLESS_WIDTH = 1080;
    static constexpr int HEADLESS_HEIGHT = 1920;
    static constexpr float DEFAULT_DPI = 96.0f;
    // Sleep timeouts, in seconds when positive.
    static constexpr int NEVER_SLEEP = -1;
    static constexpr int SYSTEM_SETTING = -2;

    static int Width();
    static int Height();
    // Sizes below one pixel (a minimised window) are ignored: the last real size stays.
    static void SetSize(int width, int height);

    static float Dpi();
    static void SetDpi(float dpi);

    // NEVER_SLEEP keeps the display awake (the screen saver is held off while a window exists).
    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);
};

} // namespace engine
