#pragma once

namespace Brackenfly::Scripts::PolicesPopUp {

// The two stored acceptance keys (integers: 1 accepted, 0 not). They are always written together.
class MyPoliciesHandler
{
public:
    MyPoliciesHandler() = delete;

    static constexpr const char* PrivacyPolicyAcceptedWord = "PrivacyPolicyAccepted";
    static constexpr const char* TermsOfServiceAcceptedWord = "TermOfServiceAccepted";

    static bool PrivacyPolicyAccepted();
    static void SetPrivacyPolicyAccepted(bool value);
    static bool TermsOfServiceAccepted();
    static void SetTermsOfServiceAccepted(bool value);
};

} // namespace Brackenfly::Scripts::PolicesPopUp
