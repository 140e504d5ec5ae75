/*
 * Checks how a JSON list of shots becomes video jobs, and how progress is printed. The
 * parameterised cases put one faulty shot behind a good one and compare the single error text, so
 * a fault must neither hide its place nor stop its neighbour. A second test follows one full shot
 * through to its output paths, sizes and rewritten input script. Both plan against the shipped
 * assets, so level and skin names are the game's real ones.
 */
#include "app/Creatives.h"
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include "engine/assets/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The root must be set before Read looks for the assets. A failed read is recorded as a test
// failure, yet an empty set is returned so that the caller can go on; ASSERT cannot be used in a
// function that returns a value.
app::CreativeAssets ShippedAssets()
{
    engine::Assets::SetRoot(TOBBLE_TEST_ASSETS);
    std::string error;
    const std::optional<app::CreativeAssets> assets = app::CreativeAssets::Read(error);
    EXPECT_TRUE(assets) << error;
    return assets.value_or(app::CreativeAssets{});
}

// A valid bot shot, to which each case adds or changes one field.
Json BotShot()
{
    // The 600 frames are what the cases lean on: frame numbers up to 600 are valid, and an end
    // card of 10 s is as long as the shot.
    return Json::parse(R"({"name": "run", "level": 2, "bot": true, "frames": 600})");
}

// One fault: `value` is JSON text put under `field`, or "-" to take the field away, and `error` is
// the full message expected.
struct BadShot
{
    const char* field;
    const char* value;
    const char* error;
};

class BadShotTest : public ::testing::TestWithParam<BadShot>
{
};

// Each fault is told with the shot's index and the field; the good shot before it is still planned.
TEST_P(BadShotTest, IsNamedByItsIndexAndFieldAndTheOthersArePlanned)
{
    Json bad = BotShot();
    // Two shots may not share a name, so the copy is renamed first; otherwise each case would
    // report that as well. The cases on "name" overwrite this again.
    bad["name"] = "bad";
    if (std::string(GetParam().value) == "-")
        bad.erase(GetParam().field);
    else
        bad[GetParam().field] = Json::parse(GetParam().value);
    // The faulty shot comes second, which is why the expected messages speak of shots[1].
    const Json document = {{"shots", Json::array({BotShot(), bad})}};
    const app::CreativesPlan plan = app::PlanCreatives(document, "/shots", ShippedAssets());
    ASSERT_EQ(plan.errors.size(), 1u) << (plan.errors.empty() ? "" : plan.errors[0] + " / " + plan.errors.back());
    // "..." stands for the rest of a list that grows with the game (the skins on sale).
    const std::string expected = GetParam().error;
    // Only the text before the dots is compared, so a new skin at the end of the list does not
    // break the case.
    if (expected.ends_with("..."))
        EXPECT_EQ(plan.errors[0].substr(0, expected.size() - 3), expected.substr(0, expected.size() - 3));
    else
        EXPECT_EQ(plan.errors[0], expected);
    // A shot that names no formats gets one job for each of the four; the faulty shot adds none.
    EXPECT_EQ(plan.jobs.size(), 4u) << "the first shot in its four formats";
}

// Nested lists carry their own index, as in formats[1] for the second format. The "input" case
// fails because the shot already has "bot", and the "frames" case because removing it leaves no
// length at all; both are "one of the two" rules, broken from opposite sides.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadShotTest,
    ::testing::Values(
        BadShot{"formats", R"(["9:16", "3:4"])",
                R"(shots[1].formats[1]: unknown format "3:4" (choices: 9:16, 1:1, 16:9, 4:5))"},
        BadShot{"formats", R"(["1:1", "1:1"])", R"(shots[1].formats[1]: format "1:1" is named twice)"},
        BadShot{"level", "0", "shots[1].level: needs a whole number from 1 to 40, got 0"},
        BadShot{"skin", R"("Gold")", R"(shots[1].skin: unknown skin "Gold" (skins: Classic, Ember, ...)"},
        BadShot{"time", R"([{"frame": 60, "scale": 3}])",
                "shots[1].time[0].scale: 3 is not a time preset (choices: 0.25, 0.5, 1, 1.5, 2)"},
        BadShot{"time", R"([{"frame": 601, "scale": 2}])",
                "shots[1].time[0].frame: needs a whole number from 1 to 600, got 601"},
        BadShot{"grant", "[0]", "shots[1].grant[0]: needs a whole number from 1 to 600, got 0"},
        BadShot{"end_card", "10", "shots[1].end_card: the end card (10 s) must be shorter than the shot (10 s)"},
        BadShot{"name", R"("../up")",
                R"(shots[1].name: "../up" is not a plain file name (letters, digits, '-', '_', '.'))"},
        BadShot{"name", R"("run")", R"(shots[1].name: "run" is taken by shots[0])"},
        BadShot{
            "frames", "-",
            R"(shots[1].length: give the shot's length in seconds ("length") or frames ("frames"), one of the two)"},
        BadShot{
            "input", R"("missing.input")",
            R"(shots[1].input: a shot is played by the bot ("bot": true) or from an input file ("input"), one of the two)"},
        BadShot{"interface", R"([{"frame": 90, "shown": "no"}])",
                R"(shots[1].interface[0]: needs {"frame": N, "shown": true|false}, got {"frame":90,"shown":"no"})"},
        BadShot{"colour", R"("red")",
                "shots[1].colour: unknown field (fields: name, level, seed, bot, input, input_size, time, grant, skin, "
                "money, interface, length, frames, end_card, formats, notice)"}));

