/*
 * Shows resource balances as on-screen elements and can turn a gain into flying coin icons. It
 * follows the static events of ResourceHandler: a set or a subtraction goes straight to the type's
 * element, while a gain waits one frame and is then added whole or split into shares, one per
 * coin, that reach the element as the coins land. The displayed number therefore lags behind the
 * handler's balance during a flight. Coins come from a stack of spares and go back when their
 * whole flight has ended, so overlapping flights use different coins.
 */
#include "game/panels/ResourceView.h"

#include "engine/core/BlockPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "game/panels/ResourceHandler.h"
#include "game/services/WowExtensions.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace UI {

void ResourceView::Reflect(engine::Fields<ResourceView>& f)
{
    f.Field("_resourceViewElementParent", &ResourceView::_resourceViewElementParent)
        .Field("_resourceParent", &ResourceView::_resourceParent)
        .Field("_resourceViewElementTemplate", &ResourceView::_resourceViewElementTemplate)
        .Field("_resourceFly", &ResourceView::_resourceFly)
        .Field("_autoHide", &ResourceView::_autoHide)
        .Field("_maxSpawnCount", &ResourceView::_maxSpawnCount)
        .Field("_minAddedValueAtOneTime", &ResourceView::_minAddedValueAtOneTime)
        .Field("_randomRadius", &ResourceView::_randomRadius)
        .Field("_resourceViewTemplate", &ResourceView::_resourceViewTemplate)
        .Field("_showResourceData", &ResourceView::_showResourceData);
}

std::vector<int> ResourceView::FlightShares(int value, int minAddedValueAtOneTime, int maxSpawnCount)
{
    std::vector<int> shares;
    FlightShares(value, minAddedValueAtOneTime, maxSpawnCount, shares);
    return shares;
}

void ResourceView::FlightShares(int value, int minAddedValueAtOneTime, int maxSpawnCount, std::vector<int>& shares)
{
    shares.clear();
    // At least 1, which keeps the division below from dividing by zero.
    const int perCoin = std::max(1, minAddedValueAtOneTime);
    // A cap below one still flies one coin: the number must end at the balance.
    const int count =
        std::min(static_cast<int>(std::ceil(static_cast<double>(value) / perCoin)), std::max(1, maxSpawnCount));
    // A value of zero or less needs no coin and leaves the list empty.
    if (count <= 0)
        return;
    // For 47 at 10 per coin: 5 coins of 9, the last taking 47 - 36 = 11. For 1000 with a cap of
    // 15: 66 each, the last taking 1000 - 924 = 76.
    const int share = value / count;
    shares.assign(static_cast<size_t>(count), share);
    shares.back() = value - share * (count - 1);
}

void ResourceView::Awake()
{
    // Placeholders laid out in the scene go at the end of this frame.
    if (engine::Transform* parent = _resourceViewElementParent.Get())
        Extensions::WowExtensions::DestroyChildren(*parent, false);
    _resourceViewElements.clear();
}

void ResourceView::OnEnable()
{
    // The events are static and can outlive this view, so OnDisable must remove these same three.
    // OnValueChanged is left out: the added and subtracted amounts already carry the display
    // along.
    ResourceHandler::OnValueAdded += engine::Bind(this, &ResourceView::AddResourceCount);
    ResourceHandler::OnValueSet += engine::Bind(this, &ResourceView::SetResourceCount);
    ResourceHandler::OnValueSubtracted += engine::Bind(this, &ResourceView::SubtractResource);
}

void ResourceView::OnDisable()
{
    ResourceHandler::OnValueAdded -= engine::Bind(this, &ResourceView::AddResourceCount);
    ResourceHandler::OnValueSet -= engine::Bind(this, &ResourceView::SetResourceCount);
    ResourceHandler::OnValueSubtracted -= engine::Bind(this, &ResourceView::SubtractResource);
}

void ResourceView::Start()
{
    // Elements get their loaded numbers through OnValueSet, so the handlers from OnEnable must be
    // in place by now.
    ResourceHandler::LoadAllData();
}

