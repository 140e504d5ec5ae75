/*
 * Plays one floating amount: it attaches to a point, rises, scales and fades, then hands itself to
 * the caller's end action. Instances are reused, so Init first restores the pose recorded in Awake
 * and full opacity, and only then sets the text and starts the new animation. The end action is
 * where the owner takes the popup back.
 */
#include "game/panels/PopupView.h"

#include "engine/tween/Tweens.h"

#include <cmath>

namespace UI {

void PopupView::Reflect(engine::Fields<PopupView>& f)
{
    f.Field("_powerCanvasGroup", &PopupView::_powerCanvasGroup)
        .Field("_powerValueText", &PopupView::_powerValueText)
        .Field("_popTransform", &PopupView::_popTransform)
        .Field("_addText", &PopupView::_addText)
        .Field("_offset", &PopupView::_offset)
        .Field("_hideTime", &PopupView::_hideTime)
        .Field("_upPosition", &PopupView::_upPosition)
        .Field("_scaleModifier", &PopupView::_scaleModifier)
        .Field("_addColor", &PopupView::_addColor)
        .Field("_removeColor", &PopupView::_removeColor);
}

// Halves round away from zero: 2.5 with the suffix "k" gives "+3k", and -2.5 gives "-3k".
std::string PopupView::FormatAmount(float count, const std::string& suffix)
{
    // A loss carries its own minus sign; one that rounds to nothing reads "0", never "-0".
    const long rounded = std::lround(count);
    // Appended piece by piece: g++ 12 at -O2 warns falsely (-Wrestrict) on a literal plus a string.
    std::string text = count > 0.0f ? "+" : "";
    text += std::to_string(rounded);
    text += suffix;
    return text;
}

void PopupView::Awake()
{
    if (engine::RectTransform* pop = _popTransform.Get()) {
        // Recorded before an animation changes them; ResetState returns to these values on each
        // reuse.
        _startPopLocalPosition = pop->LocalPosition();
        _startPopScale = pop->LocalScale();
    }
}

void PopupView::Init(engine::Transform& point, float count, EndAction endAction)
{
    // Nothing to show, so the end action runs at once, inside this call, and the owner gets the
    // popup back without an animation.
    if (count == 0.0f) {
        if (endAction)
            endAction(*this);
        return;
    }
    ResetState();
    engine::Transform& own = GetTransform();
    own.SetParent(&point, true);
    // Set after the parenting, so the offset is added to the point's own position, wherever the
    // popup was before.
    own.SetPosition(point.Position() + _offset);
    if (engine::Label* text = _powerValueText.Get()) {
        text->SetColor(count > 0.0f ? _addColor : _removeColor);
        text->SetText(FormatAmount(count, _addText));
    }
    StartHide(std::move(endAction));
}

void PopupView::ResetState()
{
    // Must come first: a sequence still running would overwrite the values restored below.
    _hideSequence.Kill();
    if (engine::CanvasGroup* group = _powerCanvasGroup.Get())
        group->SetAlpha(1.0f);
    if (engine::RectTransform* pop = _popTransform.Get()) {
        pop->SetLocalScale(_startPopScale);
        pop->SetLocalPosition(_startPopLocalPosition);
    }
}

void PopupView::StartHide(EndAction endAction)
{
    _hideSequence.Kill();
    // The three parts run together.
    engine::Sequence sequence = engine::Tweens::NewSequence().SetTarget(*this);
    if (engine::RectTransform* pop = _popTransform.Get()) {
        sequence.Insert(0.0f, engine::Tweens::LocalMoveY(*pop, _upPosition, _hideTime));
        // The end scale is relative to the recorded one: a start of 2 with a modifier of 1.5 ends
        // at 3.
        sequence.Insert(0.0f, engine::Tweens::Scale(*pop, _startPopScale * _scaleModifier, _hideTime));
    }
    // InQuart holds the text readable for most of the time: halfway through, the alpha is still 1
    // - 0.5^4, about 0.94.
    if (engine::CanvasGroup* group = _powerCanvasGroup.Get())
        sequence.Insert(0.0f, engine::Tweens::Fade(*group, 0.0f, _hideTime).SetEase(engine::Ease::InQuart));
    // The reference lets the callback skip the end action if the popup is already gone.
    engine::Ref<PopupView> self(this);
    sequence.OnComplete([self, endAction = std::move(endAction)] {
        if (self && endAction)
            endAction(*self);
    });
    // Kept so that the next Init can kill this run.
    _hideSequence = sequence;
}

} // namespace UI
