#pragma once

#include "engine/core/Runtime.h"
#include "engine/platform/ScriptedInput.h"

#include <optional>

namespace engine {

// Step 1 of the frame: feeds this frame's scripted events, then applies every queued pointer event to Input.
// Made on first use (queuing a pointer event makes it); systems made earlier see last frame's input in their
// OnFrameBegin, so a program that reads input there makes this one first.
class InputSystem : public FrameSystem
{
public:
    static InputSystem& Current() { return Runtime::Current().System<InputSystem>(); }

    // Replaces any earlier script; its events fire at the frames they name, from the next frame on.
    void SetScript(ScriptedInput script) { _script = std::move(script); }
    void ClearScript() { _script.reset(); }
    const ScriptedInput* Script() const { return _script ? &*_script : nullptr; }

    void OnFrameBegin() override;

private:
    std::optional<ScriptedInput> _script;
};

} // namespace engine
