/*
 * Breaks a private copy of the shipped assets in one way at a time, runs the program or its level
 * checker on it, and checks the exit status and the messages. Each scenario starts with
 * FreshAssets, then changes files through Write, Edit or a JSON edit, and only then starts the
 * program. The fixture's folder holds the assets, the data and the trace, so wiping it also clears
 * what the last run left. A second fixture builds on the first to check the checker's rows for
 * three levels.
 */
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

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
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Tests within one process share the path, one after another.
    StartFailureTest() : folder(fs::temp_directory_path() / ("start-failure-" + std::to_string(::getpid()))) {}
    ~StartFailureTest() override { fs::remove_all(folder); }

    fs::path Assets() const { return folder / "assets"; }

    void FreshAssets()
    {
        // Removes the previous case's damage along with its data folder and trace, so no case sees
        // another's leftovers.
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(TOBBLE_TEST_ASSETS, Assets(), fs::copy_options::recursive);
    }

    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before a program is started.
    void Write(const std::string& path, const std::string& text) const { std::ofstream(Assets() / path) << text; }

    // Replaces the first occurrence of `from` in an asset file.
    void Edit(const std::string& path, const std::string& from, const std::string& to) const
    {
        std::stringstream text;
        text << std::ifstream(Assets() / path).rdbuf();
        std::string content = text.str();
        const size_t at = content.find(from);
        // Stops before the write when the text is absent, so a change in the shipped asset shows
        // up as a failure here instead of a run on unbroken assets. ASSERT_NE needs a function
        // that returns void.
        ASSERT_NE(at, std::string::npos) << path << " has no " << from;
        // Only from.size() characters give way; the text after them stays and follows `to`.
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
        std::vector<std::string> loaded;
        // Reads the trace of the latest Run, so it must be called after one and before the next
        // FreshAssets.
        std::ifstream lines(folder / "trace.jsonl");
        for (std::string line; std::getline(lines, line);) {
            // A line that is not valid JSON throws and so fails the test.
            const nlohmann::json entry = nlohmann::json::parse(line);
            if (entry["kind"] == "scene" && entry["event"] == "loaded")
                loaded.push_back(entry["name"].get<std::string>() + " " + std::to_string(entry["index"].get<int>()));
        }
        return loaded;
    }

    // Call it once after each FreshAssets: a second call would no longer find the text it
    // replaces, and an earlier one would be undone by the fresh copy.
    void UseLevelScenes() const { Edit("scenes/Game.json", R"("_baseType": "Templates")", R"("_baseType": "Scenes")"); }

    fs::path folder;
};

TEST_F(StartFailureTest, ALevelThatCannotBeBuiltEndsTheRunWithOneLineNamingTheFile)
{
    struct Case
    {
        const char* name;
        std::function<void()> breakAssets;
        // Text the error line must contain. It can be more than a path: the start-up case also
        // expects the name of the step that threw.
        std::string file;
    };
    // The lambdas capture by reference and run only inside this test's loop, after the copy has
    // been renewed.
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
             // The level scenes come into play only after this switch, so without it the damage
             // below would not be reached.
             UseLevelScenes();
             // This is well-formed JSON with a number where a name belongs, unlike the cut-off
             // text of the first two cases.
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
             // This scene parses and has an object, but nothing in it is a level.
             Write("scenes/levels/Level1.json", R"({"name": "Level1", "objects": [{"name": "Scenery"}]})");
         },
         "scenes/levels/Level1.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshAssets();
        c.breakAssets();
        std::string errors;
        EXPECT_EQ(Run(errors), 1);
        // One newline means a single, finished line: a second message, or one without its line
        // end, fails.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_TRUE(errors.starts_with("tobble-rush: ")) << errors;
        EXPECT_NE(errors.find(c.file), std::string::npos) << errors;
    }
}

