#pragma once

#include "engine/render/Camera.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

#include <optional>

namespace UI {

// The screen rectangle (pixels, origin bottom-left) that a world-canvas element covers as `camera` sees it; empty
// when a corner lies behind the camera.
std::optional<engine::Rect> ProjectedRect(const engine::RectTransform& element, const engine::Camera& camera);

// Whether two rectangles share more than an edge.
bool Overlap(const engine::Rect& a, const engine::Rect& b);

// The screen itself, shrunk by `margin` pixels on every side.
engine::Rect ScreenBounds(float margin = 0.0f);

bool Inside(const engine::Rect& inner, const engine::Rect& outer);

} // namespace UI
