#pragma once

#include <string>

namespace Brackenfly::Scripts::MyAds {

// Where the advertising manager reports each request it receives. An adapter that can show advertisements
// plugs into the manager's hooks instead; this only records what was asked.
class IAdsSdk
{
public:
    virtual ~IAdsSdk() = default;
    virtual void InterstitialRequested(const std::string& placement, bool shown) = 0;
    virtual void RewardedRequested(const std::string& placement, bool shown) = 0;
};

} // namespace Brackenfly::Scripts::MyAds
