#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>

namespace UI {

// A short-lived floating text: a signed amount above an anchor that rises, shrinks and fades, then hands itself
// back through its end action. Gains read "+n" in the add colour, losses "-n" in the remove colour.
class PopupView : public engine::Behaviour
{
public:
    using EndAction = engine::InlineFunction<void(PopupView&)>; // made at every popup: kept off the heap

    static void Reflect(engine::Fields<PopupView>& f);

    // The text for an amount: the "+" of a gain, the amount rounded to the nearest whole number, the suffix.
    static std::string FormatAmount(float count, const std::string& suffix);

    // Records the rest placement of the rising part.
    void Awake() override;

    // Shows `count` at `point` (following it) and calls `endAction` once the text has faded. An amount of exactly
    // 0 shows nothing: the end action runs at once.
    void Init(engine::Transform& point, float count, EndAction endAction);
    // Stops the fade and puts the text back at rest, fully opaque.
    void ResetState();
    void StartHide(EndAction endAction);

    bool IsHiding() const { return _hideSequence.IsActive(); }
    engine::Label* Text() const { return _powerValueText.Get(); }

private:
    engine::Ref<engine::CanvasGroup> _powerCanvasGroup;
    engine::Ref<engine::Label> _powerValueText;
    engine::Ref<engine::RectTransform> _popTransform;
    std::string _addText;
    glm::vec3 _offset{0.0f};
    float _hideTime = 0.5f;
    float _upPosition = 1.0f;
    float _scaleModifier = 0.5f;
    engine::Color _addColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color _removeColor{1.0f, 0.0f, 0.0f, 1.0f};
    glm::vec3 _startPopLocalPosition{0.0f};
    glm::vec3 _startPopScale{1.0f};
    engine::Sequence _hideSequence;
};

} // namespace UI