// Hostile or broken assets, played by the bot (the lane planner reads the whole track) and by the level checker:
// each is refused with exit 1 and one line naming the file, never a signal or a hang.
TEST_F(StartFailureTest, AHostileAssetIsRefusedWithOneLineNamingTheFile)
{
    // The first level changed as JSON; a "RAW" string in it is then replaced by `raw` as text, so that numbers no
    // double holds and nesting the JSON library would not build reach the parser too.
    const auto editLevel = [this](std::function<void(nlohmann::json&)> change, std::string raw = "") {
        // The returned function outlives this call, so it holds its own copies of `change` and
        // `raw`; a reference to either would dangle by the time the case runs.
        return [this, change, raw] {
            std::ifstream stream(Assets() / "levels/Level1.json");
            nlohmann::json level = nlohmann::json::parse(stream);
            change(level);
            std::string text = level.dump(1);
            // The five characters include the quotes, so `raw` lands as a bare token: "RAW" with
            // 1e999 becomes the number 1e999, not a string. An edit that plants no "RAW" is
            // written as dumped.
            if (const size_t at = text.find("\"RAW\""); at != std::string::npos)
                text.replace(at, 5, raw);
            Write("levels/Level1.json", text);
        };
    };
    // Sets the third coordinate of the finish. The values used below pass different limits: 1e9
    // and 3e38 fit a float, 1e308 only a double, and 1e999 neither.
    const auto finishAt = [editLevel](const std::string& z) {
        return editLevel(
            [](nlohmann::json& level) {
                for (nlohmann::json& child : level["children"])
                    if (child["name"] == "Finisher")
                        child["transform"]["position"][2] = "RAW";
            },
            z);
    };
    // Built as text, with 10,000 objects opened, one innermost object, then as many closings. One
    // round would give {"name": "Deep", "children": [{"name": "Bottom"}]}.
    std::string deep;
    for (int i = 0; i < 10000; ++i)
        deep += R"({"name": "Deep", "children": [)";
    deep += R"({"name": "Bottom"})";
    for (int i = 0; i < 10000; ++i)
        deep += "]}";
    struct Case
    {
        const char* name;
        std::function<void()> breakAssets;
        std::string file;
    };
    const Case cases[] = {
        {"a finish at 1e9", finishAt("1e9"), "levels/Level1.json"},
        {"a finish at 3e38", finishAt("3e38"), "levels/Level1.json"},
        {"a finish at 1e308", finishAt("1e308"), "levels/Level1.json"},
        {"a finish beyond a double", finishAt("1e999"), "levels/Level1.json"},
        {"children 10,000 deep",
         editLevel([](nlohmann::json& level) { level["children"].push_back("RAW"); }, deep), "levels/Level1.json"},
        {"a level without its player",
         editLevel([](nlohmann::json& level) { level["components"][0].erase("_player"); }), "levels/Level1.json"},
        {"a garbage sprite", [&] { Write("ui/settings/SoundOn.png", "not a picture"); }, "ui/settings/SoundOn.png"},
        {"an empty sprite", [&] { Write("ui/settings/SoundOn.png", ""); }, "ui/settings/SoundOn.png"},
        {"a broken animation controller", [&] { Write("animation/Player.controller.json", "{\"layers\": 3}"); },
         "animation/Player.controller.json"},
        {"a missing clip", [&] { fs::remove(Assets() / "animation/clips/Humanoid/Run.clip.json"); },
         "animation/clips/Humanoid/Run.clip.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshAssets();
        // Only the first level is listed, so the checker plays only the broken one.
        Write("config/LevelTemplatesContainer.json", R"({"isDebug": false, "levels": [{"asset": "levels/Level1.json"}]})");
        // Comes after the fresh copy and the shortened list, since either step could otherwise
        // overwrite the damage.
        c.breakAssets();
        const testing_support::ProgramRun game =
            testing_support::RunProgram({"--headless", "--autoplay", "--levels", "1", "--max-frames", "1200",
                                         "--data-dir", (folder / "data").string(), "--assets", Assets().string()});
        EXPECT_EQ(game.status, 1) << game.All();
        EXPECT_EQ(std::count(game.errors.begin(), game.errors.end(), '\n'), 1) << game.errors;
        EXPECT_NE(game.errors.find(c.file), std::string::npos) << game.errors;
        // The checker gets the same broken files, but its message is expected on standard output,
        // where the game's is on standard error.
        const testing_support::ProgramRun checker =
            testing_support::RunProgram({"--check-levels", "--assets", Assets().string()});
        EXPECT_EQ(checker.status, 1) << checker.All();
        EXPECT_NE(checker.output.find("asset error: "), std::string::npos) << checker.All();
        EXPECT_NE(checker.output.find(c.file), std::string::npos) << checker.All();
    }
}

// The counterpart of the failure cases: with intact assets the same switch must give a silent,
// successful run.
TEST_F(StartFailureTest, TheGameScenesBaseTypeSwitchesTheRunToLevelScenes)
{
    FreshAssets();
    UseLevelScenes();
    std::string errors;
    ASSERT_EQ(Run(errors), 0) << errors;
    EXPECT_EQ(errors, "");
    // The order counts as well as the names: the level's scene comes third, after the game scene
    // that asks for it.
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Boot 0", "Game 1", "Level1 2"}));
}

} // namespace

