/*
 * Shows the announced factor as text that grows from nothing. Each announcement sets the text,
 * clears running animations and starts a new pop-up, so only the latest factor is animated.
 */
#include "game/content/MoneyMultiplyView.h"

#include "engine/tween/Tweens.h"
#include "game/content/MoneyMultiplayer.h"
#include "game/content/NumberTextMultiplayer.h"

namespace Gameplay {

void MoneyMultiplyView::Awake()
{
    Singleton<MoneyMultiplyView>::Awake();
    MoneyMultiplayer::OnSetMultiplyEvent += engine::Bind(this, &MoneyMultiplyView::ShowMulitplyText);
}

void MoneyMultiplyView::OnDestroy()
{
    Singleton<MoneyMultiplyView>::OnDestroy();
    MoneyMultiplayer::OnSetMultiplyEvent -= engine::Bind(this, &MoneyMultiplyView::ShowMulitplyText);
}

void MoneyMultiplyView::ShowMulitplyText(float multiplyValue)
{
    _multiplyText->SetText(NumberTextMultiplayer::FactorText(multiplyValue));
    // Scale must be back at 0 before the new tween is made, or the text would grow from wherever
    // the last one left it.
    ResetText();
    _showSequence.Kill();
    _showSequence = engine::Tweens::NewSequence().SetTarget(*this);
    _showSequence.Append(
        engine::Tweens::Scale(_multiplyText->GetTransform(), 1.0f, SHOW_DURATION).SetEase(engine::Ease::OutBack));
}

void MoneyMultiplyView::HideMultiplyText()
{
    engine::Tweens::Scale(_multiplyText->GetTransform(), 0.0f, HIDE_DURATION).SetDelay(HIDE_DELAY);
}

void MoneyMultiplyView::ResetText()
{
    // A pop-up still growing would otherwise bring back the last level's factor.
    _showSequence.Kill();
    // The shrink of HideMultiplyText is not part of the sequence, so it has to be killed through
    // its target.
    engine::Tweens::Kill(_multiplyText->GetTransform());
    _multiplyText->GetTransform().SetLocalScale(glm::vec3(0.0f));
}

} // namespace Gameplay
