/*
 * Keeps the button's offered flag and press area in two file-wide values, which Hit combines to
 * judge a press and the registered reset clears together.
 */
#include "engine/platform/PauseButton.h"

#include "engine/core/StaticState.h"

namespace engine {

namespace {
bool g_offered = false;
std::optional<PauseButton> g_area;

const int RESET_TOKEN = StaticState::Register([] {
    g_offered = false;
    g_area.reset();
});
} // namespace

void PauseButton::SetOffered(bool offered)
{
    (void)RESET_TOKEN;
    g_offered = offered;
}

bool PauseButton::Offered()
{
    return g_offered;
}

void PauseButton::SetArea(std::optional<PauseButton> area)
{
    g_area = area;
}

std::optional<PauseButton> PauseButton::Area()
{
    return g_area;
}

bool PauseButton::Hit(glm::vec2 viewPoint)
{
    // The g_area test must come before the dereference, since no area may be set.
    return g_offered && g_area && g_area->Contains(viewPoint);
}

} // namespace engine
