#pragma once

#include "engine/core/StaticState.h"

#include <vector>

namespace Common {

template <class T> class GlobalEvents;

// The registry of global event channels; a channel, once registered, stays for the rest of the run.
class GlobalEventsMaitenance
{
public:
    GlobalEventsMaitenance() = delete;

    // Appends the channel unless it is already listed.
    static void RegisterNewEventSystem(GlobalEvents<void>& eventSystem);
    static const std::vector<GlobalEvents<void>*>& GlobalEventsList() { return globalEvents; }

private:
    static inline std::vector<GlobalEvents<void>*> globalEvents;
    // Tests start with an empty registry, as a new run does.
    static inline const int _resetToken = engine::StaticState::Register([] { globalEvents.clear(); });
};

} // namespace Common
