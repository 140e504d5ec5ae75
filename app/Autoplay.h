#pragma once

#include "engine/core/Runtime.h"

#include <glm/glm.hpp>

#include <optional>

namespace app {

// The bot of --autoplay: plays through the windows as a player's finger would. It taps to start a loaded level,
// presses Continue on the victory window and Restart on the losing window. The maker's pop-ups come first: it
// accepts the policies notice and closes the rate-us prompt. Tracks are straight here, so it
// does not steer.
class Autoplay : public engine::FrameSystem
{
public:
    // Frames between two presses, so that window fades finish first.
    static constexpr int PRESS_INTERVAL = 30;

    void OnFrameBegin() override;

private:
    std::optional<glm::vec2> ChooseTarget() const;

    int64_t _lastPress = -PRESS_INTERVAL;
    bool _releasePending = false;
    glm::vec2 _pressed{0.0f};
};

} // namespace app
