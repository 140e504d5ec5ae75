#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "game/maker/RateUsStarElement.h"
#include "game/widgets/MyButton.h"

#include <vector>

namespace Brackenfly::Scripts::RateUsPopUp {

// The rate-us prompt: five stars and a close button. The first star clicked decides the answer: four or five
// stars rate high, fewer rate not high.
class RateUsPopUp : public engine::Behaviour
{
public:
    // Index of the lowest star that counts as a high rating (the fourth).
    static constexpr int HIGH_RATING_INDEX = 3;

    static void Reflect(engine::Fields<RateUsPopUp>& f)
    {
        f.Field("content", &RateUsPopUp::content)
            .Field("closeButton", &RateUsPopUp::closeButton)
            .Field("starElements", &RateUsPopUp::starElements);
    }

    engine::Event<> OnRatedHigh;
    engine::Event<> OnRatedNotHigh;
    engine::Event<> OnClosed;

    void Awake() override;
    void OnDestroy() override;

    engine::Transform& ContentTransform() const;
    UI::MyButton& CloseButton() const { return *closeButton; }
    const std::vector<engine::Ref<RateUsStarElement>>& Stars() const { return starElements; }

    engine::Ref<engine::GameObject> content;
    engine::Ref<UI::MyButton> closeButton;
    std::vector<engine::Ref<RateUsStarElement>> starElements;

private:
    void CloseButton_OnClick();
    void Star_OnSelected(RateUsStarElement* selected);
    void UnsubscribeFromStars();
};

} // namespace Brackenfly::Scripts::RateUsPopUp
