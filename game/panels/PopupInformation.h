#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/panels/PopupView.h"
#include "game/services/PoolMono.h"
#include "game/units/PlayerUnit.h"

#include <memory>

namespace UI {

// Floating texts for the player's power changes and for collected coins, each from a pool of copies of its
// template. The pools grow, so popups that overlap never fail.
class PopupInformation : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<PopupInformation>& f);

    // Builds both pools under this object and listens to power changes and coins.
    void Awake() override;
    void OnDestroy() override;

    void ShowAddPower(Unit::PlayerUnit& unit, float powerCount);
    void ShowAddMoney(engine::Transform& collector, float moneyCount);
    void ReturnAddPowerViewToPool(PopupView& view);
    void ReturnAddMoneyViewToPool(PopupView& view);

    // Null before Awake or without a template.
    Common::PoolMono<PopupView>* AddPowerViewPool() const { return _addPowerViewPool.get(); }
    Common::PoolMono<PopupView>* AddMoneyViewPool() const { return _addMoneyViewPool.get(); }

private:
    std::unique_ptr<Common::PoolMono<PopupView>> MakePool(const engine::Ref<PopupView>& poolTemplate,
                                                          const char* field);
    void ReturnToPool(PopupView& view);
    // Lifts a new popup above those of its pool still rising from the same anchor, so that quick gains stay apart.
    void StackAboveLive(Common::PoolMono<PopupView>& pool, PopupView& fresh, const engine::Transform& anchor) const;

    engine::Ref<PopupView> _addPowerViewTemplate;
    engine::Ref<PopupView> _addMoneyViewTemplate;
    std::unique_ptr<Common::PoolMono<PopupView>> _addPowerViewPool;
    std::unique_ptr<Common::PoolMono<PopupView>> _addMoneyViewPool;
    // World step between popups shown at once from one anchor; at most STACKED_MOST steps high.
    glm::vec3 _stackStep{0.0f};
    static constexpr int STACKED_MOST = 2;
};

} // namespace UI
