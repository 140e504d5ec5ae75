/*
 * Starts the program on a private copy of the assets, damages one part and checks how the start
 * fails. The fixture makes the copy, edits files in it and runs the program; its data folder and
 * trace lie beside the copy, so one removal resets everything. A test has to call FreshAssets
 * first, then change files, then call Run, and only then read LoadedScenes. The last test makes a
 * valid change and expects a clean start.
 */
#include "support/ProgramRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The program run headless on a copy of the shipped assets that a test may break.
class StartFailureTest : public ::testing::Test
{
protected:
    // The process id keeps test processes that run at the same time out of each other's folders.
    StartFailureTest() : folder(fs::temp_directory_path() / ("start-failure-" + std::to_string(::getpid()))) {}
    ~StartFailureTest() override { fs::remove_all(folder); }

    fs::path Assets() const { return folder / "assets"; }

    // Removes the data and trace of an earlier run along with its assets, so damage from one case
    // cannot reach the next. Edits made before this call are lost.
    void FreshAssets()
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(TOBBLE_TEST_ASSETS, Assets(), fs::copy_options::recursive);
    }

    void Write(const std::string& path, const std::string& text) const { std::ofstream(Assets() / path) << text; }

    // Replaces the first occurrence of `from` in an asset file.
    void Edit(const std::string& path, const std::string& from, const std::string& to) const
    {
        std::stringstream text;
        // A missing file adds no text, so it ends in the failure below like a file without the
        // wanted string.
        text << std::ifstream(Assets() / path).rdbuf();
        std::string content = text.str();
        const size_t at = content.find(from);
        // ASSERT leaves only this method; the calling test goes on with the file unchanged, but is
        // already marked as failed.
        ASSERT_NE(at, std::string::npos) << path << " has no " << from;
        Write(path, content.replace(at, from.size(), to));
    }

    // Runs 120 headless frames; returns the exit status and fills `errors` with what went to standard error.
    int Run(std::string& errors)
    {
        const testing_support::ProgramRun run =
            testing_support::RunProgram({"--headless", "--max-frames", "120", "--data-dir", (folder / "data").string(),
                                         "--assets", Assets().string(), "--trace", (folder / "trace.jsonl").string()});
        errors = run.errors;
        return run.status;
    }

    // "name index" of every scene the run loaded, in order.
    std::vector<std::string> LoadedScenes() const
    {
        // Stays empty when the run wrote no trace. The index is part of each string, so the
        // comparison covers it too.
        std::vector<std::string> loaded;
        std::ifstream lines(folder / "trace.jsonl");
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json entry = nlohmann::json::parse(line);
            if (entry["kind"] == "scene" && entry["event"] == "loaded")
                loaded.push_back(entry["name"].get<std::string>() + " " + std::to_string(entry["index"].get<int>()));
        }
        return loaded;
    }

    // Makes the game take its levels from scene files instead of templates. Cases that damage a
    // level scene or the scene list need this, as the shipped setting is "Templates".
    void UseLevelScenes() const { Edit("scenes/Game.json", R"("_baseType": "Templates")", R"("_baseType": "Scenes")"); }

    fs::path folder;
};

TEST_F(StartFailureTest, ALevelThatCannotBeBuiltEndsTheRunWithOneLineNamingTheFile)
{
    struct Case
    {
        const char* name;
        // Held back as a function because it may only run after FreshAssets has made the copy.
        std::function<void()> breakAssets;
        // Text the error line must contain; for the start-up step it also names the method that
        // threw.
        std::string file;
    };
    // The damage ranges from cut-off JSON to documents that parse but hold a wrong type, an empty
    // list or no level, so reading, checking and building each have to report the file.
    const Case cases[] = {
        {"a broken level template", [&] { Write("levels/Level1.json", "{ \"name\": "); }, "levels/Level1.json"},
        {"a broken game scene", [&] { Write("scenes/Game.json", "[1, 2"); }, "scenes/Game.json"},
        {"a start-up step that throws",
         [&] { Edit("scenes/Game.json", R"("_sceneUI": {"ref": "SceneUI", "component": "SceneUI"},)", ""); },
         "scenes/Game.json: MainController.Start"},
        {"an empty template list",
         [&] { Write("config/LevelTemplatesContainer.json", R"({"isDebug": false, "levels": []})"); },
         "config/LevelTemplatesContainer.json"},
        {"a broken level scene",
         [&] {
             UseLevelScenes();
             Write("scenes/levels/Level1.json", "{\"objects\": [{\"name\": 7}]}");
         },
         "scenes/levels/Level1.json"},
        {"an empty scene list",
         [&] {
             UseLevelScenes();
             Write("config/ScenesContainer.json", R"({"_allScenes": []})");
         },
         "config/ScenesContainer.json"},
        {"a level scene without a level",
         [&] {
             UseLevelScenes();
             Write("scenes/levels/Level1.json", R"({"name": "Level1", "objects": [{"name": "Scenery"}]})");
         },
         "scenes/levels/Level1.json"},
    };
    for (const Case& c : cases) {
        // Adds the case name to each failure in this turn, including one raised inside Edit.
        SCOPED_TRACE(c.name);
        FreshAssets();
        c.breakAssets();
        std::string errors;
        EXPECT_EQ(Run(errors), 1);
        // One line break means one report: a failure that is reported again further up, or a
        // message with several lines, would raise the count.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_TRUE(errors.starts_with("tobble-rush: ")) << errors;
        EXPECT_NE(errors.find(c.file), std::string::npos) << errors;
    }
}

TEST_F(StartFailureTest, TheGameScenesBaseTypeSwitchesTheRunToLevelScenes)
{
    FreshAssets();
    UseLevelScenes();
    std::string errors;
    ASSERT_EQ(Run(errors), 0) << errors;
    EXPECT_EQ(errors, "");
    // Level1 appears as a scene of its own, at index 2 after Boot and Game, which shows that the
    // edited setting was used.
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Boot 0", "Game 1", "Level1 2"}));
}

} // namespace
