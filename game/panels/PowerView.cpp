/*
 * Shows a unit's power as an "Lv." text and keeps such labels apart on screen. Start or a power
 * change begins a routine that waits, pops the icon and counts the text from the displayed value
 * to the power read at that moment; the unit's win or death fades the label out. Separately, one
 * handler shared by the labels runs when the cameras are placed, resets the labels to their
 * authored places and then moves or shrinks the visible ones. Awake lists a label and OnDestroy
 * must unlist it, since the shared list holds plain pointers.
 */
#include "game/panels/PowerView.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/widgets/CanvasGroupExtension.h"
#include "game/widgets/ScreenRects.h"

#include <algorithm>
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

// lround takes halves away from zero: 12.4 reads "Lv.12" and 12.5 reads "Lv.13".
std::string PowerView::FormatPower(float value)
{
    return "Lv." + std::to_string(std::lround(value));
}

namespace {

// Every label alive, in the order they woke; the layout walks it instead of the scene.
std::vector<PowerView*>& Labels()
{
    static std::vector<PowerView*> labels;
    return labels;
}

// The layout is one handler for all labels, there while any label is.
void LayOutOnce()
{
    PowerView::LayOutShownLabels();
}

} // namespace

void PowerView::Awake()
{
    // Taken before the label joins the list, because the layout writes both values back on every
    // run.
    _authoredPosition = GetTransform().LocalPosition();
    _authoredScale = GetTransform().LocalScale();
    // Once for all labels; taken again each time, as the handler list is emptied between runs.
    engine::Renderer::OnCamerasPlaced -= LayOutOnce;
    engine::Renderer::OnCamerasPlaced += LayOutOnce;
    Labels().push_back(this);
    _listed = true;
    // Without a unit the label stays in the layout but hears no events, and with _power unset its
    // count does not start.
    Unit::BaseUnit* unit = _unit.Get();
    if (!unit) {
        engine::Log::Error("The power view on {} has no unit.", GetGameObject().Path());
        return;
    }
    FindPower();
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
    // The flag keeps a label that never woke away from the list; the last one out also removes the
    // shared handler.
    if (_listed) {
        std::erase(Labels(), this);
        if (Labels().empty())
            engine::Renderer::OnCamerasPlaced -= LayOutOnce;
    }
    // The tween's callbacks hold this, so it must not outlive the label.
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
    // Changes are not merged, each starts its own wait. Two changes 0.1 s apart restart the count
    // at 0.4 s and 0.5 s, and the first restart already aims at the power after both.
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
    // Stopped first so that two counts do not write the value together. The new one goes on from
    // what is shown: interrupted at 18 on the way to 25, it runs from 18 to the new power without
    // a jump.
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
    // The scale read next is the one the pop settles back to; read in the middle of another pop, a
    // swollen size would become permanent. With the default ratios a scale of 1 goes to 1.4, then
    // 0.9, then 1, in 0.4 s altogether.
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
    Extensions::CanvasGroupExtension::Set(*group, 0.0f, false, false);
}

} // namespace UI

namespace UI {

void PowerView::LayOutShownLabels()
{
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return;
    struct Shown
    {
        engine::RectTransform* rect;
        float depth;
        size_t order; // ties keep the list's order without stable_sort's heap buffer
    };
    static std::vector<Shown> shown;
    static std::vector<engine::Rect> placed;
    shown.clear();
    placed.clear();
    for (PowerView* view : Labels()) {
        auto* rect = dynamic_cast<engine::RectTransform*>(&view->GetTransform());
        if (!rect)
            continue;
        // Hidden labels are reset too. Without this, the last run's shrink and lift would pile up
        // on this one's.
        rect->SetLocalPosition(view->_authoredPosition);
        rect->SetLocalScale(view->_authoredScale);
        const auto* canvas = view->GetComponent<engine::Canvas>();
        const engine::CanvasGroup* group = view->_powerCanvasGroup.Get();
        if (!view->GetGameObject().ActiveInHierarchy() || !canvas || !canvas->IsVisible() ||
            (group && group->Alpha() <= 0.01f))
            continue;
        const float depth = camera->WorldToScreenPoint(rect->Position()).z;
        if (depth > camera->NearClipPlane())
            shown.push_back({rect, depth, shown.size()});
    }
    // Nearest first, so a label only gives way to those settled before it. The tie-break keeps
    // labels of equal depth from trading places between frames.
    std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
        return a.depth < b.depth || (a.depth == b.depth && a.order < b.order);
    });
    const glm::vec3 up = camera->GetTransform().Up();
    // On a screen 1000 pixels high this is 70, so a label projected 140 high is halved.
    const float tallest = MAX_SCREEN_SHARE * static_cast<float>(engine::Screen::Height());
    for (const Shown& label : shown) {
        std::optional<engine::Rect> rect = UI::ProjectedRect(*label.rect, *camera);
        if (rect && rect->Height() > tallest) {
            label.rect->SetLocalScale(label.rect->LocalScale() * (tallest / rect->Height()));
            rect = UI::ProjectedRect(*label.rect, *camera);
        }
        // A label over a giant's head, or far up the track, would sit under the coin counter and the progress
        // bar: it comes down below them.
        const float ceiling = (1.0f - TOP_BAR_SHARE) * static_cast<float>(engine::Screen::Height());
        // On that same screen the ceiling is 870: a top edge at 900 is 30 too high, and at 60
        // pixels per unit the label comes down 0.5 units.
        if (rect && rect->max.y > ceiling) {
            const glm::vec3 position = label.rect->Position();
            const float pixelsPerUnit =
                camera->WorldToScreenPoint(position + up).y - camera->WorldToScreenPoint(position).y;
            if (pixelsPerUnit > 0.0f) {
                label.rect->SetPosition(position - up * ((rect->max.y - ceiling) / pixelsPerUnit));
                rect = UI::ProjectedRect(*label.rect, *camera);
            }
        }
        // Raising a label clear of one rectangle can push it into another, so it is tested again,
        // up to 8 times; after that it stays where it is.
        for (int pass = 0; rect && pass < 8; ++pass) {
            const float gap = rect->Height() * LABEL_GAP;
            engine::Rect padded = *rect;
            padded.min.y -= gap;
            float lift = 0.0f;
            // The largest lift wins. A label from 100 to 140 has a gap of 6; over one that ends at
            // 130 it must rise 130 + 6 - 100 = 36 pixels.
            for (const engine::Rect& other : placed)
                if (UI::Overlap(padded, other))
                    lift = std::max(lift, other.max.y + gap - rect->min.y);
            if (lift <= 0.0f)
                break;
            const glm::vec3 position = label.rect->Position();
            // Pixels covered by one world unit along the camera's up at this label, which turns
            // the lift into a world distance; at zero or less the move is given up.
            const float pixelsPerUnit =
                camera->WorldToScreenPoint(position + up).y - camera->WorldToScreenPoint(position).y;
            if (pixelsPerUnit <= 0.0f)
                break;
            label.rect->SetPosition(position + up * (lift / pixelsPerUnit));
            rect = UI::ProjectedRect(*label.rect, *camera);
        }
        if (rect)
            placed.push_back(*rect);
    }
}

} // namespace UI
