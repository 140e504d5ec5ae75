#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "game/panels/ResourceData.h"
#include "game/panels/ResourceType.h"
#include "game/panels/ResourceViewElement.h"

#include <glm/vec3.hpp>

#include <utility>
#include <vector>

namespace UI {

// The money counter: one element per displayed resource. A gain flies in as up to _maxSpawnCount coin icons
// that pop up around the spawn point, fly into the element's icon and each add its share as it lands.
class ResourceView : public engine::Behaviour
{
public:
    static constexpr float COIN_POP_DURATION = 0.2f;
    static constexpr float COIN_FLY_DURATION = 0.6f;
    static constexpr float COIN_SHRINK_DURATION = 0.2f;
    static constexpr float COIN_MIN_DELAY = 0.1f;
    static constexpr float COIN_MAX_DELAY = 0.25f;

    static void Reflect(engine::Fields<ResourceView>& f);

    // The amounts the coins of one gain carry: ceil(value / minAddedValueAtOneTime) coins, at most maxSpawnCount,
    // of value / count each (rounded down), the last one taking the rest so the shares add up to the value.
    static std::vector<int> FlightShares(int value, int minAddedValueAtOneTime, int maxSpawnCount);
    static void FlightShares(int value, int minAddedValueAtOneTime, int maxSpawnCount, std::vector<int>& shares);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void AddResourceCount(Enums::ResourceType type, int value, glm::vec3 screenPosition);
    void SubtractResource(Enums::ResourceType type, int value);
    void SetResourceCount(Enums::ResourceType type, int value);
    // The element for a displayed type, made on first use; false when this view does not show the type.
    bool TryGetElement(Enums::ResourceType type, ResourceViewElement*& element);
    ResourceData* GetResourceData(Enums::ResourceType type) const;
    void ClearResourceViewElements(bool immediate);
    // Spare coin icons waiting for a flight.
    size_t SpareFlyResourceCount() const { return _flyResources.size(); }

private:
    engine::Routine FlyRoutine(engine::Ref<ResourceViewElement> element, int value, glm::vec3 screenPosition);
    void BuildFlight(ResourceViewElement& element, int value, glm::vec3 screenPosition);
    engine::Image& GetFlyResource(const ResourceData& resourceData);
    void SpawnResource();

    engine::Ref<engine::Transform> _resourceViewElementParent;
    engine::Ref<engine::Transform> _resourceParent;
    engine::Ref<ResourceViewElement> _resourceViewElementTemplate;
    bool _resourceFly = false;
    bool _autoHide = false;
    int _maxSpawnCount = 15;
    int _minAddedValueAtOneTime = 10;
    float _randomRadius = 100.0f;
    engine::Ref<engine::Image> _resourceViewTemplate;
    std::vector<engine::Ref<ResourceData>> _showResourceData;
    std::vector<std::pair<engine::Ref<ResourceData>, engine::Ref<ResourceViewElement>>> _resourceViewElements;
    // Used as a stack: the last one back is the first one out.
    std::vector<engine::Ref<engine::Image>> _flyResources;
    engine::Sequence _flySequence;
    std::vector<int> _shares; // of the flight being built, kept
};

} // namespace UI
