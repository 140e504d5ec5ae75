#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

// Where the layout puts the window's pause button. While the window offers the button (PauseButton) the object
// shows, through the CanvasGroup on it, and reports its screen rectangle for presses, unless something of a higher
// canvas (a popup's dimming) lies over its middle: then it is drawn under that and takes no press. Where the
// button is not offered it is hidden and lets presses through, so the game plays as before.
class PauseButtonArea : public Behaviour
{
public:
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool OnTop(glm::vec2 screenPoint) const;
};

} // namespace engine
