#pragma once

#include "engine/core/Event.h"

namespace Unit {

// What the player needs of its collector: the event that reports the power of each item it collects.
// The collector component of the collecting mechanics implements it.
class IPowerCollector
{
public:
    virtual ~IPowerCollector() = default;
    // Raised with the value of each power item collected.
    virtual engine::Event<float>& PowerCollectEvent() = 0;
};

} // namespace Unit
