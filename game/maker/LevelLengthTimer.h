#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Brackenfly::Scripts::MyAnalytics {

// Counts the running level's length in whole game seconds, from the level start report to the win or failure
// report.
class LevelLengthTimer : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<LevelLengthTimer>&) {}

    // Seconds of the running (or last finished) level.
    static float Value;

    void OnEnable() override;
    void OnDisable() override;

private:
    void LevelStarted();
    void LevelFinished();
    engine::Routine CountSeconds();
};

} // namespace Brackenfly::Scripts::MyAnalytics
