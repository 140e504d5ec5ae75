#pragma once

#include "engine/core/Event.h"
#include "game/panels/ResourceType.h"

#include <glm/vec3.hpp>

#include <array>

namespace UI {

// The single owner of the saved resource counters, one "IntDataValue <type name>" integer each, created and
// loaded on first use. Every change is announced through the static events.
class ResourceHandler
{
public:
    using ResourceType = Enums::ResourceType;
    static constexpr std::array<ResourceType, 3> ALL_TYPES = {ResourceType::Money, ResourceType::Resource2,
                                                              ResourceType::Resource3};

    // A counter was loaded: its value.
    static engine::StaticEvent<ResourceType, int> OnValueSet;
    // An amount is about to be added (the handler still holds the old value), with the screen point it came from.
    static engine::StaticEvent<ResourceType, int, glm::vec3> OnValueAdded;
    // An amount is about to be subtracted.
    static engine::StaticEvent<ResourceType, int> OnValueSubtracted;
    // The counter has its new value.
    static engine::StaticEvent<ResourceType, int> OnValueChanged;

    // Throws std::out_of_range "ArgumentOutOfRange_BadAddedValue" for a negative amount, changing nothing. A sum
    // past the largest int stays at it.
    static void AddResource(ResourceType type, int addedValue, bool autoSave, glm::vec3 screenPosition = glm::vec3(0));
    // False, changing nothing, when the counter holds less. Throws std::out_of_range
    // "ArgumentOutOfRange_BadSubtractedValue" for a negative amount.
    static bool TrySubtractResource(ResourceType type, int subtractValue, bool autoSave);
    static int GetResourceCount(ResourceType type);
    // value + added, worked out in 64 bits and kept within the int range: a balance stops at the largest int.
    static int SaturatedSum(int value, int added);

    // Writes every counter created so far to the store and commits it.
    static void SaveData();
    // Writes and commits one counter, if it exists.
    static void SaveData(ResourceType type);
    // Reloads every counter from the store (an unsaved change is dropped) and announces each through OnValueSet.
    static void LoadAllData();
    // Subtracts each counter's whole value, with saving.
    static void ResetAllData();

private:
    static void LoadData(ResourceType type);
};

} // namespace UI
