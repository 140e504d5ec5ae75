#pragma once

#include "engine/core/Event.h"
#include "engine/core/StaticState.h"
#include "game/services/GlobalEventsMaitenance.h"

namespace Common {

// A process-wide event channel per event data type: `GlobalEvents<LevelWon>::Happened += handler;`,
// `GlobalEvents<LevelWon>::Call(data);`. GlobalEvents<> is the common base of every channel.
template <class T = void> class GlobalEvents;

template <> class GlobalEvents<void>
{
public:
    virtual ~GlobalEvents() = default;
};

template <class T> class GlobalEvents : public GlobalEvents<void>
{
public:
    // Subscription to the channel of T; the first subscriber of an empty channel registers it.
    struct HappenedEvent
    {
        HappenedEvent& operator+=(engine::Delegate<T> handler);
        HappenedEvent& operator-=(const engine::Delegate<T>& handler);
    };
    static inline HappenedEvent Happened;

    // The channel of T, made on first use and kept for the rest of the run.
    static GlobalEvents& EventSystemInstance();
    // Raises the channel of T; nothing happens without subscribers.
    static void Call(T eventData) { EventSystemInstance().SafeCall(std::move(eventData)); }

private:
    void SafeCall(T eventData);

    engine::Event<T> m_eventBackingDelegate;
};

template <class T> GlobalEvents<T>& GlobalEvents<T>::EventSystemInstance()
{
    static GlobalEvents s_eventSystemInstance;
    // Tests start with no subscribers; the channel itself lives on.
    static const int resetToken =
        engine::StaticState::Register([] { s_eventSystemInstance.m_eventBackingDelegate.Clear(); });
    (void)resetToken;
    return s_eventSystemInstance;
}

template <class T> void GlobalEvents<T>::SafeCall(T eventData)
{
    if (m_eventBackingDelegate.Empty())
        return;
    m_eventBackingDelegate.Invoke(std::move(eventData));
}

template <class T>
typename GlobalEvents<T>::HappenedEvent& GlobalEvents<T>::HappenedEvent::operator+=(engine::Delegate<T> handler)
{
    GlobalEvents& channel = EventSystemInstance();
    if (channel.m_eventBackingDelegate.Empty())
        GlobalEventsMaitenance::RegisterNewEventSystem(channel);
    channel.m_eventBackingDelegate += std::move(handler);
    return *this;
}

template <class T>
typename GlobalEvents<T>::HappenedEvent& GlobalEvents<T>::HappenedEvent::operator-=(const engine::Delegate<T>& handler)
{
    EventSystemInstance().m_eventBackingDelegate -= handler;
    return *this;
}

} // namespace Common