TEST(CreativesTest, AShotBecomesOneVideoAFormatWithTheRecorderKeysAtTheirFrames)
{
    const fs::path folder = testing_support::FreshTestFolder("creatives-plan");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the planner reads it.
    std::ofstream(folder / "run.input")
        << "#@ seed 7\n30 down 540 960\n40 move 1080 480\n#@ checksum 60 00ff\n50 up 0 0\n";
    // Each setting should turn into a key press at its frame. The end card takes the last 2 of 10
    // s, so it starts after 480 of the 600 frames, at 481. The interface key is a toggle: frame
    // 130 asks for the hidden state it already has and gives no key, while frame 500 gives one.
    const Json document = Json::parse(R"({"output": "out", "scale": 0.5, "shots": [{
        "name": "boss", "level": 6, "input": "run.input", "length": 10, "end_card": 2, "money": 500, "skin": "Ember",
        "time": [{"frame": 300, "scale": 0.25}, {"frame": 400, "scale": 1}], "grant": [100],
        "interface": [{"frame": 120, "shown": false}, {"frame": 130, "shown": false}, {"frame": 500, "shown": true}],
        "formats": ["16:9", "4:5"]}]})");
    // The relative input and output paths are taken from the folder passed here.
    const app::CreativesPlan plan = app::PlanCreatives(document, folder, ShippedAssets());
    ASSERT_TRUE(plan.errors.empty()) << plan.errors[0];
    ASSERT_EQ(plan.jobs.size(), 2u);
    const app::CreativeJob& wide = plan.jobs[0];
    EXPECT_EQ(wide.output, folder / "out" / "boss-16x9.mp4");
    EXPECT_EQ(wide.size, glm::ivec2(960, 540));
    EXPECT_EQ(plan.jobs[1].output, folder / "out" / "boss-4x5.mp4");
    // Half scale gives a height of 675, which is rounded up to 676.
    EXPECT_EQ(plan.jobs[1].size, glm::ivec2(540, 676)) << "even sides";
    EXPECT_EQ(wide.frames, 600);
    EXPECT_EQ(wide.level, 6);
    EXPECT_EQ(wide.money, 500);
    EXPECT_EQ(wide.skin, "Ember");
    EXPECT_FALSE(wide.bot);
    // Points stretched from 1080 x 1920 to 960 x 540, the stale checksum dropped, the keys after them in order.
    EXPECT_EQ(wide.input, "#@ seed 7\n30 down 480.00 270.00\n40 move 960.00 135.00\n50 up 0.00 0.00\n"
                          "# the shot's recorder keys\n100 key M\n120 key H\n300 key 1\n400 key 3\n481 key E\n"
                          "500 key H\n");
    fs::remove_all(folder);
}

TEST(CreativesTest, TheProgressLineTellsVideosFramesAndTimeLeft)
{
    // With no estimate yet, the time left is a question mark.
    EXPECT_EQ(app::ProgressLine(0, 20, 0, 36000, std::nullopt, 10), "[----------] 0/20 videos  0/36000 frames  ? left");
    // A quarter done would be 2.5 of 10 marks and shows 2, so the bar rounds down; 151.2 s shows
    // as 2:32, so the time rounds up.
    EXPECT_EQ(app::ProgressLine(5, 20, 9000, 36000, 151.2, 10),
              "[##--------] 5/20 videos  9000/36000 frames  2:32 left");
    EXPECT_EQ(app::ProgressLine(20, 20, 36000, 36000, 0.0, 10),
              "[##########] 20/20 videos  36000/36000 frames  0:00 left");
}

} // namespace
