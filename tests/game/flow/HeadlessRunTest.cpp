#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The first level is won about 38 s into the run; its victory window is up by then.
constexpr int CONTINUE_FRAME = 2400;

using Json = nlohmann::json;

// The program run headless on scripted input, in a data folder of its own.
class HeadlessRunTest : public ::testing::Test
{
protected:
    HeadlessRunTest() : folder(std::filesystem::temp_directory_path() / ("flow-headless-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~HeadlessRunTest() override { std::filesystem::remove_all(folder); }

    // Runs the program; returns its exit status and fills `trace` with the trace lines.
    int Run(const std::string& input, int maxFrames, std::vector<Json>& trace)
    {
        const std::filesystem::path inputFile = folder / "input.txt";
        const std::filesystem::path traceFile = folder / "trace.jsonl";
        std::ofstream(inputFile) << input;
        const testing_support::ProgramRun run = testing_support::RunProgram(
            {"--headless", "--data-dir", (folder / "data").string(), "--assets", TOBBLE_TEST_ASSETS, "--input",
             inputFile.string(), "--trace", traceFile.string(), "--max-frames", std::to_string(maxFrames), "--log",
             (folder / "log.txt").string()});
        trace = testing_support::ReadTrace(traceFile);
        return run.status;
    }

    // Texts the label at `path` showed, in order.
    static std::vector<std::string> LabelTexts(const std::vector<Json>& trace, const std::string& path)
    {
        std::vector<std::string> texts;
        for (const Json& line : trace)
            if (line["kind"] == "label" && line["path"] == path)
                texts.push_back(line["text"]);
        return texts;
    }

    static int FirstFrame(const std::vector<Json>& trace, const std::string& kind, const std::string& key,
                          const Json& value)
    {
        for (const Json& line : trace)
            if (line["kind"] == kind && line.value(key, Json()) == value)
                return line["frame"];
        return -1;
    }

    // The last value saved under `key`, or -1.
    static int SavedInt(const std::vector<Json>& trace, const std::string& key)
    {
        int value = -1;
        for (const Json& line : trace)
            if (line["kind"] == "prefs")
                for (const Json& entry : line["keys"])
                    if (entry["key"] == key)
                        value = entry["value"];
        return value;
    }

    std::filesystem::path folder;
};

// Accept on the first-start policies notice, then the first level's careful path (its tap to play and drags, kept
// beside the end-to-end tests), then Continue on the victory window; then a second launch.
std::string TapWinContinue()
{
    std::ifstream file(std::filesystem::path(TOBBLE_TEST_ASSETS).parent_path() / "tests/e2e/paths/Level1.txt");
    const std::string path((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return "# accept the policies\n5 down 540 580\n7 up 540 580\n" + path + "# Continue on the victory window\n" +
           std::to_string(CONTINUE_FRAME) + " down 540 360\n" + std::to_string(CONTINUE_FRAME + 2) + " up 540 360\n";
}

TEST_F(HeadlessRunTest, FreshDataFolderPlaysTheFirstLevelAndContinuesToTheSecond)
{
    std::vector<Json> trace;
    ASSERT_EQ(Run(TapWinContinue(), CONTINUE_FRAME + 60, trace), 0);

    const int started = FirstFrame(trace, "camera", "path", "LevelHolder/Level1/CameraRig/PlayerCamera");
    EXPECT_GE(started, 0) << "level index 0 is built";
    int victoryShown = -1;
    for (const Json& line : trace)
        if (victoryShown < 0 && line["kind"] == "active" && line["path"] == "SceneUI/VictoryWindow" &&
            line["active"] == true && line["frame"] > started)
            victoryShown = line["frame"];
    ASSERT_GT(victoryShown, 100) << "the first level is won";
    EXPECT_EQ(SavedInt(trace, "Level"), 2);
    EXPECT_EQ(SavedInt(trace, "CurrentLevelNumber"), 1);
    const std::vector<std::string> completed = LabelTexts(trace, "SceneUI/VictoryWindow/CompletedText");
    ASSERT_FALSE(completed.empty());
    EXPECT_EQ(completed.back(), "LEVEL 1 COMPLETED");
    EXPECT_GT(FirstFrame(trace, "camera", "path", "LevelHolder/Level2/CameraRig/PlayerCamera"), CONTINUE_FRAME)
        << "Continue builds index 1";
    const std::vector<std::string> level = LabelTexts(trace, "SceneUI/GameWindow/LevelText");
    ASSERT_FALSE(level.empty());
    EXPECT_EQ(level.front(), "LEVEL 1") << "the text the game window wakes with is traced";
    EXPECT_EQ(level.back(), "LEVEL 2");

    // Quitting after the win and launching again resumes at the second level.
    ASSERT_EQ(Run("", 10, trace), 0);
    EXPECT_GE(FirstFrame(trace, "camera", "path", "LevelHolder/Level2/CameraRig/PlayerCamera"), 0);
    const std::vector<std::string> relaunched = LabelTexts(trace, "SceneUI/GameWindow/LevelText");
    ASSERT_FALSE(relaunched.empty());
    EXPECT_EQ(relaunched.back(), "LEVEL 2");
}

} // namespace
