#include "app/FrameChecks.h"
#include "support/ProgramRun.h"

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
};

// A few levels of the shipped list, played by the bot with every frame checked (the whole list is
// bench_frame_sweep): one with a story character's bubbles and columns of enemies, one whose plea bubble stands
// near the screen's edge, a boss level.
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
        TOBBLE_TEST_ASSETS);
    EXPECT_TRUE(swept.finished) << "the level ends within three minutes";
    EXPECT_GT(swept.frames, 600);
    for (size_t i = 0; i < swept.faults.size() && i < 10; ++i)
        ADD_FAILURE() << swept.faults[i];
    EXPECT_EQ(swept.faults.size(), 0u);
    fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, FrameChecksTest,
                         testing::Values(LevelCase{"FlirtingLevel", 3}, LevelCase{"CompanionLevel", 10},
                                         LevelCase{"BossLevel", 5}),
                         [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

} // namespace
