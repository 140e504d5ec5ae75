#pragma once

#include "engine/ui/CanvasGroup.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace Extensions {

// A rejected argument: the message says why, ParamName names the argument.
class ArgumentError : public std::invalid_argument
{
public:
    ArgumentError(const std::string& message, std::string paramName)
        : std::invalid_argument(message), _paramName(std::move(paramName))
    {
    }
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

// Fades of a UI group that switch its input at the right moments. Fades go through the tween engine even when
// they last 0 s, so their end state and callback arrive on the next tween step, never inside the call.
class CanvasGroupExtension
{
public:
    CanvasGroupExtension() = delete;

    static void Set(engine::CanvasGroup& group, float alpha, bool interactable, bool blocksRaycasts);
    // Fades in after `delay`; input is switched on when the fade ends, then the callback runs.
    static void Show(engine::CanvasGroup& group, float duration, float delay, std::function<void()> callback = {});
    // Fades out after `delay`; input is switched off when the fade starts, the callback runs when it ends.
    static void Hide(engine::CanvasGroup& group, float duration, float delay, std::function<void()> callback = {});
    // Fully opaque, within float rounding.
    static bool IsActive(const engine::CanvasGroup& group);
};

} // namespace Extensions
