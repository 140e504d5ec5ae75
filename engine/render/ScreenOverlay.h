#pragma once

#include <string>
#include <vector>

namespace engine {

// Lines of text for whoever sits at the window (a developer tool's key list). The window draws them over the view
// after the view has been read, so screenshots and videos never show them; headless runs draw nothing.
class ScreenOverlay
{
public:
    static void SetLines(std::vector<std::string> lines);
    static void Clear() { SetLines({}); }
    static const std::vector<std::string>& Lines();
};

} // namespace engine
