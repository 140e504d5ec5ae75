#pragma once

#include <string>
#include <vector>

namespace engine {

// Lines of text for whoever sits at the window: a notice to the player (the save is not being kept) over a
// developer tool's key list. The window draws them over the view after the view has been read, so screenshots
// and videos never show them; headless runs draw nothing.
class ScreenOverlay
{
public:
    static void SetLines(std::vector<std::string> lines);
    static void Clear() { SetLines({}); }
    static void SetNotice(std::vector<std::string> lines);
    static bool HasNotice();
    // The notice, then the lines.
    static const std::vector<std::string>& Lines();
};

} // namespace engine
