/*
 * Connects three buttons to the notice's actions: two open the addresses handed over in Init, and
 * accept only raises Accepted, leaving the closing to the subscriber. Init must come before the
 * links are used, since both addresses start empty. OnDestroy removes the bindings that Awake
 * made.
 */
#include "game/maker/MyPoliciesPopUp.h"
#include "game/widgets/KeyboardFocus.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"

namespace Brackenfly::Scripts::PolicesPopUp {

void MyPoliciesPopUp::Awake()
{
    // All three buttons must be assigned before this runs, as they are dereferenced without a
    // test.
    _acceptButton->OnClick += engine::Bind(this, &MyPoliciesPopUp::_acceptButton_OnClick);
    UI::AddFocusScope(GetGameObject(), _acceptButton.Get());
    _privacyPolicyButton->OnClick += engine::Bind(this, &MyPoliciesPopUp::_privacyPolicyButton_OnClick);
    _termsOfUseButton->OnClick += engine::Bind(this, &MyPoliciesPopUp::_termsOfUseButton_OnClick);
}

void MyPoliciesPopUp::OnDestroy()
{
    if (_acceptButton)
        _acceptButton->OnClick -= engine::Bind(this, &MyPoliciesPopUp::_acceptButton_OnClick);
    if (_privacyPolicyButton)
        _privacyPolicyButton->OnClick -= engine::Bind(this, &MyPoliciesPopUp::_privacyPolicyButton_OnClick);
    if (_termsOfUseButton)
        _termsOfUseButton->OnClick -= engine::Bind(this, &MyPoliciesPopUp::_termsOfUseButton_OnClick);
}

void MyPoliciesPopUp::Init(const std::string& privacyPolicyURL, const std::string& termsOfServiceURL,
                           std::function<void()> accepted)
{
    _privacyPolicyURL = privacyPolicyURL;
    _termsOfServiceURL = termsOfServiceURL;
    // Calling an empty std::function throws std::bad_function_call, so an empty one is not
    // subscribed. Callbacks are added, not replaced: a second Init keeps the first one too.
    if (accepted)
        Accepted += engine::Delegate<>(std::move(accepted));
    _content->SetActive(true);
}

void MyPoliciesPopUp::_acceptButton_OnClick()
{
    Accepted.Invoke();
}

void MyPoliciesPopUp::_privacyPolicyButton_OnClick()
{
    engine::Application::OpenURL(_privacyPolicyURL);
}

void MyPoliciesPopUp::_termsOfUseButton_OnClick()
{
    engine::Application::OpenURL(_termsOfServiceURL);
}

} // namespace Brackenfly::Scripts::PolicesPopUp
