#include "support/CarefulPath.h"
#include "support/FlowTestScene.h"

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "game/content/BossFinisher.h"
#include "game/content/TapBar.h"
#include "game/flow/Level.h"
#include "game/units/BossUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"

#include <fmt/format.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace flow_test;

namespace {

// The boss level played headless along its careful path: it collects and fights its way to the boss's power, and
// the tapping contest decides.
class BossLevelRunTest : public FlowTest
{
protected:
    BossLevelRunTest()
    {
        const std::vector<engine::GameObject*> roots =
            Build(R"([{"name": "BossLevel", "prefab": "levels/BossLevel.json"}])");
        level = roots[0]->GetComponent<Infrastructure::Level>();
        player = level->Player();
        boss = roots[0]->GetComponentInChildren<Unit::BossUnit>();
        tapBar = roots[0]->GetComponentInChildren<Gameplay::TapBar>();
        completed = std::make_unique<EventTimes>(level->OnLevelCompleted);
        losing = std::make_unique<EventTimes>(level->OnLevelLosing);
        context.Frame();
        level->StartGameProcess();
        // The careful player changes lanes through the level: no one lane held from the start reaches the boss strong
        // enough.
        testing_support::CarefulPathDrags::Start("BossLevel");
    }

    // Plays until the contest starts, then taps every `tapEvery` frames (0: never) until the level ends.
    void Play(int tapEvery)
    {
        // The cap of 3600 frames ends a run that brings no result, so the tests fail on their
        // counts instead of hanging.
        for (int frame = 0; frame < 60 * 60 && completed->Count() + losing->Count() == 0; ++frame) {
            if (tapEvery > 0 && tapBar->IsStartTapping() && frame % tapEvery == 0) {
                engine::Input::QueuePointer(engine::PointerPhase::Down, {540, 900});
                engine::Input::QueuePointer(engine::PointerPhase::Up, {540, 900});
            }
            // The negative start value means "not taken yet": the first frame of tapping sets the
            // power and later ones leave it alone.
            if (tapBar->IsStartTapping() && powerAtContest < 0.0f)
                powerAtContest = player->PowerHandler()->CurrentPowerValue();
            context.Frame();
        }
    }

    std::vector<double> TimeScales() const
    {
        std::vector<double> values;
        for (const nlohmann::json& line : context.TraceOf("timescale"))
            values.push_back(line["value"].get<double>());
        return values;
    }

    Infrastructure::Level* level = nullptr;
    Unit::PlayerUnit* player = nullptr;
    Unit::BossUnit* boss = nullptr;
    Gameplay::TapBar* tapBar = nullptr;
    std::unique_ptr<EventTimes> completed;
    std::unique_ptr<EventTimes> losing;
    float powerAtContest = -1.0f;
};

TEST_F(BossLevelRunTest, TappingWinsTheContestAndTheFlightRunsFastThenNormal)
{
    Play(4);
    EXPECT_GE(powerAtContest, boss->PowerHandler()->CurrentPowerValue()) << "the track brings the boss's power";
    ASSERT_EQ(completed->Count(), 1u);
    EXPECT_EQ(losing->Count(), 0u);
    EXPECT_FALSE(boss->IsAlive());
    ASSERT_EQ(TimeScales().size(), 2u);
    EXPECT_FLOAT_EQ(float(TimeScales()[0]), 1.6f);
    EXPECT_EQ(TimeScales()[1], 1.0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    // The funnel beside the level reports the boss's death once.
    const auto& log = context.LogLines();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.ends_with("Analytics - Funnel: Boss Die"); }),
              1);
    ExpectNoErrors();
}

TEST_F(BossLevelRunTest, WithoutTapsTheBossKnocksThePlayerOutAndTheLevelIsLost)
{
    Play(0);
    EXPECT_GT(powerAtContest, 0.0f) << "the contest started";
    ASSERT_EQ(losing->Count(), 1u);
    EXPECT_EQ(completed->Count(), 0u);
    EXPECT_FALSE(player->IsAlive());
    EXPECT_TRUE(boss->IsAlive());
    EXPECT_TRUE(TimeScales().empty()) << "the time scale never left 1";
    ExpectNoErrors();
}

} // namespace
