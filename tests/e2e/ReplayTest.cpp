/*
 * Checks that a recorded input file brings back the same run, using the checksums of the game
 * state that the program writes at intervals. ChecksumsIn takes them from a trace and
 * ChecksumsRecordedIn from a recording, both as "frame value" strings, so the two lists can be
 * compared directly. The tests replay a kept recording, replay altered copies that must be
 * rejected, and record a run in order to replay it. Every launch that is meant to start afresh
 * needs an empty data folder, since saved progress would change the run.
 */
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::ReadTrace;
using testing_support::RunProgram;

namespace {

const fs::path FIRST_LEVEL = fs::path(TOBBLE_TEST_FIXTURES) / "replays/FirstLevel.input";
// How the kept recording was made; run it again from the source folder after a change to the first level.
const char* RERECORD = "tobble-rush --headless --autoplay --levels 1 --seed 11 --data-dir $(mktemp -d) "
                       "--record tests/fixtures/replays/FirstLevel.input";

// Rebuilds the form that a recording uses after its marker, for example "60 " followed by the
// checksum's text, and keeps the order of the trace.
std::vector<std::string> ChecksumsIn(const fs::path& trace)
{
    std::vector<std::string> values;
    for (const nlohmann::json& line : ReadTrace(trace))
        if (line["kind"] == "checksum")
            values.push_back(std::to_string(line["frame"].get<int64_t>()) + " " + line["value"].get<std::string>());
    return values;
}

std::vector<std::string> ChecksumsRecordedIn(const fs::path& recording)
{
    std::vector<std::string> values;
    std::ifstream lines(recording);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("#@ checksum "))
            values.push_back(line.substr(12));
    // no
    return values;
}

