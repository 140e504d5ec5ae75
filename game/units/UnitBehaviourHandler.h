#pragma once

#include "game/units/BaseBehavior.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace Behavior {

// A unit's behaviour machine: one instance per behaviour kind (keyed by its type) and exactly one current
// behaviour, which receives the unit's per-frame and per-physics-step calls. Subclasses add the kinds their
// units need after the base kinds.
class UnitBehaviourHandler
{
public:
    explicit UnitBehaviourHandler(Unit::BaseUnitData& baseUnitData) : BaseUnitData(baseUnitData) {}
    virtual ~UnitBehaviourHandler() = default;
    UnitBehaviourHandler(const UnitBehaviourHandler&) = delete;
    UnitBehaviourHandler& operator=(const UnitBehaviourHandler&) = delete;

    // Builds idle, moving and win, then enters idle (before any subclass kind exists).
    virtual void InitBehaviors();

    // The instance registered for kind T; a kind never registered is a programming error.
    template <class T> T& GetBehavior() const
    {
        auto found = BehaviorMap.find(typeid(T));
        if (found == BehaviorMap.end())
            throw std::logic_error(std::string("No behaviour of kind ") + typeid(T).name() + " is registered.");
        return static_cast<T&>(*found->second);
    }
    template <class T> void SetBehavior() { SetBehavior(GetBehavior<T>()); }
    // Exits the current behaviour and enters `behavior`, also when it is the current one.
    void SetBehavior(BaseBehavior& behavior);

    void SetBehaviorByDefault();
    void SetIdleBehavior();
    void SetMovingBehavior();
    void SetWinBehavior();

    void TickBehavior();
    void PhysicsTickBehavior();

    BaseBehavior* CurrentBehavior() const { return _currentBehavior; }
    template <class T> bool IsCurrent() const
    {
        auto found = BehaviorMap.find(typeid(T));
        return found != BehaviorMap.end() && found->second.get() == _currentBehavior;
    }

protected:
    // Adds or replaces the instance of kind T; a replaced current behaviour hands its place to the new one.
    template <class T, class... Args> void Register(Args&&... args)
    {
        std::unique_ptr<BaseBehavior>& slot = BehaviorMap[typeid(T)];
        const bool wasCurrent = slot && slot.get() == _currentBehavior;
        slot = std::make_unique<T>(std::forward<Args>(args)...);
        if (wasCurrent)
            _currentBehavior = slot.get();
    }

    Unit::BaseUnitData& BaseUnitData;
    std::unordered_map<std::type_index, std::unique_ptr<BaseBehavior>> BehaviorMap;

private:
    BaseBehavior* _currentBehavior = nullptr;
};

} // namespace Behavior