namespace {

// Three short levels listed; the middle one has a field of the wrong kind and an unknown one.
class LevelCheckerRowsTest : public StartFailureTest
{
protected:
    void ThreeLevelsTheMiddleBroken()
    {
        FreshAssets();
        Write("config/LevelTemplatesContainer.json",
              R"({"isDebug": false, "levels": [{"asset": "levels/Level1.json"}, {"asset": "levels/Level2.json"},)"
              R"( {"asset": "levels/Level3.json"}]})");
        // One edit makes two faults. A line "_powerValue": 5 would become "_powerValue": "lots",
        // "_powerVolume": 5, so the known field gets a string and the old number moves to a field
        // the level does not have.
        Edit("levels/Level2.json", R"("_powerValue": )", R"("_powerValue": "lots", "_powerVolume": )");
    }
};

// An error in one level must not stop the checker or spoil its neighbours' rows, though the exit
// status still reports it.
TEST_F(LevelCheckerRowsTest, ABrokenFieldFailsOnlyItsOwnRowNamingEveryError)
{
    ThreeLevelsTheMiddleBroken();
    const testing_support::ProgramRun checker = testing_support::RunProgram({"--check-levels", "--assets", Assets().string()});
    EXPECT_EQ(checker.status, 1) << checker.All();
    std::istringstream lines(checker.output);
    std::vector<std::string> rows;
    std::vector<std::string> errors;
    for (std::string line; std::getline(lines, line);)
        (line.starts_with("    asset error: ") ? errors : rows).push_back(line);
    // Both size checks are fatal because the lines after them index the vectors.
    ASSERT_EQ(rows.size(), 3u) << checker.All();
    EXPECT_TRUE(rows[0].starts_with("0  Level1  PASS  ")) << rows[0];
    EXPECT_TRUE(rows[1].starts_with("1  Level2  FAIL (asset errors)")) << rows[1];
    EXPECT_TRUE(rows[2].starts_with("2  Level3  PASS  ")) << rows[2];
    // Both faults of the file, each with its JSON path.
    ASSERT_EQ(errors.size(), 2u) << checker.All();
    EXPECT_NE(errors[0].find("levels/Level2.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("/_powerValue: expected a number"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("/_powerVolume: unknown field"), std::string::npos) << errors[1];
}

TEST_F(LevelCheckerRowsTest, OneLevelIsCheckedByNameOrIndexWhateverTheOthersHold)
{
    ThreeLevelsTheMiddleBroken();
    // The name and the index mean the same level. Indexes start at 0, so "2" is the third entry.
    for (const char* level : {"Level3", "2"}) {
        const testing_support::ProgramRun checker =
            testing_support::RunProgram({"--check-levels", "--assets", Assets().string(), "--level", level});
        // Success here, with Level2 still broken, shows that its errors do not count when another
        // level is asked for.
        EXPECT_EQ(checker.status, 0) << checker.All();
        EXPECT_TRUE(checker.output.starts_with("2  Level3  PASS  ")) << checker.All();
        EXPECT_EQ(std::count(checker.output.begin(), checker.output.end(), '\n'), 1) << checker.All();
    }
    const testing_support::ProgramRun unknown =
        testing_support::RunProgram({"--check-levels", "--assets", Assets().string(), "--level", "Level9"});
    EXPECT_EQ(unknown.status, 1) << unknown.All();
    EXPECT_NE(unknown.output.find("no level \"Level9\""), std::string::npos) << unknown.All();
    // The refusal also lists the names that would have been accepted, in list order.
    EXPECT_NE(unknown.output.find("Level1, Level2, Level3"), std::string::npos) << unknown.All();
}

} // namespace
