/*
 * Samples the pointer every frame while a drag lasts and keeps the latest horizontal step for the
 * player's steering to read.
 */
#include "game/units/SwipeController.h"

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

namespace Unit {

void SwipeController::Awake()
{
    _screenWidth = static_cast<float>(engine::Screen::Width());
}

void SwipeController::Update()
{
    // The order matters: a press begins with equal positions, and a release clears the step
    // computed just before it.
    if (engine::Input::GetMouseButtonDown(0))
        StartSwipe();
    if (_isSwiping)
        CheckSwipe();
    if (engine::Input::GetMouseButtonUp(0))
        ResetSwipe();
}

void SwipeController::StartSwipe()
{
    _previousMousePosition = engine::Input::MousePosition();
    _currentMousePosition = _previousMousePosition;
    _isSwiping = true;
}

void SwipeController::CheckSwipe()
{
    _previousMousePosition = _currentMousePosition;
    _currentMousePosition = engine::Input::MousePosition();
    _swipeDelta = _previousMousePosition - _currentMousePosition;
    // Moving from x = 400 to 508 on a screen 1080 wide gives -108 / 1080 = -0.1.
    _swipeStep = _swipeDelta.x / _screenWidth;
}

void SwipeController::ResetSwipe()
{
    _isSwiping = false;
    _swipeDelta = glm::vec2(0.0f);
    _swipeStep = 0.0f;
}

} // namespace Unit
