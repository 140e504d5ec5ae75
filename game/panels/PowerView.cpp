/*
 * Shows a unit's power as a label that catches up with the real value after a delay. Awake finds
 * the power and subscribes; each change event, and Start once, then launches the UpgradePowerValue
 * coroutine. After its wait the coroutine pops the icon and points the count tween at the current
 * power. The tween writes through SetPowerValue, so _powerValue is the number on screen and can
 * lag behind the unit's power. OnDestroy undoes the subscriptions made in Awake.
 */
#include "game/panels/PowerView.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/widgets/CanvasGroupExtension.h"

#include <cmath>

namespace UI {

void PowerView::Reflect(engine::Fields<PowerView>& f)
{
    f.Field("_unit", &PowerView::_unit)
        .Field("_powerCanvasGroup", &PowerView::_powerCanvasGroup)
        .Field("powerValueText", &PowerView::powerValueText)
        .Field("_popTransform", &PowerView::_popTransform)
        .Field("_upScaleRatio", &PowerView::_upScaleRatio)
        .Field("_upScaleTime", &PowerView::_upScaleTime)
        .Field("_downScaleRatio", &PowerView::_downScaleRatio)
        .Field("_downScaleTime", &PowerView::_downScaleTime)
        .Field("_defaultScaleTime", &PowerView::_defaultScaleTime);
}

std::string PowerView::FormatPower(float value)
{
    // lround rounds halves away from zero: 12.4 gives "Lv.12" and 12.5 gives "Lv.13".
    return "Lv." + std::to_string(std::lround(value));
}

void PowerView::Awake()
{
    Unit::BaseUnit* unit = _unit.Get();
    if (!unit) {
        engine::Log::Error("The power view on {} has no unit.", GetGameObject().Path());
        return;
    }
    FindPower();
    // Without a power the count stays idle, but the view still listens for win and death below, so
    // it can fade out.
    if (Unit::Power* power = _power.Get())
        power->OnPowerValueChangedEvent += engine::Bind(this, &PowerView::OnPowerChanged);
    unit->OnWinEvent += engine::Bind(this, &PowerView::HidePowerView);
    unit->OnDieEvent += engine::Bind(this, &PowerView::HidePowerView);
}

void PowerView::FindPower()
{
    // The unit takes its Power from its own object when it wakes; asking the object works before that too, so the
    // order in which the label and the unit wake does not matter.
    Unit::Power* power = _unit->PowerHandler();
    if (!power)
        power = _unit->GetComponent<Unit::Power>();
    _power.Reset(power);
    if (!power)
        engine::Log::Error("The power view on {} finds no power on its unit.", GetGameObject().Path());
}

void PowerView::Start()
{
    StartCoroutine(UpgradePowerValue());
}

void PowerView::OnDestroy()
{
    // The tween's lambdas hold a raw this, so the count has to end before the view is gone.
    _valueTween.Kill();
    if (Unit::Power* power = _power.Get())
        power->OnPowerValueChangedEvent -= engine::Bind(this, &PowerView::OnPowerChanged);
    if (Unit::BaseUnit* unit = _unit.Get()) {
        unit->OnWinEvent -= engine::Bind(this, &PowerView::HidePowerView);
        unit->OnDieEvent -= engine::Bind(this, &PowerView::HidePowerView);
    }
}

void PowerView::OnPowerChanged()
{
    // Changes close together each start their own coroutine. With two changes 0.1 s apart, the
    // first one wakes at 0.4 s and already reads the newer power; the second wakes at 0.5 s and
    // restarts the count toward the same number.
    StartCoroutine(UpgradePowerValue());
}

void PowerView::SetPowerValue(float value)
{
    _powerValue = value;
    if (engine::Label* text = powerValueText.Get())
        text->SetText(FormatPower(value));
}

engine::Routine PowerView::UpgradePowerValue()
{
    co_await engine::WaitForSeconds{UPGRADE_DELAY};
    TryPopImage();
    UpgradeTextPowerValue();
}

void PowerView::UpgradeTextPowerValue()
{
    // Stopping the old count leaves _powerValue where it was, and the new tween starts there. A
    // count from 10 to 20 stopped at 14 while the power is now 30 goes on from 14 to 30, without a
    // jump.
    _valueTween.Kill();
    Unit::Power* power = _power.Get();
    if (!power)
        return;
    _valueTween = engine::Tweens::To(
        *this, [this] { return _powerValue; }, [this](float value) { SetPowerValue(value); },
        power->CurrentPowerValue(), COUNT_DURATION);
}

void PowerView::TryPopImage()
{
    engine::RectTransform* pop = _popTransform.Get();
    if (_popping || !pop)
        return;
    // The flag is set before the scale is read and cleared by the sequence's last step. A second
    // pop starting midway would take an enlarged scale as the rest scale and leave the icon too
    // big. The ratios apply to the rest scale, not to the previous step: from 1 the defaults go to
    // 1.4, 0.9 and back to 1.
    _popping = true;
    const glm::vec3 scale = pop->LocalScale();
    engine::Tweens::NewSequence()
        .SetTarget(*this)
        .Append(engine::Tweens::Scale(*pop, scale * _upScaleRatio, _upScaleTime))
        .Append(engine::Tweens::Scale(*pop, scale * _downScaleRatio, _downScaleTime))
        .Append(engine::Tweens::Scale(*pop, scale, _defaultScaleTime))
        .AppendCallback([this] { _popping = false; });
}

void PowerView::ShowPowerView()
{
    if (engine::CanvasGroup* group = _powerCanvasGroup.Get())
        Extensions::CanvasGroupExtension::Show(*group, FADE_DURATION, 0.0f);
}

void PowerView::HidePowerView()
{
    if (engine::CanvasGroup* group = _powerCanvasGroup.Get())
        Extensions::CanvasGroupExtension::Hide(*group, FADE_DURATION, 0.0f);
}

void PowerView::Hide0PowerView()
{
    engine::CanvasGroup* group = _powerCanvasGroup.Get();
    if (!group)
        return;
    // At once, not on the next tween step: the label must not flash before the run starts.
    engine::Tweens::Kill(*group);
    // The kill above comes first because a fade still running would write its own alpha over this
    // 0.
    Extensions::CanvasGroupExtension::Set(*group, 0.0f, false, false);
}

} // namespace UI
