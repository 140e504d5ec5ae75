#pragma once

namespace UI {

// The scene's windows as the developer tools see them. The scene UI implements it.
class ISceneWindows
{
public:
    virtual ~ISceneWindows() = default;
    // Switches every window of the scene on or off.
    virtual void SetActiveAllWindow(bool value) = 0;
};

} // namespace UI
