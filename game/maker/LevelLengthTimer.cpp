/*
 * Measures level length by running a one-second coroutine between the analytics manager's level
 * start and level finish events. The count is static, so it can be read without the component and
 * stays readable after the finish.
 */
#include "game/maker/LevelLengthTimer.h"

#include "engine/core/StaticState.h"
#include "game/maker/MyAnalyticsManager.h"

namespace Brackenfly::Scripts::MyAnalytics {

float LevelLengthTimer::Value = 0.0f;

namespace {
const int valueResetToken = engine::StaticState::Register([] { LevelLengthTimer::Value = 0.0f; });
} // namespace

void LevelLengthTimer::OnEnable()
{
    MyAnalyticsManager::OnLevelStart += engine::Bind(this, &LevelLengthTimer::LevelStarted);
    MyAnalyticsManager::OnLevelFinish += engine::Bind(this, &LevelLengthTimer::LevelFinished);
}

void LevelLengthTimer::OnDisable()
{
    MyAnalyticsManager::OnLevelStart -= engine::Bind(this, &LevelLengthTimer::LevelStarted);
    MyAnalyticsManager::OnLevelFinish -= engine::Bind(this, &LevelLengthTimer::LevelFinished);
}

void LevelLengthTimer::LevelStarted()
{
    // Without this, a second start with no finish between would leave two counters running and
    // Value would rise twice as fast.
    StopAllCoroutines();
    Value = 0.0f;
    StartCoroutine(CountSeconds());
}

void LevelLengthTimer::LevelFinished()
{
    StopAllCoroutines();
}

engine::Routine LevelLengthTimer::CountSeconds()
{
    while (true) {
        co_await engine::WaitForSeconds{1.0};
        // Only full seconds count: a level finished after 2.7 seconds leaves 2.
        Value += 1.0f;
    }
}

} // namespace Brackenfly::Scripts::MyAnalytics
