#include "support/ProgramRun.h"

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
// relaunch finds it worn.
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
    std::filesystem::remove_all(folder);
}

} // namespace
