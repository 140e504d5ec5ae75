#include "game/panels/SwipeHint.h"

#include "engine/platform/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tweens.h"
#include "game/services/BoolDataValueSavable.h"

#include <cmath>

namespace UI {

engine::StaticEvent<> SwipeHint::OnLearned;

namespace {

Infrastructure::BoolDataValueSavable LearnedValue()
{
    return Infrastructure::BoolDataValueSavable(SwipeHint::LEARNED_KEY);
}

} // namespace

bool SwipeHint::Learned()
{
    return LearnedValue().Value();
}

bool SwipeHint::Show()
{
    SwipeHint* hint = Instance();
    if (!hint || Learned())
        return false;
    hint->Play();
    return true;
}

void SwipeHint::Stop()
{
    if (SwipeHint* hint = Instance())
        hint->Hide();
}

void SwipeHint::OnDestroy()
{
    Singleton<SwipeHint>::OnDestroy();
    _sequence.Kill();
}

// The same building blocks as the tutorial hand: one looping sequence, here a glide there and back.
void SwipeHint::Play()
{
    _sequence.Kill();
    engine::Tweens::Kill(*_hintCanvas);
    _showing = true;
    _pressX = engine::Input::MousePosition().x;
    engine::Tweens::Fade(*_hintCanvas, 1.0f, _fadeDuration).SetDelay(_showDelay);
    _sequence = engine::Tweens::NewSequence().SetTarget(*this).SetDelay(_showDelay);
    _sequence.Append(engine::Tweens::Move(*_hand, _from->Position(), 0.0f))
        .AppendInterval(_delayBetweenGlides)
        .Append(engine::Tweens::Move(*_hand, _to->Position(), _glideDuration).SetEase(engine::Ease::InOutSine))
        .AppendInterval(_delayBetweenGlides)
        .Append(engine::Tweens::Move(*_hand, _from->Position(), _glideDuration).SetEase(engine::Ease::InOutSine))
        .SetLoops(-1, engine::LoopType::Restart);
}

void SwipeHint::Hide()
{
    if (!_showing)
        return;
    _showing = false;
    _sequence.Kill();
    engine::Tweens::Kill(*_hintCanvas);
    engine::Tweens::Fade(*_hintCanvas, 0.0f, FADE_OUT_DURATION);
}

void SwipeHint::Learn()
{
    Infrastructure::BoolDataValueSavable learned = LearnedValue();
    learned.SetValue(true);
    learned.Save();
    // The lesson is over for good: keep it over even if the game stops before its next save.
    engine::Prefs::Save();
    Hide();
    OnLearned.Invoke();
}

// A finger held down and moved sideways far enough is the drag the hint waits for.
void SwipeHint::Update()
{
    if (!_showing)
        return;
    const float x = engine::Input::MousePosition().x;
    if (engine::Input::GetMouseButtonDown(0))
        _pressX = x;
    const float needed = _dragShare * static_cast<float>(engine::Screen::Width());
    if (engine::Input::GetMouseButton(0) && std::abs(x - _pressX) >= needed)
        Learn();
}

} // namespace UI
