#pragma once

#include <string>

namespace Brackenfly::Scripts::MyAnalytics {

// The install-attribution service.
class IAttributionSdk
{
public:
    virtual ~IAttributionSdk() = default;
    // `customerUserId` is the salted device hash, never a raw machine id.
    virtual void SetCustomerUserId(const std::string& customerUserId) = 0;
};

} // namespace Brackenfly::Scripts::MyAnalytics
