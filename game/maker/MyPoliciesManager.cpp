/*
 * Decides at Start whether the player has to be asked. Paths that count as accepted store both
 * keys and close; otherwise a pop-up is created, and its accept callback leads through
 * PoliciesAccepted to Close. MyBuildSettings must have run Awake before this Start, or the switch
 * still reads off.
 */
#include "game/maker/MyPoliciesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/platform/Prefs.h"
#include "game/maker/MyBuildSettings.h"
#include "game/maker/MyPoliciesHandler.h"

namespace Brackenfly::Scripts::PolicesPopUp {

bool MyPoliciesManager::IsPoliciesAccepted()
{
    return MyPoliciesHandler::PrivacyPolicyAccepted() && MyPoliciesHandler::TermsOfServiceAccepted();
}

void MyPoliciesManager::Start()
{
    if (!android) {
        StoreAccepted();
        Close();
        return;
    }
    if (!Settings::MyBuildSettings::Policies()) {
        // Bypasses Close, so OnPoliciesAccepted is not raised and the stored keys stay as they
        // were.
        engine::Object::Destroy(GetGameObject());
        return;
    }
    if (IsPoliciesAccepted()) {
        StoreAccepted();
        Close();
        return;
    }
    MyPoliciesPopUp& popUp = engine::Instantiate(*policiesPopUpTemplate, &GetTransform());
    _currentPopUp.Reset(&popUp);
    // Captures a Ref rather than a bare this, so accepting does nothing once the manager is gone.
    popUp.Init(privacyPolicyURL, termsOfServictyURL, [self = engine::Ref<MyPoliciesManager>(this)] {
        if (self)
            self->PoliciesAccepted();
    });
}

void MyPoliciesManager::StoreAccepted()
{
    MyPoliciesHandler::SetPrivacyPolicyAccepted(true);
    MyPoliciesHandler::SetTermsOfServiceAccepted(true);
}

void MyPoliciesManager::PoliciesAccepted()
{
    StoreAccepted();
    // Flushed at once: an acceptance lost to a crash would ask the player again.
    engine::Prefs::Save();
    Close();
}

void MyPoliciesManager::Close()
{
    // Listeners are told before either object is destroyed; on the paths that showed no pop-up,
    // only the manager is left to remove.
    OnPoliciesAccepted.Invoke();
    if (MyPoliciesPopUp* popUp = _currentPopUp.Get())
        engine::Object::Destroy(popUp->GetGameObject());
    engine::Object::Destroy(GetGameObject());
}

} // namespace Brackenfly::Scripts::PolicesPopUp
