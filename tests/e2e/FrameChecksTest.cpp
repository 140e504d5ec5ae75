#include "app/FrameChecks.h"
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct LevelCase
{
    const char* name;
    int index;
    // 0: the whole level.
    int64_t frames;
};

// A few stretches of the shipped list, played by the bot with every frame checked (every whole level is
// bench_frame_sweep): the openings of a story level, of one whose plea bubble pops near
// the screen's edge and of a boss level with columns of enemies.
class FrameChecksTest : public testing::TestWithParam<LevelCase>
{};

TEST_P(FrameChecksTest, NoBubbleLeavesTheScreenNoLabelsOverlapAndNoBodyStaysInASaw)
{
    const fs::path scratch = testing_support::FreshTestFolder(std::string("frame-checks-") + GetParam().name);
    const float reach = app::FightReach();
    const app::SweptLevel swept = app::SweepLevel(
        GetParam().index, scratch,
        [reach](std::vector<std::string>& faults) {
            app::InterfaceFaults(reach, faults);
            app::ObstacleFaults(faults);
        },
        TOBBLE_TEST_ASSETS, GetParam().frames > 0 ? GetParam().frames : 60 * 180);
    if (GetParam().frames > 0)
        EXPECT_EQ(swept.frames, GetParam().frames);
    else
        EXPECT_TRUE(swept.finished) << "the level ends within three minutes";
    for (size_t i = 0; i < swept.faults.size() && i < 10; ++i)
        ADD_FAILURE() << swept.faults[i];
    EXPECT_EQ(swept.faults.size(), 0u);
    fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, FrameChecksTest,
                         testing::Values(LevelCase{"FlirtingLevel", 3, 600}, LevelCase{"CompanionLevel", 10, 600},
                                         LevelCase{"BossLevel", 5, 600}),
                         [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

} // namespace
