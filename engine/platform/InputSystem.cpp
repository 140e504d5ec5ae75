/*
 * Feeds the frame's scripted input before the queues are applied, so it counts at once.
 */
#include "engine/platform/InputSystem.h"

#include "engine/core/Time.h"
#include "engine/platform/Input.h"

namespace engine {

void InputSystem::OnFrameBegin()
{
    if (_script)
        _script->FeedFrame(Time::FrameCount());
    Input::ApplyQueued();
}

} // namespace engine