// The folder is made in SetUp and removed in TearDown, which gtest also calls after a failed
// ASSERT in the test body, so no test has to clean up itself.
class ReplayTest : public ::testing::Test
{
protected:
    void SetUp() override { folder = testing_support::FreshTestFolder("replay"); }
    void TearDown() override { fs::remove_all(folder); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
};

TEST_F(ReplayTest, TheKeptRecordingOfTheFirstLevelReplaysExactly)
{
    // No seed is passed, because the recording carries its own in a "#@ seed" line.
    const auto result = RunProgram({"--assets", TOBBLE_TEST_ASSETS, "--headless", "--input", FIRST_LEVEL.string(),
                                    "--levels", "1", "--data-dir", Path("data"), "--trace", Path("trace.jsonl")});
    ASSERT_EQ(result.status, 0) << result.All()
                                << "\nIf the first level changed on purpose, record it again: " << RERECORD;
    const std::vector<std::string> recorded = ChecksumsRecordedIn(FIRST_LEVEL);
    // Without this, a recording that lost its checksums would match a trace that has none, and the
    // test would pass on two empty lists.
    EXPECT_GE(recorded.size(), 5u);
    EXPECT_EQ(ChecksumsIn(folder / "trace.jsonl"), recorded);
    bool completed = false;
    for (const nlohmann::json& line : ReadTrace(folder / "trace.jsonl"))
        completed = completed || (line["kind"] == "label" && line["text"] == "LEVEL 1 COMPLETED");
    EXPECT_TRUE(completed) << "the replay should win the first level";
}

TEST_F(ReplayTest, AReplayThatNoLongerMatchesSaysWhereItFirstDiffers)
{
    struct Case
    {
        const char* change;
        // Turns the text of the kept recording into the altered one.
        std::function<std::string(std::string)> edit;
        // A regular expression for the rest of the message, which is why its round brackets are
        // escaped.
        const char* message;
    };
    // The inner lambda copies both strings, as it is called long after the parameters of the outer
    // one are gone.
    const auto replace = [](const std::string& pattern, const std::string& with) {
        return [pattern, with](const std::string& text) { return std::regex_replace(text, std::regex(pattern), with); };
    };
    // The first two changes act before frame 60, so the very first checksum already differs. The
    // third leaves the run itself alone and alters only the recorded value at frame 300, so the
    // checksum 60 frames earlier, at 240, is the last to match.
    const Case cases[] = {
        {"another seed", replace("#@ seed 11", "#@ seed 12"),
         "at frame 60 \\(checksum [0-9a-f]{16}, recorded [0-9a-f]{16}\\); no earlier checksum matched"},
        {"the level started later", replace("\n33 down 540 280\n34 up", "\n50 down 540 280\n51 up"),
         "at frame 60 .*no earlier checksum matched"},
        {"a state that drifts by frame 300", replace("#@ checksum 300 [0-9a-f]+", "#@ checksum 300 0123456789abcdef"),
         "at frame 300 \\(checksum [0-9a-f]{16}, recorded 0123456789abcdef\\); it matched at frame 240"},
    };
    const std::string original = ReadText(FIRST_LEVEL);
    for (const Case& c : cases) {
        const std::string edited = c.edit(original);
        // A replacement that finds nothing returns the text unchanged. This stops the test when a
        // new recording no longer contains the edited lines, instead of replaying it unaltered.
        ASSERT_NE(edited, original) << c.change;
        std::ofstream(folder / "edited.input") << edited;
        // The index of the case, 0 to 2, names its data folder, so no case starts from the
        // progress of another.
        const auto result = RunProgram({"--assets", TOBBLE_TEST_ASSETS, "--headless", "--input", Path("edited.input"),
                                        "--levels", "1", "--data-dir", Path("data-" + std::to_string(&c - cases))});
        EXPECT_EQ(result.status, 1) << c.change << "\n" << result.All();
        EXPECT_TRUE(std::regex_search(result.All(), std::regex(std::string("the replay no longer matches the "
                                                                           "recording ") +
                                                               c.message)))
            << c.change << "\n"
            << result.All();
    }
}

TEST_F(ReplayTest, ARecordingKeepsItsFrameTimesAndReplaysItself)
{
    // Frames 2 and 40 ran long, as a windowed frame may.
    std::ofstream(folder / "played.input") << "#@ seed 5\n#@ delta 2 0.05\n3 down 540 580\n4 up 540 580\n"
                                              "#@ delta 40 0.1\n45 down 540 280\n46 up 540 280\n";
    const auto first =
        RunProgram({"--assets", TOBBLE_TEST_ASSETS, "--headless", "--input", Path("played.input"), "--record",
                    Path("run.input"), "--max-frames", "180", "--data-dir", Path("one"), "--trace", Path("one.jsonl")});
    ASSERT_EQ(first.status, 0) << first.All();
    const std::string recording = ReadText(folder / "run.input");
    EXPECT_NE(recording.find("\n#@ seed 5\n"), std::string::npos) << recording;
    // The frame time is written with 17 significant digits, enough to read back exactly the same
    // double; 0.05 then appears as 0.050000000000000003. The line for frame 2 also has to stand
    // before the input of frame 3.
    EXPECT_NE(recording.find("\n#@ delta 2 0.050000000000000003\n3 down 540 580\n4 up 540 580\n"), std::string::npos)
        << recording;
    EXPECT_NE(recording.find("\n#@ delta 40 0.10000000000000001\n"), std::string::npos) << recording;

    // The seed and the long frames can come only from the recording here, as the command line
    // names neither.
    const auto second = RunProgram({"--assets", TOBBLE_TEST_ASSETS, "--headless", "--input", Path("run.input"),
                                    "--max-frames", "180", "--data-dir", Path("two"), "--trace", Path("two.jsonl")});
    ASSERT_EQ(second.status, 0) << second.All();
    EXPECT_EQ(ChecksumsIn(folder / "two.jsonl"), ChecksumsIn(folder / "one.jsonl"));
    // One checksum per 60 frames gives three in 180. The count also keeps the comparison above
    // from passing on two empty lists.
    EXPECT_EQ(ChecksumsIn(folder / "two.jsonl").size(), 3u);
    for (const nlohmann::json& line : ReadTrace(folder / "two.jsonl")) {
        if (line["kind"] == "checksum" && line["frame"] == 60) {
            // Of the 60 frames, 58 last 1/60 s and two have their recorded lengths: 0.9667 + 0.05
            // + 0.1 is about 1.1167 s. If the recorded times were ignored, the sum would be 1.0.
            EXPECT_NEAR(line["time"].get<double>(), 58.0 / 60.0 + 0.05 + 0.1, 1e-6);
        }
    }
}

TEST_F(ReplayTest, TheRecordingCannotOverwriteTheInputFile)
{
    std::ofstream(folder / "same.input") << "3 down 1 1\n";
    const auto result = RunProgram({"--assets", TOBBLE_TEST_ASSETS, "--headless", "--input", Path("same.input"),
                                    "--record", Path("same.input"), "--max-frames", "1", "--data-dir", Path("data")});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.All().find("would overwrite the input file"), std::string::npos)
        << result.All();
    // The refusal must come before the output is opened, since opening it for writing would
    // already have emptied the input.
    EXPECT_EQ(ReadText(folder / "same.input"), "3 down 1 1\n");
}

// Without --levels or --max-frames nothing else would end a headless replay: it stops a while after the input.
TEST_F(ReplayTest, AHeadlessInputRunEndsAfterItsLastFramePlusAGrace)
{
    std::ofstream(folder / "short.input") << "5 down 1 1\n6 up 1 1\n";
    const auto result = RunProgram({"--assets", TOBBLE_TEST_ASSETS, "--headless", "--input", Path("short.input"),
                                    "--data-dir", Path("data")});
    EXPECT_EQ(result.status, 0) << result.All();
    // The last input is at frame 6 and the grace is 600 frames, which gives 606.
    EXPECT_NE(result.All().find("Headless run ended after 606 frames"), std::string::npos) << result.All();
}

} // namespace
