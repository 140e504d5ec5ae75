#pragma once

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "game/maker/MyPoliciesPopUp.h"
#include "game/services/Singleton.h"

#include <string>

namespace Brackenfly::Scripts::PolicesPopUp {

// Shows the policies notice on the first start and records its acceptance; afterwards it removes itself at
// once. Sits on an object of its own: closing destroys that object.
class MyPoliciesManager : public Common::Singleton<MyPoliciesManager>
{
public:
    static void Reflect(engine::Fields<MyPoliciesManager>& f)
    {
        f.Field("policiesPopUpTemplate", &MyPoliciesManager::policiesPopUpTemplate)
            .Field("iOS", &MyPoliciesManager::iOS)
            .Field("android", &MyPoliciesManager::android)
            .Field("privacyPolicyURL", &MyPoliciesManager::privacyPolicyURL)
            .Field("termsOfServictyURL", &MyPoliciesManager::termsOfServictyURL);
    }

    // Raised when the manager closes after acceptance.
    engine::Event<> OnPoliciesAccepted;

    // Both stored keys are exactly 1.
    static bool IsPoliciesAccepted();

    void Start() override;
    MyPoliciesPopUp* CurrentPopUp() const { return _currentPopUp.Get(); }

    engine::Ref<MyPoliciesPopUp> policiesPopUpTemplate;
    bool iOS = true;
    // Off: the policies count as accepted without asking.
    bool android = true;
    std::string privacyPolicyURL = "https://brackenfly.example.com/privacy-policy.html";
    std::string termsOfServictyURL = "https://brackenfly.example.com/terms-of-use.html";

private:
    void StoreAccepted();
    void PoliciesAccepted();
    void Close();

    engine::Ref<MyPoliciesPopUp> _currentPopUp;
};

} // namespace Brackenfly::Scripts::PolicesPopUp
