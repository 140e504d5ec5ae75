#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* MONEY_COUNT = "SceneUI/GameWindow/MoneyCounter/Elements/Money View Element/Count";
constexpr const char* WINDOWS = "SceneUI/";

// Accept the first-start notice, tap to play, then the tool's keys: the five presets (normal time last, so the
// run stays short of the first obstacle), the grant, hide and show.
constexpr const char* INPUT = "5 down 540 580\n7 up 540 580\n20 down 540 1100\n22 up 540 1100\n"
                              "30 key 5\n32 key 4\n34 key 2\n36 key 1\n38 key 3\n40 key M\n60 key H\n80 key H\n";
constexpr int FRAMES = 120;
constexpr int HIDE_FRAME = 60;
constexpr int SHOW_FRAME = 80;

// What the trace of a windowed run shows of the tool's work.
struct Seen
{
    std::vector<double> timeScales;
    int highestMoney = -1;
    // The scene's windows switched at the hide and the show key's frames, as "frame:on|off", once a kind a frame.
    std::vector<std::string> windowSwitches;
};

Seen Read(const std::vector<Json>& trace)
{
    Seen seen;
    for (const Json& line : trace) {
        // The last frame's tear-down gives normal time back; that is not a key's doing.
        if (line["kind"] == "timescale" && line["frame"].get<int>() < FRAMES)
            seen.timeScales.push_back(line["value"].get<double>());
        if (line["kind"] == "label" && line["path"] == MONEY_COUNT)
            seen.highestMoney = std::max(seen.highestMoney, std::stoi(line["text"].get<std::string>()));
        const int frame = line["frame"].get<int>();
        if (line["kind"] == "active" && line["path"].get<std::string>().starts_with(WINDOWS) &&
            (frame == HIDE_FRAME || frame == SHOW_FRAME)) {
            const std::string change = std::to_string(frame) + (line["active"].get<bool>() ? ":on" : ":off");
            if (std::find(seen.windowSwitches.begin(), seen.windowSwitches.end(), change) == seen.windowSwitches.end())
                seen.windowSwitches.push_back(change);
        }
    }
    return seen;
}

// Played windows under Xvfb with scripted keys: the shipped boot scene (tool off) and a copy that switches it on.
class CreativeRecorderRunTest : public ::testing::Test
{
protected:
    CreativeRecorderRunTest() : folder(testing_support::FreshTestFolder("creative-run"))
    {
        std::ofstream(folder / "input.txt") << INPUT;
    }
    ~CreativeRecorderRunTest() override { fs::remove_all(folder); }

    // The shipped assets with the tool's object switched on in the boot scene.
    fs::path AssetsWithToolOn()
    {
        const fs::path assets = folder / "assets";
        fs::copy(TOBBLE_TEST_ASSETS, assets, fs::copy_options::recursive);
        Json boot = Json::parse(std::ifstream(assets / "scenes/Boot.json"));
        bool found = false;
        for (Json& child : boot["objects"][0]["children"])
            if (child["name"] == "CreativeRecorder") {
                child["active"] = true;
                found = true;
            }
        EXPECT_TRUE(found) << "the boot scene carries the tool";
        std::ofstream(assets / "scenes/Boot.json") << boot.dump(2);
        return assets;
    }

    Seen Run(const fs::path& assets, const std::string& name)
    {
        const fs::path trace = folder / (name + ".jsonl");
        const testing_support::ProgramRun run = testing_support::RunProgramUnder(
            {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"},
            {"--input", (folder / "input.txt").string(), "--max-frames", std::to_string(FRAMES), "--window", "540x960",
             "--data-dir", (folder / (name + "-data")).string(), "--assets", assets.string(), "--trace", trace.string(),
             "--seed", "1"});
        EXPECT_EQ(run.status, 0) << run.All();
        return Read(testing_support::ReadTrace(trace));
    }

    fs::path folder;
};

TEST_F(CreativeRecorderRunTest, ItsKeysWorkInAWindowOnlyWhenTheSceneSwitchesItOn)
{
    if (!testing_support::CommandAvailable("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";

    const Seen on = Run(AssetsWithToolOn(), "on");
    EXPECT_EQ(on.timeScales, (std::vector<double>{2.0, 1.5, 0.5, 0.25, 1.0}));
    EXPECT_GE(on.highestMoney, 1000) << "the counter counts the granted money in";
    EXPECT_EQ(on.windowSwitches, (std::vector<std::string>{"60:off", "80:on"}));

    const Seen off = Run(TOBBLE_TEST_ASSETS, "off");
    EXPECT_TRUE(off.timeScales.empty());
    EXPECT_LT(off.highestMoney, 1000);
    EXPECT_TRUE(off.windowSwitches.empty());
}

} // namespace
