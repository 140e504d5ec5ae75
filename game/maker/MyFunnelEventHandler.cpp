/*
 * Turns game events into funnel steps: Awake subscribes to the level, the collector, the boss and
 * the listed enemies, and the handlers pass fixed step names to MyAnalyticsManager. Stored
 * integers guard the two first-time steps, while deaths are sent each time. OnDestroy undoes the
 * subscriptions, because the collector and boss events are static and do not go away with this
 * object.
 */
#include "game/maker/MyFunnelEventHandler.h"

#include "engine/platform/Prefs.h"
#include "game/content/Collector.h"
#include "game/maker/MyAnalyticsManager.h"
#include "game/units/BossUnit.h"

namespace Brackenfly::Scripts::MyAnalytics {

void MyFunnelEventHandler::Awake()
{
    // Held as a Component and cast back in LevelSource; with no level source on the object it
    // stays null and no first tap is watched.
    _level.Reset(dynamic_cast<engine::Component*>(GetComponent<ILevelStartSource>()));
    if (ILevelStartSource* level = LevelSource())
        level->LevelStartedEvent() += engine::Bind(this, &MyFunnelEventHandler::SendFirstTapEvent);
    CollectMechanics::Collector::OnItemCollectEvent += engine::Bind(this, &MyFunnelEventHandler::SendFirstCollectEvent);
    Unit::BossUnit::OnBossDieEvent += engine::Bind(this, &MyFunnelEventHandler::SendBossDieEvent);
    for (const engine::Ref<Unit::BaseUnit>& enemy : _enemies)
        if (enemy)
            enemy->OnDieEvent += engine::Bind(this, &MyFunnelEventHandler::SendEnemyDieEvent);
}

void MyFunnelEventHandler::OnDestroy()
{
    UnsubscribeFromLevel();
    CollectMechanics::Collector::OnItemCollectEvent -= engine::Bind(this, &MyFunnelEventHandler::SendFirstCollectEvent);
    Unit::BossUnit::OnBossDieEvent -= engine::Bind(this, &MyFunnelEventHandler::SendBossDieEvent);
    for (const engine::Ref<Unit::BaseUnit>& enemy : _enemies)
        if (enemy)
            enemy->OnDieEvent -= engine::Bind(this, &MyFunnelEventHandler::SendEnemyDieEvent);
}

void MyFunnelEventHandler::SendFirstTapEvent()
{
    if (engine::Prefs::GetInt(FIRST_LAUNCH_KEY) == 0) {
        // Stored before sending: the first run turns 0 into 1 and reports, and later runs read 1
        // and only unsubscribe.
        engine::Prefs::SetInt(FIRST_LAUNCH_KEY, 1);
        MyAnalyticsManager::FunnelEvent(FirstTapEventMassage);
    }
    UnsubscribeFromLevel();
}

void MyFunnelEventHandler::SendFirstCollectEvent()
{
    if (engine::Prefs::GetInt(FIRST_COLLECT_KEY) == 0) {
        engine::Prefs::SetInt(FIRST_COLLECT_KEY, 1);
        MyAnalyticsManager::FunnelEvent(FirstCollectEventMassage);
    }
    // Outside the check, so a handler stops listening after its first item even when the step was
    // reported in an earlier run.
    CollectMechanics::Collector::OnItemCollectEvent -= engine::Bind(this, &MyFunnelEventHandler::SendFirstCollectEvent);
}

void MyFunnelEventHandler::SendEnemyDieEvent()
{
    MyAnalyticsManager::FunnelEvent(EnemyDieEventMassage);
}

void MyFunnelEventHandler::SendBossDieEvent()
{
    MyAnalyticsManager::FunnelEvent(BossDieEventMassage);
}

void MyFunnelEventHandler::SendFunnelEvent(const std::string& stepName)
{
    MyAnalyticsManager::FunnelEvent(stepName);
}

ILevelStartSource* MyFunnelEventHandler::LevelSource() const
{
    return dynamic_cast<ILevelStartSource*>(_level.Get());
}

void MyFunnelEventHandler::UnsubscribeFromLevel()
{
    // The level may be gone already when its whole hierarchy is destroyed.
    if (ILevelStartSource* level = LevelSource())
        level->LevelStartedEvent() -= engine::Bind(this, &MyFunnelEventHandler::SendFirstTapEvent);
    // With the reference empty, a second call, such as OnDestroy after the first tap, finds no
    // level to unsubscribe from.
    _level.Reset();
}

} // namespace Brackenfly::Scripts::MyAnalytics