void ResourceView::AddResourceCount(Enums::ResourceType type, int value, glm::vec3 screenPosition)
{
    ResourceViewElement* element = nullptr;
    // A type this view does not show is passed over. The element travels as a Ref because the
    // routine outlasts this call and the element may be gone by then.
    if (TryGetElement(type, element))
        StartCoroutine(FlyRoutine(engine::Ref<ResourceViewElement>(element), value, screenPosition));
}

void ResourceView::SubtractResource(Enums::ResourceType type, int value)
{
    ResourceViewElement* element = nullptr;
    if (TryGetElement(type, element))
        element->SubtractResource(value);
}

void ResourceView::SetResourceCount(Enums::ResourceType type, int value)
{
    ResourceViewElement* element = nullptr;
    if (TryGetElement(type, element))
        element->SetResourceCount(value);
}

bool ResourceView::TryGetElement(Enums::ResourceType type, ResourceViewElement*& element)
{
    element = nullptr;
    ResourceData* data = GetResourceData(type);
    if (!data)
        return false;
    // An entry whose element was destroyed does not match, and a fresh copy is made below.
    for (auto& [key, existing] : _resourceViewElements)
        if (key.Get() == data && existing) {
            element = existing.Get();
            return true;
        }
    engine::GameObject& copy =
        engine::Instantiate(_resourceViewElementTemplate->GetGameObject(), _resourceViewElementParent.Get());
    copy.SetName(Enums::ResourceTypeName(type) + " View Element");
    element = copy.GetComponent<ResourceViewElement>();
    element->Init(*data, _autoHide);
    _resourceViewElements.emplace_back(data, element);
    return true;
}

ResourceData* ResourceView::GetResourceData(Enums::ResourceType type) const
{
    // The first match wins if two entries share a type; empty entries are skipped.
    for (const engine::Ref<ResourceData>& data : _showResourceData)
        if (data && data->Type() == type)
            return data.Get();
    return nullptr;
}

void ResourceView::ClearResourceViewElements(bool immediate)
{
    for (auto& [data, element] : _resourceViewElements) {
        if (!element)
            continue;
        if (immediate)
            engine::Object::DestroyImmediate(&element->GetGameObject());
        else
            engine::Object::Destroy(&element->GetGameObject());
    }
    // Emptied so that the next TryGetElement builds new elements, even while the old ones wait for
    // a deferred destruction.
    _resourceViewElements.clear();
}

engine::Routine ResourceView::FlyRoutine(engine::Ref<ResourceViewElement> element, int value, glm::vec3 screenPosition)
{
    // Switched on first, as it may be inactive; the icon's position is read only after the wait.
    element->GetGameObject().SetActive(true);
    co_await engine::NextFrame{};
    if (!element)
        co_return;
    if (!_resourceFly) {
        element->AddResource(value);
        co_return;
    }
    BuildFlight(*element, value, screenPosition);
}

