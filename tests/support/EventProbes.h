#pragma once

#include "engine/core/Event.h"
#include "engine/core/Time.h"

#include <memory>
#include <vector>

namespace testing_support {

// Counts raises of an event; the count outlives the event's owner, so a test may read it after teardown.
struct EventCounter
{
    explicit EventCounter(engine::Event<>& event) : count(std::make_shared<int>(0))
    {
        auto shared = count;
        event += [shared] { ++*shared; };
    }
    int Value() const { return *count; }
    std::shared_ptr<int> count;
};

// The game times at which an event was raised.
struct EventTimes
{
    explicit EventTimes(engine::Event<>& event) : times(std::make_shared<std::vector<double>>())
    {
        auto shared = times;
        event += [shared] { shared->push_back(engine::Time::CurrentTime()); };
    }
    size_t Count() const { return times->size(); }
    double First() const { return times->empty() ? -1.0 : times->front(); }
    std::shared_ptr<std::vector<double>> times;
};

} // namespace testing_support
