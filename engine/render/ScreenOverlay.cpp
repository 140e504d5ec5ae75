/*
 * Keeps a notice and a tool's lines in file-level lists and rebuilds one joined list whenever a
 * setter stores new text, so Lines() hands out a ready list by reference.
 */
#include "engine/render/ScreenOverlay.h"

#include "engine/core/StaticState.h"

namespace engine {

namespace {
std::vector<std::string> toolLines;
std::vector<std::string> notice;
std::vector<std::string> shown;

void Compose()
{
    shown = notice;
    shown.insert(shown.end(), toolLines.begin(), toolLines.end());
}

const int RESET_TOKEN = StaticState::Register([] {
    toolLines.clear();
    notice.clear();
    shown.clear();
});
} // namespace

void ScreenOverlay::SetLines(std::vector<std::string> newLines)
{
    (void)RESET_TOKEN;
    toolLines = std::move(newLines);
    Compose();
}

void ScreenOverlay::SetNotice(std::vector<std::string> lines)
{
    (void)RESET_TOKEN;
    // Repeating the current notice ends here, so the joined list is left as it is.
    if (lines == notice)
        return;
    notice = std::move(lines);
    Compose();
}

bool ScreenOverlay::HasNotice()
{
    return !notice.empty();
}

const std::vector<std::string>& ScreenOverlay::Lines()
{
    return shown;
}

} // namespace engine
