#pragma once

#include "engine/core/Event.h"

namespace Brackenfly::Scripts::MyAnalytics {

// A level as the maker services see it: it tells when its run starts (the first tap). The level of the game
// flow implements it, so the funnel handler beside it needs nothing from the flow library.
class ILevelStartSource
{
public:
    virtual ~ILevelStartSource() = default;
    virtual engine::Event<>& LevelStartedEvent() = 0;
};

} // namespace Brackenfly::Scripts::MyAnalytics
