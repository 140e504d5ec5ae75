/*
 * Checks haptic playback through what one Play call leaves behind: an observer callback, a
 * "haptic" trace entry and a log line. Known presets must produce all three, in playing order,
 * while unknown names reach neither the observer nor the trace and are logged as a warning. The
 * observer is static state, so the last test builds a second context to show that it does not
 * carry over.
 */
#include "support/SceneTestContext.h"

#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

TEST(HapticsTest, EveryPresetPlaysOnceWithALogLineAndATrace)
{
    testing_support::SceneTestContext context;
    std::vector<std::string> played;
    Haptics::SetObserverForTests([&](const std::string& preset) { played.push_back(preset); });
    const std::vector<std::string> presets = {"LightImpact", "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact",
                                              "Selection",   "Failure",      "Success",     "Warning"};
    EXPECT_EQ(Haptics::Presets(), presets);
    for (const std::string& preset : presets)
        Haptics::Play(preset);
    EXPECT_EQ(played, presets);
    const std::vector<nlohmann::json> traced = context.TraceOf("haptic");
    ASSERT_EQ(traced.size(), presets.size());
    for (size_t i = 0; i < presets.size(); ++i) {
        EXPECT_EQ(traced[i]["preset"], presets[i]);
        EXPECT_TRUE(context.LogContains("info: Haptic: " + presets[i]));
    }
}

TEST(HapticsTest, AnUnknownPresetPlaysNothing)
{
    testing_support::SceneTestContext context;
    int plays = 0;
    Haptics::SetObserverForTests([&](const std::string&) { ++plays; });
    // Matching is exact: "selection" fails although "Selection" is a preset, because the case
    // differs.
    for (const char* name : {"", "selection", "Buzz"}) {
        EXPECT_FALSE(Haptics::IsPreset(name));
        Haptics::Play(name);
    }
    EXPECT_EQ(plays, 0);
    EXPECT_TRUE(context.TraceOf("haptic").empty());
    EXPECT_TRUE(context.LogContains("warning: Haptic: unknown preset 'Buzz'"));
}

TEST(HapticsTest, ANewRuntimeDropsTheObserver)
{
    // Declared outside the inner scope because the observer holds it by reference and must still
    // find it alive if the second context wrongly kept that observer.
    int plays = 0;
    {
        testing_support::SceneTestContext context;
        Haptics::SetObserverForTests([&](const std::string&) { ++plays; });
    }
    testing_support::SceneTestContext context;
    Haptics::Play("Success");
    EXPECT_EQ(plays, 0);
    EXPECT_EQ(context.TraceOf("haptic").size(), 1u);
}

} // namespace
