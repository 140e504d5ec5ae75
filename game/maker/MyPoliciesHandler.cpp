/*
 * Keeps each acceptance as its own integer preference; the setters do not flush, so a caller that
 * needs the value on disk saves it itself.
 */
#include "game/maker/MyPoliciesHandler.h"

#include "engine/platform/Prefs.h"

namespace Brackenfly::Scripts::PolicesPopUp {

bool MyPoliciesHandler::PrivacyPolicyAccepted()
{
    // Compares with exactly 1, so a stored 2 counts as not accepted.
    return engine::Prefs::GetInt(PrivacyPolicyAcceptedWord) == 1;
}

void MyPoliciesHandler::SetPrivacyPolicyAccepted(bool value)
{
    engine::Prefs::SetInt(PrivacyPolicyAcceptedWord, value ? 1 : 0);
}

bool MyPoliciesHandler::TermsOfServiceAccepted()
{
    return engine::Prefs::GetInt(TermsOfServiceAcceptedWord) == 1;
}

void MyPoliciesHandler::SetTermsOfServiceAccepted(bool value)
{
    engine::Prefs::SetInt(TermsOfServiceAcceptedWord, value ? 1 : 0);
}

} // namespace Brackenfly::Scripts::PolicesPopUp
