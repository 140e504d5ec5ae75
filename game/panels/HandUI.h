#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/services/Singleton.h"

#include <glm/vec3.hpp>

namespace UI {

// The tutorial hand: shows up at a point, may glide to a target, presses there again and again, fades and starts
// over until stopped. The whole animation is one looping sequence; the static operations act on the scene's hand
// and do nothing in a scene without one.
class HandUI : public Common::Singleton<HandUI>
{
public:
    static constexpr float FADE_OUT_DURATION = 0.25f;

    static void Reflect(engine::Fields<HandUI>& f);

    // Presses `tapCount` times at the target's world position, then fades and loops.
    static void TapAtTarget(const engine::Transform& target, int tapCount);
    // Shows at the start point, glides to the target, fades and loops.
    static void MoveToTarget(const engine::Transform& startPoint, const engine::Transform& target);
    // Shows at the start point, glides to the target, presses `tapCount` times there, fades and loops.
    static void MoveToTargetAndTap(const engine::Transform& startPoint, const engine::Transform& target, int tapCount);
    // Kills the sequence where it is and fades the hand and the tap mark out.
    static void Stop();
    // Fades the hand and the tap mark out, then holds the sequence.
    static void Pause();
    // Plays the sequence again from its beginning.
    static void Restart();

    void Awake() override;
    void OnDestroy() override;

    // The building steps, each appending to the sequence being built.
    void InitSequence();
    void WarpHandTo(glm::vec3 position);
    void ShowHand();
    void MoveHandTo(glm::vec3 position, engine::Ease ease);
    void PlaySingleTap();
    void PlayTaps(int tapCount);
    void HideHand();
    void LoopSequence();

    void StopHand();
    void PauseSequence();
    void RestartSequence();

    engine::Sequence HandSequence() const { return _handSequence; }

private:
    void FadeOut(std::function<void()> onTapFaded);

    engine::Ref<engine::Image> _tutorialHandImage;
    engine::Ref<engine::CanvasGroup> _tutorialHandCanvas;
    engine::Ref<engine::CanvasGroup> _tutorialTapCanvas;
    // Pause after the hand has appeared, seconds.
    float _delayBeforeAction = 0.35f;
    // One shrink, and one regrow, of a press.
    float _handScaleDuration = 0.4f;
    // One fade of the tap mark, in or out.
    float _tapFadeDuration = 0.05f;
    // Uniform scale of the pressed hand.
    float _handScaleValue = 0.7f;
    float _handFadeDuration = 0.3f;
    // Pause after a glide, after each press step and after the fade-out.
    float _delayBetweenAction = 0.1f;
    float _delayBetweenRestartSequence = 0.1f;
    float _handMoveDuration = 0.7f;
    engine::Sequence _handSequence;
    // The fade-out of the last Stop or Pause, killed by a restart so it neither hides nor holds the hand.
    engine::Tween _handFadeOut;
    engine::Tween _tapFadeOut;
};

} // namespace UI
