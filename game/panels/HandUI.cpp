/*
 * Builds the tutorial hand's animation by appending steps to one sequence. Each static entry that
 * shows the hand looks up the scene's instance, calls InitSequence first to drop the previous
 * animation, and calls LoopSequence last. Stop, Pause and Restart work on that stored sequence,
 * while the fade-out runs as two separate tweens beside it.
 */
#include "game/panels/HandUI.h"

#include "engine/tween/Tweens.h"

namespace UI {

void HandUI::Reflect(engine::Fields<HandUI>& f)
{
    f.Field("_tutorialHandImage", &HandUI::_tutorialHandImage)
        .Field("_tutorialHandCanvas", &HandUI::_tutorialHandCanvas)
        .Field("_tutorialTapCanvas", &HandUI::_tutorialTapCanvas)
        .Field("_delayBeforeAction", &HandUI::_delayBeforeAction)
        .Field("_handScaleDuration", &HandUI::_handScaleDuration)
        .Field("_tapFadeDuration", &HandUI::_tapFadeDuration)
        .Field("_handScaleValue", &HandUI::_handScaleValue)
        .Field("_handFadeDuration", &HandUI::_handFadeDuration)
        .Field("_delayBetweenAction", &HandUI::_delayBetweenAction)
        .Field("_delayBetweenRestartSequence", &HandUI::_delayBetweenRestartSequence)
        .Field("_handMoveDuration", &HandUI::_handMoveDuration);
}

void HandUI::TapAtTarget(const engine::Transform& target, int tapCount)
{
    HandUI* hand = Instance();
    if (!hand)
        return;
    hand->InitSequence();
    hand->WarpHandTo(target.Position());
    hand->ShowHand();
    // The presses come after the warp and the fade-in because steps play in the order they are
    // appended. A tapCount of zero or less adds no press, so the hand just appears and fades.
    hand->PlayTaps(tapCount);
    hand->HideHand();
    hand->LoopSequence();
}

void HandUI::MoveToTarget(const engine::Transform& startPoint, const engine::Transform& target)
{
    HandUI* hand = Instance();
    if (!hand)
        return;
    hand->InitSequence();
    hand->WarpHandTo(startPoint.Position());
    hand->ShowHand();
    hand->MoveHandTo(target.Position(), engine::Ease::Linear);
    hand->HideHand();
    hand->LoopSequence();
}

void HandUI::MoveToTargetAndTap(const engine::Transform& startPoint, const engine::Transform& target, int tapCount)
{
    HandUI* hand = Instance();
    if (!hand)
        return;
    hand->InitSequence();
    hand->WarpHandTo(startPoint.Position());
    hand->ShowHand();
    hand->MoveHandTo(target.Position(), engine::Ease::Linear);
    hand->PlayTaps(tapCount);
    hand->HideHand();
    hand->LoopSequence();
}

void HandUI::Stop()
{
    if (HandUI* hand = Instance())
        hand->StopHand();
}

void HandUI::Pause()
{
    if (HandUI* hand = Instance())
        hand->PauseSequence();
}

void HandUI::Restart()
{
    if (HandUI* hand = Instance())
        hand->RestartSequence();
}

void HandUI::Awake()
{
    Singleton<HandUI>::Awake();
}

void HandUI::OnDestroy()
{
    Singleton<HandUI>::OnDestroy();
    _handSequence.Kill();
}

void HandUI::InitSequence()
{
    // A looping sequence left running would fight the new one over the hand.
    _handSequence.Kill();
    // The sequence belongs to the hand, so it dies with it.
    _handSequence = engine::Tweens::NewSequence().SetTarget(*this);
    // The fade-outs started by Stop or Pause are not part of the sequence, so killing it does not
    // reach them. Left running, they would pull the new hand back to transparent.
    engine::Tweens::Kill(*_tutorialHandCanvas);
    engine::Tweens::Kill(*_tutorialTapCanvas);
    // These zero-length fades belong to the sequence, so every round begins with the hand and the
    // tap mark hidden.
    _handSequence.Append(engine::Tweens::Fade(*_tutorialHandCanvas, 0.0f, 0.0f))
        .Join(engine::Tweens::Fade(*_tutorialTapCanvas, 0.0f, 0.0f));
}

// The warp is a step of the sequence rather than a direct assignment, so each loop puts the hand
// back at its start after a glide has left it at the target. The position is a copy taken at build
// time: a target that moves later is not followed.
void HandUI::WarpHandTo(glm::vec3 position)
{
    _handSequence.Append(engine::Tweens::Move(GetTransform(), position, 0.0f));
}

void HandUI::ShowHand()
{
    _handSequence.Append(engine::Tweens::Fade(*_tutorialHandCanvas, 1.0f, _handFadeDuration))
        .AppendInterval(_delayBeforeAction);
}

void HandUI::MoveHandTo(glm::vec3 position, engine::Ease ease)
{
    _handSequence.Append(engine::Tweens::Move(GetTransform(), position, _handMoveDuration));
    _handSequence.SetEase(ease);
    _handSequence.AppendInterval(_delayBetweenAction);
}

// Scales the image and not the hand's own transform, which the moves use. With the default timings
// one press lasts 0.4 + 0.05 + 0.1 + 0.05 + 0.4 + 0.1 = 1.1 seconds.
void HandUI::PlaySingleTap()
{
    engine::Transform& image = _tutorialHandImage->GetTransform();
    _handSequence.Append(engine::Tweens::Scale(image, _handScaleValue, _handScaleDuration))
        .Append(engine::Tweens::Fade(*_tutorialTapCanvas, 1.0f, _tapFadeDuration))
        .AppendInterval(_delayBetweenAction)
        .Append(engine::Tweens::Fade(*_tutorialTapCanvas, 0.0f, _tapFadeDuration))
        .Append(engine::Tweens::Scale(image, 1.0f, _handScaleDuration))
        .AppendInterval(_delayBetweenAction);
}

void HandUI::PlayTaps(int tapCount)
{
    for (int i = 0; i < tapCount; ++i)
        PlaySingleTap();
}

void HandUI::HideHand()
{
    _handSequence.Append(engine::Tweens::Fade(*_tutorialHandCanvas, 0.0f, _handFadeDuration))
        .AppendInterval(_delayBetweenAction);
}

void HandUI::LoopSequence()
{
    // This pause adds to the one HideHand has just appended, so by default 0.1 + 0.1 = 0.2 seconds
    // pass between rounds. The loop count of -1 repeats without end.
    _handSequence.AppendInterval(_delayBetweenRestartSequence).SetLoops(-1, engine::LoopType::Restart);
}

void HandUI::StopHand()
{
    _handSequence.Kill();
    FadeOut({});
}

void HandUI::PauseSequence()
{
    // The callback keeps its own copy of the sequence handle, so it needs neither this object nor
    // the current value of _handSequence when the fade ends. Until then the sequence is still
    // running.
    engine::Sequence sequence = _handSequence;
    FadeOut([sequence]() mutable { sequence.Pause(); });
}

void HandUI::RestartSequence()
{
    _handFadeOut.Kill();
    _tapFadeOut.Kill();
    _handSequence.Restart(false);
}

void HandUI::FadeOut(std::function<void()> onTapFaded)
{
    _handFadeOut = engine::Tweens::Fade(*_tutorialHandCanvas, 0.0f, FADE_OUT_DURATION);
    _tapFadeOut = engine::Tweens::Fade(*_tutorialTapCanvas, 0.0f, FADE_OUT_DURATION);
    // Both fades last FADE_OUT_DURATION, so hooking the tap fade alone is enough to act when the
    // two are done. Stop passes an empty function and gets no callback.
    if (onTapFaded)
        _tapFadeOut.OnComplete(std::move(onTapFaded));
}

} // namespace UI
