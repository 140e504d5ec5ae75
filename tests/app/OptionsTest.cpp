/*
 * Runs the command-line parser on argument lists and checks either the parsed values or the
 * refusal. Parse, shared by the tests, builds the argv that a real start would pass. A refusal is
 * an empty result with a one-line reason, and the tables look for a telling part of that reason,
 * so the rest of the wording may change. Many cases concern combinations: an option that is fine
 * alone may be refused beside another, or for want of one.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The program name goes in first because argv[0] is not an option. It must be inserted before the
// pointers are collected, since inserting moves the strings and would leave the pointers dangling.
std::optional<app::Options> Parse(std::vector<std::string> arguments, std::string& error)
{
    arguments.insert(arguments.begin(), "tobble-rush");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    // The argument strings end with this function, so the options must hold their own copies of
    // any text; the tests read them afterwards.
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

// One command line with the size it should give, or a part of the message that refuses it.
struct SizeCase
{
    std::vector<std::string> arguments;
    // Zero when the options are refused.
    int width;
    int height;
    const char* reason;
};

class WindowOptionTest : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(WindowOptionTest, SizesAreReadOrRefusedWithOneLine)
{
    const SizeCase& c = GetParam();
    std::string error;
    const std::optional<app::Options> options = Parse(c.arguments, error);
    if (c.width == 0) {
        EXPECT_FALSE(options);
        // Only a part of the message is looked for, but it has to fit on a single line, as it is
        // printed to a terminal user.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        return;
    }
    // Stops here when the options were refused, as reading an empty optional is undefined.
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->windowWidth, c.width);
    EXPECT_EQ(options->windowHeight, c.height);
}

// The headless limit of 8192 is inclusive and holds for each side: 720x8193 fails on its height
// alone. It applies whichever of the two options comes first. Malformed sizes get the general
// message, among them a number too big for a 32-bit int, and a leading blank or minus sign, which
// C functions such as strtol would accept.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowOptionTest,
    ::testing::Values(SizeCase{{"--window", "720x1280"}, 720, 1280, ""},
                      SizeCase{{"--headless", "--window", "8192x8192"}, 8192, 8192, ""},
                      // A windowed run asks the driver and the display later, not the parser.
                      SizeCase{{"--window", "100000x100000"}, 100000, 100000, ""},
                      SizeCase{{"--headless", "--window", "100000x100000"}, 0, 0, "8192x8192 at most"},
                      SizeCase{{"--window", "100000x100000", "--headless"}, 0, 0, "larger than a headless run"},
                      SizeCase{{"--headless", "--window", "720x8193"}, 0, 0, "8192x8192 at most"},
                      SizeCase{{"--window", "720"}, 0, 0, "--window needs a size WxH"},
                      SizeCase{{"--window", "0x1280"}, 0, 0, "--window needs a size WxH"},
                      SizeCase{{"--window", "-720x1280"}, 0, 0, "--window needs a size WxH"},
                      SizeCase{{"--window", "720x1280x2"}, 0, 0, "--window needs a size WxH"},
                      SizeCase{{"--window", "99999999999x1280"}, 0, 0, "--window needs a size WxH"},
                      SizeCase{{"--window", " 720x1280"}, 0, 0, "--window needs a size WxH"},
                      SizeCase{{"--window"}, 0, 0, "--window needs a value"}));

TEST(OptionsTest, PathsAreTakenAsGivenAndValuesAreRequired)
{
    std::string error;
    const std::optional<app::Options> options =
        Parse({"--log", "a.txt", "--trace", "b.jsonl", "--assets", "dir", "--data-dir", "data"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->logFile, "a.txt");
    EXPECT_EQ(options->traceFile, "b.jsonl");
    EXPECT_EQ(options->assetsDir, "dir");
    EXPECT_EQ(options->dataDir, "data");
    // Each option stands last with nothing after it. The same string is reused and compared whole,
    // so a refusal must replace the earlier message, not add to it.
    for (const char* option : {"--log", "--trace", "--assets"}) {
        EXPECT_FALSE(Parse({option}, error)) << option;
        EXPECT_EQ(error, std::string(option) + " needs a value");
    }
}

} // namespace

TEST(OptionsTest, JsonRowsGoOnlyWithTheLevelChecker)
{
    std::string error;
    std::optional<app::Options> checker = Parse({"--check-levels", "--json"}, error);
    ASSERT_TRUE(checker) << error;
    EXPECT_TRUE(checker->checkLevels);
    EXPECT_TRUE(checker->json);
    // Alone, the option is refused, and the message has to name the option it belongs to.
    EXPECT_FALSE(Parse({"--json"}, error));
    EXPECT_NE(error.find("--check-levels"), std::string::npos);
}

TEST(OptionsTest, ThePopulationAndItsPlotGoWithTheLevelChecker)
{
    // A command line and a part of its refusal; an empty text means the options are taken.
    struct Case
    {
        std::vector<std::string> arguments;
        const char* error;
    };
    // Zero players are refused with the same words as a value that is no number, while the index
    // of a single player may be 0 and is refused only below that.
    const std::vector<Case> cases = {
        {{"--check-levels", "--players", "12", "--plot", "funnel.png"}, ""},
        {{"--players", "12"}, "--check-levels"},
        {{"--check-levels", "--plot", "funnel.png"}, "--plot needs --players"},
        {{"--check-levels", "--players", "0"}, "--players needs a positive number"},
        {{"--check-levels", "--players", "many"}, "--players needs a positive number"},
        {{"--check-levels", "--population-player", "-1"}, "--population-player needs a non-negative number"},
        {{"--check-levels", "--players", "12", "--data-dir", "data"}, "--data-dir does not go with --check-levels"},
    };
    for (const Case& test : cases) {
        std::string error;
        const std::optional<app::Options> options = Parse(test.arguments, error);
        // The second argument labels a failure, so a case needs at least two.
        EXPECT_EQ(options.has_value(), std::string(test.error).empty()) << test.arguments[1];
        // An empty text is found in any string, so this line checks nothing for an accepted case.
        EXPECT_NE(error.find(test.error), std::string::npos) << error;
        // These values belong to the one accepted case; another accepted case would need its own
        // expectations.
        if (options) {
            EXPECT_EQ(options->players, 12);
            EXPECT_EQ(options->plotFile, "funnel.png");
        }
    }
    // What the checker gives each of its players' processes.
    std::string error;
    // A data folder is refused beside --players but taken here, where the process plays a single
    // player and is given a folder of its own.
    const std::optional<app::Options> player =
        Parse({"--check-levels", "--population-player", "3", "--assets", "a", "--seed", "1", "--data-dir", "p"}, error);
    ASSERT_TRUE(player) << error;
    EXPECT_EQ(player->populationPlayer, 3);
    EXPECT_EQ(player->dataDir, "p");
}

namespace {

// A command line and a part of its refusal message.
struct LevelOptionCase
{
    std::vector<std::string> arguments;
    // Empty when the options are taken.
    const char* error;
};

class LevelOptionTest : public ::testing::TestWithParam<LevelOptionCase>
{
};

TEST_P(LevelOptionTest, OneLevelItsMapAndAShotByDistanceAreTakenOrRefusedWithOneLine)
{
    const LevelOptionCase& c = GetParam();
    std::string error;
    const std::optional<app::Options> options = Parse(c.arguments, error);
    // Taken and refused cases share these checks: the result must be present exactly when no
    // reason is expected.
    EXPECT_EQ(options.has_value(), std::string(c.error).empty()) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// A level may be given by name or by index. A map needs both the checker and one level, and a shot
// by distance needs a screenshot file and something that drives the runner, either --autoplay or
// --input. Distance 0 is valid. The "nan" case matters because C number parsing accepts that word
// and a plain test for below zero lets it pass. The last case has a runner and a file and is still
// refused, as the checker takes no screenshots.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelOptionTest,
    ::testing::Values(
        LevelOptionCase{{"--check-levels", "--level", "BossLevel"}, ""},
        LevelOptionCase{{"--check-levels", "--level", "3", "--json"}, ""},
        LevelOptionCase{{"--check-levels", "--level", "Level2", "--map", "map.png"}, ""},
        LevelOptionCase{{"--autoplay", "--level", "Level2", "--headless", "--levels", "2"}, ""},
        LevelOptionCase{{"--autoplay", "--level", "Level2", "--video", "a.mp4"}, ""},
        LevelOptionCase{{"--autoplay", "--level", "Level2", "--screenshot", "a.png", "--at-z", "35.5"}, ""},
        LevelOptionCase{{"--input", "i.txt", "--screenshot", "a.png", "--at-z", "0"}, ""},
        LevelOptionCase{{"--level"}, "--level needs a value"},
        LevelOptionCase{{"--level", ""}, "--level needs a level's name or index"},
        LevelOptionCase{{"--check-levels", "--map", "map.png"}, "--map FILE.png draws one level"},
        LevelOptionCase{{"--level", "Level2", "--map", "map.png"}, "goes with --check-levels --level NAME"},
        LevelOptionCase{{"--check-levels", "--level", "Level2", "--players", "3"}, "leave out --level"},
        LevelOptionCase{{"--autoplay", "--screenshot", "a.png", "--at-z", "-1"}, "--at-z needs a distance in metres"},
        LevelOptionCase{{"--autoplay", "--screenshot", "a.png", "--at-z", "far"}, "--at-z needs a distance in metres"},
        LevelOptionCase{{"--autoplay", "--screenshot", "a.png", "--at-z", "nan"}, "--at-z needs a distance in metres"},
        LevelOptionCase{{"--autoplay", "--screenshot", "a.png", "--at-z", "10", "--at-frame", "5"}, "choose one"},
        LevelOptionCase{{"--autoplay", "--at-z", "10"}, "--screenshot FILE goes with --at-frame N or --at-z"},
        LevelOptionCase{{"--screenshot", "a.png", "--at-z", "10"}, "--at-z needs a runner"},
        LevelOptionCase{{"--check-levels", "--level", "2", "--screenshot", "a.png", "--at-z", "3", "--autoplay"},
                        "--screenshot does not go with --check-levels"}));

} // namespace

TEST(OptionsTest, TheLevelAndTheShotsDistanceAreKeptAsGiven)
{
    std::string error;
    const std::optional<app::Options> options =
        Parse({"--autoplay", "--level", "BossLevel2", "--screenshot", "a.png", "--at-z", "62.5"}, error);
    ASSERT_TRUE(options) << error;
    // The name is kept as text; the parser does not turn it into an index.
    EXPECT_EQ(options->level, "BossLevel2");
    // An exact comparison is sound here, as 62.5 has an exact binary form.
    EXPECT_EQ(options->screenshotZ, 62.5f);
    // A shot by distance leaves the frame unset, so later code can tell the two kinds apart.
    EXPECT_FALSE(options->screenshotFrame);
}
