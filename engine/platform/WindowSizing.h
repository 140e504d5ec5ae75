#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace engine {

// What is known when a window opens.
struct WindowSizeRequest
{
    // --window WxH, in window points.
    std::optional<glm::ivec2> asked;
    // The last windowed size of an earlier run.
    std::optional<glm::ivec2> remembered;
    // The display's usable area (without panels); nothing when unknown or when the size must be kept exactly.
    std::optional<glm::ivec2> usableArea;
    // The whole display; a remembered size covering it is a fullscreen size and is not reopened.
    std::optional<glm::ivec2> displaySize;
    // The largest side the graphics driver can draw; 0 when unknown (UNKNOWN_DRIVER_LARGEST_SIDE then bounds it).
    int largestDrawableSide = 0;
};

// The size a window opens at, or why it cannot open.
struct WindowSizeChoice
{
    glm::ivec2 size{0};
    // True when a bigger asked or remembered size was shrunk to fit the display.
    bool shrunk = false;
    // One line for the player when the asked size is refused; empty otherwise.
    std::string refusal;
};

// The window's size decisions, kept apart from SDL so they can be checked without a display.
class WindowSizing
{
public:
    static constexpr glm::ivec2 DEFAULT_SIZE{720, 1280};
    static constexpr glm::ivec2 MINIMUM_SIZE{180, 320};
    // A window may take this share of the usable height, leaving room for its title bar.
    static constexpr int USABLE_HEIGHT_PERCENT = 95;
    // Every GL 3.3 driver we meet draws this much; a bigger asked size needs the driver's own word.
    static constexpr int UNKNOWN_DRIVER_LARGEST_SIDE = 8192;

    // Scales a size down, keeping its shape, until it fits `bounds`; never below MINIMUM_SIZE.
    static glm::ivec2 FitInside(glm::ivec2 size, glm::ivec2 bounds);
    // The asked size, else the remembered windowed one, else the default: at least MINIMUM_SIZE and fit to the
    // usable area. An asked size beyond what the driver can draw is refused rather than shrunk.
    static WindowSizeChoice Open(const WindowSizeRequest& request);
    // Whether a size the window reports is one to remember for the next run. Fullscreen and maximised sizes,
    // and a size covering the whole display (a fullscreen size reported late, after leaving fullscreen), are not.
    static bool IsWindowedSize(glm::ivec2 reported, bool fullscreen, bool maximized,
                               std::optional<glm::ivec2> displaySize);
    // "WxH".
    static std::string Describe(glm::ivec2 size);
};

} // namespace engine
