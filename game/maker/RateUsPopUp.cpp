/*
 * Turns the first star click into a high or not-high event and the close button into OnClosed;
 * hiding the prompt is left to the subscriber. Stars are subscribed in Awake and released at the
 * first selection, so a prompt gives one rating at most. OnDestroy releases them again for a
 * prompt that was never rated.
 */
#include "game/maker/RateUsPopUp.h"
#include "game/widgets/KeyboardFocus.h"

#include "engine/core/GameObject.h"

namespace Brackenfly::Scripts::RateUsPopUp {

void RateUsPopUp::Awake()
{
    closeButton->OnClick += engine::Bind(this, &RateUsPopUp::CloseButton_OnClick);
    UI::AddFocusScope(GetGameObject(), closeButton.Get());
    for (const engine::Ref<RateUsStarElement>& star : starElements)
        star->OnSelected += engine::Bind(this, &RateUsPopUp::Star_OnSelected);
}

void RateUsPopUp::OnDestroy()
{
    if (closeButton)
        closeButton->OnClick -= engine::Bind(this, &RateUsPopUp::CloseButton_OnClick);
    UnsubscribeFromStars();
}

engine::Transform& RateUsPopUp::ContentTransform() const
{
    return content->GetTransform();
}

void RateUsPopUp::CloseButton_OnClick()
{
    OnClosed.Invoke();
}

void RateUsPopUp::Star_OnSelected(RateUsStarElement* selected)
{
    UnsubscribeFromStars();
    for (const engine::Ref<RateUsStarElement>& star : starElements)
        if (star)
            star->Enable(false);
    // Lights stars in list order up to the selected one. The third star gives index 2, below 3, so
    // not high; the fourth gives 3, so high. A star missing from the list leaves -1, which counts
    // as not high.
    int selectedIndex = -1;
    for (size_t i = 0; i < starElements.size(); ++i) {
        if (starElements[i])
            starElements[i]->Enable(true);
        if (starElements[i].Get() == selected) {
            selectedIndex = static_cast<int>(i);
            break;
        }
    }
    if (selectedIndex >= HIGH_RATING_INDEX)
        OnRatedHigh.Invoke();
    else
        OnRatedNotHigh.Invoke();
}

void RateUsPopUp::UnsubscribeFromStars()
{
    for (const engine::Ref<RateUsStarElement>& star : starElements)
        if (star)
            star->OnSelected -= engine::Bind(this, &RateUsPopUp::Star_OnSelected);
}

} // namespace Brackenfly::Scripts::RateUsPopUp