void ResourceView::BuildFlight(ResourceViewElement& element, int value, glm::vec3 screenPosition)
{
    // Free for the next flight once this method returns, because each callback copies its own
    // share.
    std::vector<int>& shares = _shares;
    FlightShares(value, _minAddedValueAtOneTime, _maxSpawnCount, shares);
    engine::Sequence flight = engine::Tweens::NewSequence();
    // From the kept pool, as the flight's callbacks are: a coin's flight does not reach the heap.
    using Coins = std::vector<engine::Ref<engine::Image>, engine::PoolAllocator<engine::Ref<engine::Image>>>;
    auto coins = std::allocate_shared<Coins>(engine::PoolAllocator<Coins>());
    // Relies on the element's type still being in _showResourceData.
    const ResourceData& data = *GetResourceData(element.Type());
    const glm::vec3 destination = element.ResourceIconPosition();
    engine::Ref<ResourceViewElement> target(&element);
    for (size_t i = 0; i < shares.size(); ++i) {
        engine::Image& coin = GetFlyResource(data);
        engine::Transform& coinTransform = coin.GetTransform();
        engine::Tweens::Kill(coinTransform);
        coins->emplace_back(&coin);
        coinTransform.SetLocalScale(glm::vec3(0.0f));
        const glm::vec2 offset = engine::Random::InsideUnitCircle() * _randomRadius;
        // Zero is the default of AddResource and stands for no given point: the coin then starts
        // around its parent's origin, otherwise around the point, within _randomRadius.
        if (screenPosition == glm::vec3(0.0f))
            coinTransform.SetLocalPosition(glm::vec3(offset, 0.0f));
        else
            coinTransform.SetPosition(screenPosition + glm::vec3(offset, 0.0f));
        coin.GetGameObject().SetActive(true);
        const float delay = i == 0 ? 0.0f : engine::Random::Range(COIN_MIN_DELAY, COIN_MAX_DELAY);
        const int share = shares[i];
        engine::Ref<engine::Image> coinRef(&coin);
        engine::Ref<engine::Transform> parent = _resourceParent;
        _flySequence = engine::Tweens::NewSequence();
        // Join runs the move beside the pop, not after it: with a delay of 0.2 s the coin pops
        // until 0.4 s and lands at 0.8 s, when its share is added.
        _flySequence.AppendInterval(delay)
            .Append(engine::Tweens::Scale(coinTransform, 1.0f, COIN_POP_DURATION).SetEase(engine::Ease::OutCirc))
            .Join(engine::Tweens::Move(coinTransform, destination, COIN_FLY_DURATION).SetEase(engine::Ease::InBack))
            .OnComplete([coinRef, target, parent, share] {
                if (coinRef)
                    engine::Tweens::Scale(coinRef->GetTransform(), 0.0f, COIN_SHRINK_DURATION)
                        .SetEase(engine::Ease::InCirc)
                        .OnComplete([coinRef, parent] {
                            if (!coinRef)
                                return;
                            coinRef->GetGameObject().SetActive(false);
                            coinRef->GetTransform().SetParent(parent.Get(), true);
                        });
                // Checked apart from the coin: the share counts even if the icon is gone, or the
                // number would end short of the balance.
                if (target)
                    target->AddResource(share);
            });
        // Inserted at time 0, the coins run side by side and the flight ends with the last
        // landing, at the latest after 0.25 + 0.6 = 0.85 s.
        flight.Insert(0.0f, _flySequence);
    }
    engine::Ref<ResourceView> self(this);
    // The shared list lives as long as this callback. The view is held as a Ref since it may be
    // destroyed mid-flight; the coins are then switched off but not kept.
    flight.OnComplete([self, coins] {
        for (const engine::Ref<engine::Image>& coin : *coins) {
            if (!coin)
                continue;
            // A coin still shrinking vanishes now.
            engine::Tweens::Kill(coin->GetTransform());
            coin->GetGameObject().SetActive(false);
            coin->GetTransform().SetLocalPosition(glm::vec3(0.0f));
            if (self)
                self->_flyResources.push_back(coin);
        }
    });
}

engine::Image& ResourceView::GetFlyResource(const ResourceData& resourceData)
{
    // Destroyed icons are dropped from the top; those deeper down go when they surface. A new one
    // is spawned only when no spare is left, so the stock grows to what simultaneous flights need.
    while (!_flyResources.empty() && !_flyResources.back())
        _flyResources.pop_back();
    if (_flyResources.empty())
        SpawnResource();
    engine::Image& coin = *_flyResources.back();
    _flyResources.pop_back();
    coin.SetSprite(resourceData.ResourceIcon());
    return coin;
}

void ResourceView::SpawnResource()
{
    engine::GameObject& copy = engine::Instantiate(_resourceViewTemplate->GetGameObject(), _resourceParent.Get());
    copy.SetActive(false);
    copy.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    // Put on the stack rather than returned, as GetFlyResource takes its coin from there.
    _flyResources.emplace_back(copy.GetComponent<engine::Image>());
}

} // namespace UI
