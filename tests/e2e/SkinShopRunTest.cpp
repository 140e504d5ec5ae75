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

std::vector<Json> ReadLines(const std::filesystem::path& file)
{
    std::vector<Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(Json::parse(line));
    return lines;
}

// A fresh bot that wins its first levels pays for the first skin before level 3, wears it, reports it, and a
// relaunch finds it worn: the store holds it and the relaunched shop opens on it.
TEST(SkinShopRunTest, ABotThatWinsTwoLevelsBuysAndWearsTheFirstSkinForGood)
{
    const std::filesystem::path folder = testing_support::FreshTestFolder("skin-shop-run");
    const std::filesystem::path data = folder / "data";
    const testing_support::ProgramRun run =
        testing_support::RunProgram({"--headless", "--autoplay", "--buy-skin", "--levels", "3", "--data-dir",
                                     data.string(), "--assets", TOBBLE_TEST_ASSETS});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("Autoplay: bought and wears the skin \"Ember\""), std::string::npos) << run.output;

    std::vector<Json> taken;
    bool unlocked = false;
    for (const Json& line : ReadLines(data / "analytics.jsonl")) {
        if (line.value("event", "") == "skin_taken")
            taken.push_back(line["properties"]);
        unlocked = unlocked || line.value("event", "") == "SkinUnlock:Ember:Money";
    }
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], Json::parse(R"({"skin_name": "Ember", "skin_cost": 90, "currency": "Money",
                                        "rewarded": false, "skin_type": "color"})"));
    EXPECT_TRUE(unlocked);

    // What a relaunch reads back.
    engine::Prefs::ResetForTests();
    ASSERT_TRUE(engine::Prefs::Open(data));
    EXPECT_EQ(engine::Prefs::GetString("StringDataValue WornSkin"), "Ember");
    EXPECT_EQ(engine::Prefs::GetString("StringDataValue OwnedSkins"), "Ember\n");
    engine::Prefs::ResetForTests();

    // The relaunched game: Enter on the waiting game window (the fourth level's opening shot over) opens the shop,
    // which opens on the skin worn.
    std::ofstream(folder / "relaunch.txt") << "200 key Enter\n";
    const testing_support::ProgramRun relaunch = testing_support::RunProgram(
        {"--headless", "--data-dir", data.string(), "--assets", TOBBLE_TEST_ASSETS, "--input",
         (folder / "relaunch.txt").string(), "--trace", (folder / "relaunch.jsonl").string(), "--max-frames", "230"});
    ASSERT_EQ(relaunch.status, 0) << relaunch.errors;
    std::vector<std::string> chosen;
    for (const Json& line : testing_support::ReadTrace(folder / "relaunch.jsonl"))
        if (line["kind"] == "label" && line["path"] == "SceneUI/ShopPanel/Sheet/Name")
            chosen.push_back(line["text"]);
    EXPECT_EQ(chosen, (std::vector<std::string>{"Ember"}));
    std::filesystem::remove_all(folder);
}

} // namespace

namespace {

// Presses on a fresh 1080x1920 headless run: accept the policies, open the shop, choose Mint (third cell), try to
// buy it with no money, press above the sheet, close, then tap to play.
constexpr const char* SHOP_PRESSES = "5 down 540 580\n7 up 540 580\n"
                                     "200 down 110 1640\n202 up 110 1640\n"
                                     "260 down 540 1510\n262 up 540 1510\n"
                                     "300 down 540 905\n302 up 540 905\n"
                                     "340 down 540 1800\n342 up 540 1800\n"
                                     "380 down 980 1665\n382 up 980 1665\n"
                                     "440 down 540 600\n442 up 540 600\n";

TEST(SkinShopRunTest, TheShopOpensAboveAWaitingRunRefusesAShortBuyAndHoldsTheTapToPlayUntilClosed)
{
    const std::filesystem::path folder = testing_support::FreshTestFolder("skin-shop-presses");
    const std::filesystem::path data = folder / "data";
    std::ofstream(folder / "input.txt") << SHOP_PRESSES;
    const testing_support::ProgramRun run = testing_support::RunProgram(
        {"--headless", "--data-dir", data.string(), "--assets", TOBBLE_TEST_ASSETS, "--input",
         (folder / "input.txt").string(), "--trace", (folder / "trace.jsonl").string(), "--max-frames", "445"});
    ASSERT_EQ(run.status, 0) << run.errors;

    std::vector<std::string> chosen;
    for (const Json& line : testing_support::ReadTrace(folder / "trace.jsonl"))
        if (line["kind"] == "label" && line["path"] == "SceneUI/ShopPanel/Sheet/Name")
            chosen.push_back(line["text"]);
    EXPECT_EQ(chosen, (std::vector<std::string>{"Classic", "Mint"}));

    std::vector<std::string> events;
    int levelStartFrame = -1;
    for (const Json& line : ReadLines(data / "analytics.jsonl")) {
        const std::string event = line.value("event", "");
        if (event == "shop_entered" || event == "skin_taken")
            events.push_back(event);
        // The first level starts as the tutorial.
        if (event == "level_started" || event == "tutorial_started")
            levelStartFrame = line["frame"];
    }
    EXPECT_EQ(events, (std::vector<std::string>{"shop_entered"}));
    EXPECT_GT(levelStartFrame, 382) << "a press while the shop was open started the run";

    engine::Prefs::ResetForTests();
    ASSERT_TRUE(engine::Prefs::Open(data));
    EXPECT_EQ(engine::Prefs::GetInt("IntDataValue Money"), 0);
    EXPECT_FALSE(engine::Prefs::HasKey("StringDataValue OwnedSkins"));
    engine::Prefs::ResetForTests();
    std::filesystem::remove_all(folder);
}

} // namespace
