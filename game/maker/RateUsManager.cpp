/*
 * Counts sessions in stored preferences and, once the count reaches the threshold, resets it and
 * asks for a prompt. The prompt answers through events: closing or a low rating just hides it,
 * while a high one also sets the never-show key, flushes the preferences and opens the store page.
 * currentPopUp links these steps: it is set while a prompt is up and cleared as soon as hiding
 * begins.
 */
#include "game/maker/RateUsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/maker/MyBuildSettings.h"
#include "game/maker/RateUsHandler.h"

#include <cctype>

namespace Brackenfly::Scripts::RateUsPopUp {

namespace {
// The identifier goes into a query string: anything but unreserved characters is percent-encoded.
std::string QueryEscaped(const std::string& text)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '~') {
            escaped += static_cast<char>(c);
            continue;
        }
        escaped += '%';
        // High four bits first, then the low four: a space, 0x20, becomes %20 and a slash, 0x2F,
        // becomes %2F.
        escaped += HEX[c >> 4];
        escaped += HEX[c & 15];
    }
    return escaped;
}
} // namespace

void RateUsManager::IncreaseNumberOfSessions()
{
    RateUsManager* manager = Instance();
    if (!manager)
        return;
    RateUsHandler::SetNumberOfSessions(RateUsHandler::NumberOfSessions() + 1);
    // With a threshold of 3, the first two calls store 1 and 2 and return; the third stores 3 and
    // goes on.
    if (RateUsHandler::NumberOfSessions() < manager->numberOfSessionsToShow)
        return;
    // Reset whether or not Display shows anything, so a declined prompt waits for another full
    // round.
    RateUsHandler::SetNumberOfSessions(0);
    manager->Display();
}

bool RateUsManager::NeverShowPopup()
{
    return RateUsHandler::NeverShowPopup();
}

void RateUsManager::Start()
{
    if (!Settings::MyBuildSettings::RateUs())
        engine::Object::Destroy(GetGameObject());
}

void RateUsManager::OpenUrl()
{
    engine::Application::OpenURL(storePageUrl + QueryEscaped(engine::Application::Identifier()));
}

void RateUsManager::Display()
{
    // One prompt at a time: a count reached while one is still up does not stack a second.
    if (RateUsHandler::NeverShowPopup() || currentPopUp)
        return;
    RateUsPopUp& popUp = engine::Instantiate(*rateUsPopUpTemplate, &GetTransform());
    currentPopUp.Reset(&popUp);
    engine::Transform& content = popUp.ContentTransform();
    // Starts at zero so that the tween visibly grows the panel to full size.
    content.SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::Scale(content, 1.0f, POPUP_SCALE_DURATION);
    popUp.OnClosed += engine::Bind(this, &RateUsManager::CurrentPopUp_OnClosed);
    popUp.OnRatedHigh += engine::Bind(this, &RateUsManager::CurrentPopUp_OnRatedHigh);
    popUp.OnRatedNotHigh += engine::Bind(this, &RateUsManager::CurrentPopUp_OnRatedNotHigh);
}

void RateUsManager::CurrentPopUp_OnClosed()
{
    HidePopUp();
}

void RateUsManager::CurrentPopUp_OnRatedNotHigh()
{
    HidePopUp();
}

void RateUsManager::CurrentPopUp_OnRatedHigh()
{
    GameIsRated();
    OpenUrl();
}

void RateUsManager::GameIsRated()
{
    RateUsHandler::SetNeverShowPopup(true);
    // Committed before the store page takes the player away: the game may be closed there.
    engine::Prefs::Save();
    HidePopUp();
}

void RateUsManager::HidePopUp()
{
    RateUsPopUp* popUp = currentPopUp.Get();
    if (!popUp)
        return;
    // Cleared before the shrink tween ends, so a second answer during it returns early above, and
    // Display is free to create a new prompt meanwhile.
    currentPopUp.Reset();
    engine::Tweens::Scale(popUp->ContentTransform(), 0.0f, POPUP_SCALE_DURATION)
        .OnComplete([target = engine::Ref<engine::GameObject>(popUp->GetGameObject())] {
            // The object may have been destroyed during the tween, so the reference is tested
            // again here.
            if (target)
                engine::Object::Destroy(target.Get());
        });
}

} // namespace Brackenfly::Scripts::RateUsPopUp
