/*
 * Fades a UI group's alpha through the tween engine and ties its input to the fade. Show and Hide
 * share one shape: check the times, kill the group's tweens, then start a new fade with its
 * callbacks. Set skips all this and writes the three values at once.
 */
#include "game/widgets/CanvasGroupExtension.h"

#include "engine/core/MathUtil.h"
#include "engine/tween/Tweens.h"

namespace Extensions {

namespace {
void RequireNotNegative(float value, const char* paramName)
{
    if (value < 0.0f)
        throw ArgumentError("Value cannot be negative", paramName);
}

void SetInput(const engine::Ref<engine::CanvasGroup>& group, bool enabled)
{
    // Tween callbacks run some time after the call that captured the group, so the reference is
    // tested again here.
    if (!group)
        return;
    group->SetInteractable(enabled);
    group->SetBlocksRaycasts(enabled);
}
} // namespace

void CanvasGroupExtension::Set(engine::CanvasGroup& group, float alpha, bool interactable, bool blocksRaycasts)
{
    group.SetAlpha(alpha);
    group.SetInteractable(interactable);
    group.SetBlocksRaycasts(blocksRaycasts);
}

void CanvasGroupExtension::Show(engine::CanvasGroup& group, float duration, float delay, std::function<void()> callback)
{
    RequireNotNegative(duration, "duration");
    RequireNotNegative(delay, "delay");
    // The checks come first, so a rejected call throws without disturbing a fade already under
    // way.
    engine::Tweens::Kill(group);
    engine::Ref<engine::CanvasGroup> target(group);
    engine::Tweens::Fade(group, 1.0f, duration).SetDelay(delay).OnComplete([target, callback = std::move(callback)] {
        SetInput(target, true);
        if (callback)
            callback();
    });
}

void CanvasGroupExtension::Hide(engine::CanvasGroup& group, float duration, float delay, std::function<void()> callback)
{
    RequireNotNegative(duration, "duration");
    RequireNotNegative(delay, "delay");
    engine::Tweens::Kill(group);
    engine::Ref<engine::CanvasGroup> target(group);
    engine::Tweens::Fade(group, 0.0f, duration)
        .SetDelay(delay)
        .OnStart([target] { SetInput(target, false); })
        .OnComplete([callback = std::move(callback)] {
            if (callback)
                callback();
        });
}

bool CanvasGroupExtension::IsActive(const engine::CanvasGroup& group)
{
    // Judged by alpha alone: an opaque group with its input off still counts as active.
    return engine::Approximately(group.Alpha(), 1.0f);
}

} // namespace Extensions
