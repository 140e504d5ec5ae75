/*
 * Turns power changes and collected coins into floating texts. An event takes a popup from the
 * matching pool and starts it on the unit or collector; when its animation ends, a callback
 * switches it off and brings it back under this object. Both kinds share the same return path but
 * keep separate pools, so their templates can look different.
 */
#include "game/panels/PopupInformation.h"

#include "engine/core/Log.h"
#include "game/panels/CoinEvents.h"

namespace UI {

void PopupInformation::Reflect(engine::Fields<PopupInformation>& f)
{
    f.Field("_addPowerViewTemplate", &PopupInformation::_addPowerViewTemplate)
        .Field("_addMoneyViewTemplate", &PopupInformation::_addMoneyViewTemplate);
}

void PopupInformation::Awake()
{
    // The pools are built before subscribing, so an event finds them ready.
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
        // A missing template is logged and disables only its own kind of popup, because the Show
        // methods return on a null pool.
        engine::Log::Error("The popups on {} have no {}.", GetGameObject().Path(), field);
        return nullptr;
    }
    // Starts with one copy parented here; the pool grows when popups overlap.
    return std::make_unique<Common::PoolMono<PopupView>>(*view, 1, &GetTransform(), true);
}

void PopupInformation::OnDestroy()
{
    Unit::PlayerUnit::OnChangePower -= engine::Bind(this, &PopupInformation::ShowAddPower);
    CoinEvents::OnCollectItem -= engine::Bind(this, &PopupInformation::ShowAddMoney);
}

void PopupInformation::ShowAddPower(Unit::PlayerUnit& unit, float powerCount)
{
    if (!_addPowerViewPool)
        return;
    // While it plays, the popup hangs on the unit, not on this object, and may finish after this
    // object is gone. The callback therefore tests a reference instead of using a bare this.
    engine::Ref<PopupInformation> self(this);
    _addPowerViewPool->GetFreeElement().Init(unit.GetTransform(), powerCount, [self](PopupView& view) {
        if (self)
            self->ReturnAddPowerViewToPool(view);
        else
            view.GetGameObject().SetActive(false);
    });
}

void PopupInformation::ShowAddMoney(engine::Transform& collector, float moneyCount)
{
    if (!_addMoneyViewPool)
        return;
    engine::Ref<PopupInformation> self(this);
    _addMoneyViewPool->GetFreeElement().Init(collector, moneyCount, [self](PopupView& view) {
        if (self)
            self->ReturnAddMoneyViewToPool(view);
        else
            view.GetGameObject().SetActive(false);
    });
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
    // Undoes the parenting done by PopupView::Init, so an idle popup no longer hangs on the unit
    // or collector.
    view.GetTransform().SetParent(&GetTransform(), true);
}

} // namespace UI
