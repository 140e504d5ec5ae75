#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "game/widgets/MyButton.h"

#include <functional>
#include <string>

namespace Brackenfly::Scripts::PolicesPopUp {

// The first-start notice: links to the privacy policy and the terms of use, and accept. Only accept closes it.
class MyPoliciesPopUp : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<MyPoliciesPopUp>& f)
    {
        f.Field("_content", &MyPoliciesPopUp::_content)
            .Field("_acceptButton", &MyPoliciesPopUp::_acceptButton)
            .Field("_privacyPolicyButton", &MyPoliciesPopUp::_privacyPolicyButton)
            .Field("_termsOfUseButton", &MyPoliciesPopUp::_termsOfUseButton);
    }

    // The player pressed accept.
    engine::Event<> Accepted;

    void Awake() override;
    void OnDestroy() override;
    // Keeps the addresses, adds `accepted` to Accepted and shows the panel.
    void Init(const std::string& privacyPolicyURL, const std::string& termsOfServiceURL,
              std::function<void()> accepted);

    UI::MyButton& AcceptButton() const { return *_acceptButton; }
    UI::MyButton& PrivacyPolicyButton() const { return *_privacyPolicyButton; }
    UI::MyButton& TermsOfUseButton() const { return *_termsOfUseButton; }

private:
    void _acceptButton_OnClick();
    void _privacyPolicyButton_OnClick();
    void _termsOfUseButton_OnClick();

    engine::Ref<engine::GameObject> _content;
    engine::Ref<UI::MyButton> _acceptButton;
    engine::Ref<UI::MyButton> _privacyPolicyButton;
    engine::Ref<UI::MyButton> _termsOfUseButton;
    std::string _privacyPolicyURL;
    std::string _termsOfServiceURL;
};

} // namespace Brackenfly::Scripts::PolicesPopUp
