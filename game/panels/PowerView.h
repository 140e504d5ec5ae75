#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/units/BaseUnit.h"
#include "game/units/IPowerView.h"
#include "game/units/Power.h"

#include <string>

namespace UI {

// The "Lv." label above a unit's head. Every change of the unit's power is shown 400 ms later: the icon pops
// and the number counts from what is displayed to the power of that moment.
class PowerView : public engine::Behaviour, public Unit::IPowerView
{
public:
    // Seconds between a power change and its pop and count.
    static constexpr double UPGRADE_DELAY = 0.4;
    static constexpr float COUNT_DURATION = 0.3f;
    static constexpr float FADE_DURATION = 0.15f;

    static void Reflect(engine::Fields<PowerView>& f);

    // "Lv." and the value rounded to the nearest whole number.
    static std::string FormatPower(float value);

    // Finds the unit's power and listens to it and to the unit's win and death.
    void Awake() override;
    // Shows the power the unit starts with (after the usual delay).
    void Start() override;
    void OnDestroy() override;

    // The value displayed now; writing it rewrites the text.
    float PowerValue() const { return _powerValue; }
    void SetPowerValue(float value);
    // The unit's power; found even when the unit has not woken yet.
    Unit::Power* Power() const { return _power.Get(); }
    bool IsPopping() const { return _popping; }

    // Waits UPGRADE_DELAY, pops and restarts the count toward the power of that moment.
    engine::Routine UpgradePowerValue();
    // Restarts the count from the displayed value to the current power.
    void UpgradeTextPowerValue();
    // A grow-shrink-settle of the icon; ignored while one runs.
    void TryPopImage();

    void ShowPowerView() override;
    void HidePowerView();

    // Once a frame, when the cameras are placed: shown labels whose rectangles on screen would overlap are moved
    // apart, the one nearer the camera keeping its place and the farther one rising above it; a label drawn
    // taller than MAX_SCREEN_SHARE is shrunk to it.
    static void LayOutShownLabels();
    // Room kept between two labels, as a share of a label's height.
    static constexpr float LABEL_GAP = 0.15f;
    // The tallest a label is drawn, as a share of the screen's height: a camera passing close to a unit (a
    // story's opening flight) would otherwise fill the screen with its label.
    static constexpr float MAX_SCREEN_SHARE = 0.07f;
    // The top of the screen the counter, the buttons and the progress bar take, as a share of its height.
    static constexpr float TOP_BAR_SHARE = 0.13f;
    void Hide0PowerView() override;

    // Where the label stands over its unit before the layout moves it; a unit drawn taller lifts it.
    glm::vec3 AuthoredPosition() const { return _authoredPosition; }
    void SetAuthoredPosition(glm::vec3 position) { _authoredPosition = position; }

protected:
    engine::Label* Text() const { return powerValueText.Get(); }
    Unit::BaseUnit* ShownUnit() const { return _unit.Get(); }

    engine::Ref<engine::Label> powerValueText;

private:
    void OnPowerChanged();
    void FindPower();

    engine::Ref<Unit::BaseUnit> _unit;
    engine::Ref<engine::CanvasGroup> _powerCanvasGroup;
    engine::Ref<engine::RectTransform> _popTransform;
    float _upScaleRatio = 1.4f;
    float _upScaleTime = 0.2f;
    float _downScaleRatio = 0.9f;
    float _downScaleTime = 0.1f;
    float _defaultScaleTime = 0.1f;
    engine::Ref<Unit::Power> _power;
    bool _popping = false;
    engine::Tween _valueTween;
    float _powerValue = 0.0f;
    glm::vec3 _authoredPosition{0.0f};
    glm::vec3 _authoredScale{1.0f};
    bool _listed = false;
};

} // namespace UI
