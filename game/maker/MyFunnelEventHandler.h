#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/maker/ILevelStartSource.h"
#include "game/units/BaseUnit.h"

#include <string>
#include <vector>

namespace Brackenfly::Scripts::MyAnalytics {

// Sits on a level's root beside the level and reports the funnel steps of that level: the first tap ever, the
// first collected item ever, and every death of the watched enemies.
class MyFunnelEventHandler : public engine::Behaviour
{
public:
    static constexpr const char* FirstTapEventMassage = "First Tap To Move";
    static constexpr const char* FirstCollectEventMassage = "First Item Collected";
    static constexpr const char* EnemyDieEventMassage = "Enemy Die";
    static constexpr const char* BossDieEventMassage = "Boss Die";
    // Integer 1 once the step has been reported in this installation.
    static constexpr const char* FIRST_LAUNCH_KEY = "isFirstLaunch";
    static constexpr const char* FIRST_COLLECT_KEY = "isFirstCollect";

    static void Reflect(engine::Fields<MyFunnelEventHandler>& f)
    {
        f.Field("_enemies", &MyFunnelEventHandler::_enemies);
    }

    void Awake() override;
    void OnDestroy() override;

    void SendFirstTapEvent();
    void SendFirstCollectEvent();
    void SendEnemyDieEvent();
    void SendBossDieEvent();
    void SendFunnelEvent(const std::string& stepName);

    const std::vector<engine::Ref<Unit::BaseUnit>>& Enemies() const { return _enemies; }

private:
    ILevelStartSource* LevelSource() const;
    void UnsubscribeFromLevel();

    std::vector<engine::Ref<Unit::BaseUnit>> _enemies;
    // The level on the same object (it implements ILevelStartSource); null once unsubscribed.
    engine::Ref<engine::Component> _level;
};

} // namespace Brackenfly::Scripts::MyAnalytics
