/*
 * Turns power changes and coin pickups, both heard through static events, into floating texts.
 * Each handler takes a view from its own pool, starts it on the anchor with an end action, and
 * then lifts it above the popups already there. The end action switches the view off and brings it
 * back under this object.
 */
#include "game/panels/PopupInformation.h"

#include "engine/core/Log.h"
#include "game/panels/CoinEvents.h"

#include <algorithm>

namespace UI {

void PopupInformation::Reflect(engine::Fields<PopupInformation>& f)
{
    f.Field("_addPowerViewTemplate", &PopupInformation::_addPowerViewTemplate)
        .Field("_addMoneyViewTemplate", &PopupInformation::_addMoneyViewTemplate)
        .Field("_stackStep", &PopupInformation::_stackStep);
}

void PopupInformation::Awake()
{
    _addPowerViewPool = MakePool(_addPowerViewTemplate, "_addPowerViewTemplate");
    _addMoneyViewPool = MakePool(_addMoneyViewTemplate, "_addMoneyViewTemplate");
    Unit::PlayerUnit::OnChangePower += engine::Bind(this, &PopupInformation::ShowAddPower);
    CoinEvents::OnCollectItem += engine::Bind(this, &PopupInformation::ShowAddMoney);
}

std::unique_ptr<Common::PoolMono<PopupView>> PopupInformation::MakePool(const engine::Ref<PopupView>& poolTemplate,
                                                                        const char* field)
{
    PopupView* view = poolTemplate.Get();
    if (!view) {
        engine::Log::Error("The popups on {} have no {}.", GetGameObject().Path(), field);
        // A null pool turns off only its own kind of popup: the matching handler returns early and
        // the other keeps working.
        return nullptr;
    }
    return std::make_unique<Common::PoolMono<PopupView>>(*view, 1, &GetTransform(), true);
}

void PopupInformation::OnDestroy()
{
    // The events are static and outlive this object, so both bindings made in Awake have to be
    // removed here.
    Unit::PlayerUnit::OnChangePower -= engine::Bind(this, &PopupInformation::ShowAddPower);
    CoinEvents::OnCollectItem -= engine::Bind(this, &PopupInformation::ShowAddMoney);
}

void PopupInformation::ShowAddPower(Unit::PlayerUnit& unit, float powerCount)
{
    if (!_addPowerViewPool)
        return;
    // The popup hangs from the anchor while it shows and can outlast this object. The reference
    // then reads as null, and the end action only switches the view off instead of calling into a
    // destroyed owner.
    engine::Ref<PopupInformation> self(this);
    PopupView& fresh = _addPowerViewPool->GetFreeElement();
    fresh.Init(unit.GetTransform(), powerCount, [self](PopupView& view) {
        if (self)
            self->ReturnAddPowerViewToPool(view);
        else
            view.GetGameObject().SetActive(false);
    });
    // Runs after Init because it relies on the parent and active state that Init leaves on the
    // view.
    StackAboveLive(*_addPowerViewPool, fresh, unit.GetTransform());
}

void PopupInformation::ShowAddMoney(engine::Transform& collector, float moneyCount)
{
    if (!_addMoneyViewPool)
        return;
    engine::Ref<PopupInformation> self(this);
    PopupView& fresh = _addMoneyViewPool->GetFreeElement();
    fresh.Init(collector, moneyCount, [self](PopupView& view) {
        if (self)
            self->ReturnAddMoneyViewToPool(view);
        else
            view.GetGameObject().SetActive(false);
    });
    StackAboveLive(*_addMoneyViewPool, fresh, collector);
}

void PopupInformation::StackAboveLive(Common::PoolMono<PopupView>& pool, PopupView& fresh,
                                      const engine::Transform& anchor) const
{
    // A popup of no amount went straight back to the pool.
    if (!fresh.GetGameObject().ActiveSelf() || fresh.GetTransform().Parent() != &anchor)
        return;
    // Counts only active views under the same anchor, so idle pool members and popups over other
    // anchors do not add height.
    int live = 0;
    for (PopupView* view : pool.GetAllElements())
        if (view != &fresh && view->GetGameObject().ActiveSelf() && view->GetTransform().Parent() == &anchor)
            ++live;
    if (live == 0)
        return;
    engine::Transform& own = fresh.GetTransform();
    // With a step of 0.5 upwards, one live popup lifts the new one by 0.5, and five lift it by
    // min(5, 2) * 0.5 = 1.0.
    own.SetPosition(own.Position() + _stackStep * static_cast<float>(std::min(live, STACKED_MOST)));
}

void PopupInformation::ReturnAddPowerViewToPool(PopupView& view)
{
    ReturnToPool(view);
}

void PopupInformation::ReturnAddMoneyViewToPool(PopupView& view)
{
    ReturnToPool(view);
}

void PopupInformation::ReturnToPool(PopupView& view)
{
    view.GetGameObject().SetActive(false);
    // Leaving the anchor frees the view from the anchor's lifetime and ties it to this object
    // again.
    view.GetTransform().SetParent(&GetTransform(), true);
}

} // namespace UI
