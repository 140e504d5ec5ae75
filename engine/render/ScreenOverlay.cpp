/*
 * Holds one shared list of text lines: SetLines replaces it whole, Lines returns a reference to
 * it, and a callback registered with StaticState empties it.
 */
#include "engine/render/ScreenOverlay.h"

#include "engine/core/StaticState.h"

namespace engine {

namespace {
std::vector<std::string> lines;
const int RESET_TOKEN = StaticState::Register([] { lines.clear(); });
} // namespace

void ScreenOverlay::SetLines(std::vector<std::string> newLines)
{
    (void)RESET_TOKEN;
    lines = std::move(newLines);
}

const std::vector<std::string>& ScreenOverlay::Lines()
{
    return lines;
}

} // namespace engine
