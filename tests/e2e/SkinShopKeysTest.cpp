#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

constexpr const char* NAME_LABEL = "SceneUI/ShopPanel/Sheet/Name";

// The texts the shop's name label took, in order.
std::vector<std::string> ChosenNames(const std::filesystem::path& trace)
{
    std::vector<std::string> names;
    for (const Json& line : testing_support::ReadTrace(trace))
        if (line["kind"] == "label" && line["path"] == NAME_LABEL)
            names.push_back(line["text"]);
    return names;
}

testing_support::ProgramRun RunWithKeys(const std::filesystem::path& folder, const std::string& name,
                                        const std::string& input, int frames)
{
    std::ofstream(folder / (name + ".txt")) << input;
    return testing_support::RunProgram({"--headless", "--data-dir", (folder / "data").string(), "--assets",
                                        TOBBLE_TEST_ASSETS, "--input", (folder / (name + ".txt")).string(),
                                        "--trace", (folder / (name + ".jsonl")).string(), "--max-frames",
                                        std::to_string(frames)});
}

void SeedMoney(const std::filesystem::path& data, int money)
{
    engine::Prefs::ResetForTests();
    ASSERT_TRUE(engine::Prefs::Open(data));
    engine::Prefs::SetInt("IntDataValue Money", money);
    engine::Prefs::Save();
    engine::Prefs::ResetForTests();
}

// Keys only, on a fresh 1080x1920 headless run with 500 coins: Enter accepts the policies; Down shows the focus on
// the shop's button and Enter opens the shop (the focus starts on the worn Classic); Right and Enter choose Ember;
// Down, Down reach Buy; Enter buys, Enter on the Wear button that takes its place wears; Left, Up, Right x3 and Up
// reach the close button, which Enter presses. Scripted Left and Right always move the focus, so none of it may
// start the run; the tap at frame 400 does.
constexpr const char* SHOP_KEYS = "10 key Enter\n"
                                  "60 key Down\n70 key Enter\n"
                                  "100 key Right\n110 key Enter\n"
                                  "120 key Down\n130 key Down\n140 key Enter\n150 key Enter\n"
                                  "160 key Left\n170 key Up\n180 key Right\n190 key Right\n200 key Right\n"
                                  "210 key Up\n220 key Enter\n"
                                  "400 down 540 600\n402 up 540 600\n";

TEST(SkinShopKeysTest, ThePlayerBuysAndWearsASkinWithTheKeysAloneAndARelaunchOpensTheShopOnIt)
{
    const std::filesystem::path folder = testing_support::FreshTestFolder("skin-shop-keys");
    const std::filesystem::path data = folder / "data";
    SeedMoney(data, 500);
    const testing_support::ProgramRun run = RunWithKeys(folder, "buy", SHOP_KEYS, 420);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(ChosenNames(folder / "buy.jsonl"), (std::vector<std::string>{"Classic", "Ember"}));

    std::vector<std::string> events;
    int closedFrame = -1;
    int levelStartFrame = -1;
    for (const Json& line : testing_support::ReadTrace(folder / "buy.jsonl"))
        if (line["kind"] == "active" && line["path"] == "SceneUI/ShopPanel" && line["active"] == false)
            closedFrame = line["frame"];
    std::ifstream analytics(data / "analytics.jsonl");
    for (std::string text; std::getline(analytics, text);) {
        if (text.empty())
            continue;
        const Json line = Json::parse(text);
        const std::string event = line.value("event", "");
        if (event == "shop_entered" || event == "skin_taken")
            events.push_back(event);
        if (event == "level_started" || event == "tutorial_started")
            levelStartFrame = line["frame"];
    }
    EXPECT_EQ(events, (std::vector<std::string>{"shop_entered", "skin_taken"}));
    EXPECT_GE(closedFrame, 220) << "the close button was pressed by Enter";
    EXPECT_GE(levelStartFrame, 400) << "a key started the run";

    engine::Prefs::ResetForTests();
    ASSERT_TRUE(engine::Prefs::Open(data));
    EXPECT_EQ(engine::Prefs::GetInt("IntDataValue Money"), 410);
    EXPECT_EQ(engine::Prefs::GetString("StringDataValue OwnedSkins"), "Ember\n");
    EXPECT_EQ(engine::Prefs::GetString("StringDataValue WornSkin"), "Ember");
    engine::Prefs::ResetForTests();

    // A relaunch: Enter on the waiting game window presses the shop's button, and the shop opens on the worn skin.
    const testing_support::ProgramRun relaunch = RunWithKeys(folder, "relaunch", "60 key Enter\n", 100);
    ASSERT_EQ(relaunch.status, 0) << relaunch.errors;
    EXPECT_EQ(ChosenNames(folder / "relaunch.jsonl"), (std::vector<std::string>{"Ember"}));
    std::filesystem::remove_all(folder);
}

} // namespace
