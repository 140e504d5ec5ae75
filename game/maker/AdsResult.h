#pragma once

#include <cstdint>

namespace Brackenfly::Scripts::MyAds {

// How an advertisement ended, as an adapter reports it.
enum class AdsResult : int32_t
{
    None = 0,
    Success = 1,
    NotAvailable = 2,
    Start = 3,
    Fail = 4,
    Watched = 5,
    Canceled = 6,
    Clicked = 7
};

} // namespace Brackenfly::Scripts::MyAds
