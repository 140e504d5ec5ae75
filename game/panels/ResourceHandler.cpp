/*
 * Keeps the resource balances in memory, loads them from the saved values on first use and tells
 * listeners of changes through static events. Adding and subtracting go the same way: reject a
 * negative amount, fetch the counter, announce the amount, write the new value, announce the
 * balance, then save if asked. Reloading instead writes the stored values into the counters and
 * announces them through OnValueSet alone.
 */
#include "game/panels/ResourceHandler.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/platform/Prefs.h"
#include "game/services/IntDataValueSavable.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>

namespace Enums {

std::string ResourceTypeName(ResourceType type)
{
    for (const auto& [name, value] : engine::EnumNames<ResourceType>::names)
        if (value == type)
            return name;
    // A value missing from the table gets its number as its name, 7 giving "7".
    return std::to_string(static_cast<int>(type));
}

} // namespace Enums

namespace UI {

engine::StaticEvent<Enums::ResourceType, int> ResourceHandler::OnValueSet;
engine::StaticEvent<Enums::ResourceType, int, glm::vec3> ResourceHandler::OnValueAdded;
engine::StaticEvent<Enums::ResourceType, int> ResourceHandler::OnValueSubtracted;
engine::StaticEvent<Enums::ResourceType, int> ResourceHandler::OnValueChanged;

namespace {

using Counter = Infrastructure::IntDataValueSavable;

// The counters of this run; a new run (and every test) starts with none.
std::map<Enums::ResourceType, std::unique_ptr<Counter>>& Resources()
{
    static std::map<Enums::ResourceType, std::unique_ptr<Counter>> resources;
    // A static initialiser runs once, so the clearing is registered on the first call only.
    // Counters sit behind pointers, so a reference from Ensure holds until that clearing.
    static const int resetToken = engine::StaticState::Register([] { resources.clear(); });
    (void)resetToken;
    return resources;
}

// A stored balance below zero (an older build's overflow, or an edited store) counts as nothing.
std::unique_ptr<Counter> LoadCounter(Enums::ResourceType type)
{
    auto counter = std::make_unique<Counter>(Enums::ResourceTypeName(type));
    counter->Load();
    if (const int stored = counter->Value(); stored < 0) {
        engine::Log::Warning("Resources: the stored {} balance {} is below zero and counts as 0",
                             Enums::ResourceTypeName(type), stored);
        counter->SetValue(0);
    }
    return counter;
}

Counter& Ensure(Enums::ResourceType type)
{
    std::unique_ptr<Counter>& counter = Resources()[type];
    if (!counter)
        counter = LoadCounter(type);
    return *counter;
}

} // namespace

void ResourceHandler::AddResource(ResourceType type, int addedValue, bool autoSave, glm::vec3 screenPosition)
{
    if (addedValue < 0)
        throw std::out_of_range("ArgumentOutOfRange_BadAddedValue");
    Counter& counter = Ensure(type);
    OnValueAdded.Invoke(type, addedValue, screenPosition);
    counter.SetValue(SaturatedSum(counter.Value(), addedValue));
    OnValueChanged.Invoke(type, counter.Value());
    if (autoSave)
        SaveData(type);
}

bool ResourceHandler::TrySubtractResource(ResourceType type, int subtractValue, bool autoSave)
{
    if (subtractValue < 0)
        throw std::out_of_range("ArgumentOutOfRange_BadSubtractedValue");
    Counter& counter = Ensure(type);
    const int current = counter.Value();
    // Spending the exact balance is allowed: 50 from 50 leaves 0, while 51 is refused before any
    // event.
    if (subtractValue > current)
        return false;
    OnValueSubtracted.Invoke(type, subtractValue);
    counter.SetValue(current - subtractValue);
    OnValueChanged.Invoke(type, counter.Value());
    if (autoSave)
        SaveData(type);
    return true;
}

int ResourceHandler::GetResourceCount(ResourceType type)
{
    return Ensure(type).Value();
}

int ResourceHandler::SaturatedSum(int value, int added)
{
    // The largest int, 2147483647, plus 1 is 2147483648 here and clamps back to 2147483647; in
    // plain int the sum would overflow, which is undefined.
    const std::int64_t sum = static_cast<std::int64_t>(value) + added;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void ResourceHandler::SaveData()
{
    for (auto& [type, counter] : Resources())
        counter->Save();
    engine::Prefs::Save();
}

void ResourceHandler::SaveData(ResourceType type)
{
    // Looked up with find, not Ensure, so saving does not create a counter.
    auto found = Resources().find(type);
    if (found == Resources().end())
        return;
    found->second->Save();
    // Committed at once: a money gain must survive a crash mid-level.
    engine::Prefs::Save();
}

void ResourceHandler::LoadAllData()
{
    // A new type must also be listed in ALL_TYPES, or neither loading nor resetting reaches it.
    for (ResourceType type : ALL_TYPES)
        LoadData(type);
}

void ResourceHandler::ResetAllData()
{
    // Goes through the normal subtraction, so listeners hear it; a counter already at 0 still
    // announces an amount of 0.
    for (ResourceType type : ALL_TYPES)
        TrySubtractResource(type, GetResourceCount(type), true);
}

void ResourceHandler::LoadData(ResourceType type)
{
    std::unique_ptr<Counter> fresh = LoadCounter(type);
    std::unique_ptr<Counter>& entry = Resources()[type];
    // An existing counter takes the value instead of being replaced: AddResource and
    // TrySubtractResource hold a reference across their events, and a handler that reloads must
    // not leave it dangling.
    if (!entry)
        entry = std::move(fresh);
    else
        entry->SetValue(fresh->Value());
    OnValueSet.Invoke(type, entry->Value());
}

} // namespace UI
