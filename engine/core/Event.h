#pragma once

#include "engine/core/BlockPool.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"
#include "engine/core/StaticState.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// One handler of an Event. Handlers bound to the same object and member compare equal; a lambda
// handler is equal only to copies of itself. A handler bound to an Object is skipped once it is destroyed.
template <class... Args> class Delegate
{
public:
    Delegate() = default;

    template <class F>
    requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, Delegate>) Delegate(F function)
        : _function(std::move(function)), _identity(NextIdentity())
    {
    }

    Delegate(void (*function)(Args...)) : _function(function)
    {
        static_assert(sizeof(function) <= sizeof(Key));
        std::memcpy(_key.data(), &function, sizeof(function));
    }

    template <class C, class M> static Delegate Bind(C* target, M method)
    {
        Delegate delegate;
        delegate._function = [target, method](Args... args) { (target->*method)(args...); };
        delegate._target = target;
        static_assert(sizeof(method) <= sizeof(Key));
        std::memcpy(delegate._key.data(), &method, sizeof(method));
        if (Object* object = detail::AsObject(target))
            delegate._liveness = object->LivenessBlock();
        return delegate;
    }

    bool operator==(const Delegate& other) const
    {
        if (_identity || other._identity)
            return _identity == other._identity;
        return _target == other._target && _key == other._key;
    }

    bool IsTargetAlive() const { return !_liveness || _liveness->object; }
    void operator()(Args... args) const { _function(args...); }

private:
    using Key = std::array<unsigned char, 16>;
    static uint64_t NextIdentity()
    {
        static uint64_t next = 0;
        return ++next;
    }

    InlineFunction<void(Args...)> _function;
    const void* _target = nullptr;
    Key _key{};
    uint64_t _identity = 0;
    std::shared_ptr<Liveness> _liveness;
};

// Binds a member function of an object as an event handler: `OnDie += Bind(this, &Level::OnPlayerDie)`.
template <class C, class B, class R, class... Args>
requires std::is_base_of_v<B, C> Delegate<Args...> Bind(C* target, R (B::*method)(Args...))
{
    return Delegate<Args...>::Bind(static_cast<B*>(target), method);
}

// A multicast event. Handlers run in subscription order; raising runs on a snapshot and allocates nothing.
template <class... Args> class Event
{
public:
    using Handler = Delegate<Args...>;

    Event& operator+=(Handler handler)
    {
        auto next = _handlers ? MakeList(*_handlers) : MakeList();
        next->push_back(std::move(handler));
        _handlers = std::move(next);
        return *this;
    }

    // Removes the last occurrence of an equal handler.
    Event& operator-=(const Handler& handler)
    {
        if (!_handlers)
            return *this;
        for (size_t i = _handlers->size(); i-- > 0;) {
            if ((*_handlers)[i] == handler) {
                auto next = MakeList(*_handlers);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _handlers = next->empty() ? nullptr : std::move(next);
                break;
            }
        }
        return *this;
    }

    void Invoke(Args... args) const
    {
        std::shared_ptr<const HandlerList> snapshot = _handlers;
        if (!snapshot)
            return;
        for (const Handler& handler : *snapshot)
            if (handler.IsTargetAlive())
                handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    void Clear() { _handlers.reset(); }
    size_t Count() const { return _handlers ? _handlers->size() : 0; }
    bool Empty() const { return Count() == 0; }

private:
    // Lists from the kept pool: an enemy that meets the player, a fight or a finish subscribes in play without
    // reaching the heap.
    using HandlerList = std::vector<Handler, PoolAllocator<Handler>>;
    template <class... From> static std::shared_ptr<HandlerList> MakeList(const From&... from)
    {
        return std::allocate_shared<HandlerList>(PoolAllocator<HandlerList>(), from...);
    }

    std::shared_ptr<const HandlerList> _handlers;
};

// A class-wide event: cleared by StaticState::ResetAll.
template <class... Args> class StaticEvent : public Event<Args...>
{
public:
    StaticEvent() : _token(StaticState::Register([this] { this->Clear(); })) {}
    ~StaticEvent() { StaticState::Remove(_token); }
    StaticEvent(const StaticEvent&) = delete;
    StaticEvent& operator=(const StaticEvent&) = delete;
    using Event<Args...>::operator+=;
    using Event<Args...>::operator-=;

private:
    int _token;
};

} // namespace engine
