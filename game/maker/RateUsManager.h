#pragma once

#include "engine/core/Reflection.h"
#include "game/maker/RateUsPopUp.h"
#include "game/services/Singleton.h"

#include <string>

namespace Brackenfly::Scripts::RateUsPopUp {

// Counts won levels and shows the rate-us prompt every numberOfSessionsToShow of them, until the player rates
// the game high. Removes itself when the build has the prompt switched off.
class RateUsManager : public Common::Singleton<RateUsManager>
{
public:
    static constexpr float POPUP_SCALE_DURATION = 0.25f;

    static void Reflect(engine::Fields<RateUsManager>& f)
    {
        f.Field("numberOfSessionsToShow", &RateUsManager::numberOfSessionsToShow)
            .Field("rateUsPopUpTemplate", &RateUsManager::rateUsPopUpTemplate)
            .Field("storePageUrl", &RateUsManager::storePageUrl);
    }

    // One won level; does nothing when no manager exists.
    static void IncreaseNumberOfSessions();
    static bool NeverShowPopup();

    void Start() override;
    // Opens this application's store page.
    void OpenUrl();
    RateUsPopUp* CurrentPopUp() const { return currentPopUp.Get(); }

    int numberOfSessionsToShow = 3;
    engine::Ref<RateUsPopUp> rateUsPopUpTemplate;
    // The store's app-details address; the application identifier is appended.
    std::string storePageUrl = "https://play.google.com/store/apps/details?id=";

private:
    void Display();
    void CurrentPopUp_OnClosed();
    void CurrentPopUp_OnRatedHigh();
    void CurrentPopUp_OnRatedNotHigh();
    void GameIsRated();
    void HidePopUp();

    engine::Ref<RateUsPopUp> currentPopUp;
};

} // namespace Brackenfly::Scripts::RateUsPopUp
