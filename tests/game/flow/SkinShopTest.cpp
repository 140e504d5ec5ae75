/*
 * Checks what the skin shop reports to analytics and how it spends the player's money. A recording
 * SDK collects the calls as strings, while prices and names come from the shipped catalog, so a
 * changed price does not break the tests. Money is set through the stored preferences, then
 * reloaded into the resource handler that the shop draws on.
 */
#include "../maker/RecordingSdk.h"
#include "support/SceneTestContext.h"

#include "engine/platform/Prefs.h"
#include "game/flow/GameTypes.h"
#include "game/flow/SkinShop.h"
#include "game/panels/ResourceHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Infrastructure::SkinShop;

class SkinShopTest : public ::testing::Test
{
protected:
    // Members are initialised before this body runs, so the scene context already exists when the
    // types are registered.
    SkinShopTest() { game::RegisterGameTypes(); }

    // Sets the balance instead of adding to it; the reload is needed for the handler to see the
    // value just stored.
    void GiveMoney(int money)
    {
        engine::Prefs::SetInt("IntDataValue Money", money);
        UI::ResourceHandler::LoadAllData();
    }

    testing_support::SceneTestContext context;
    std::shared_ptr<maker_test::RecordingSdk> sdk = maker_test::RecordingSdk::Install();
};

TEST_F(SkinShopTest, EnteringAndBuyingAreReportedAndARefusedBuyIsNot)
{
    const UI::Skin& first = UI::SkinCatalog::Shipped().Skins().at(1);
    SkinShop::Enter();
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{"event shop_entered {}"}));

    // One coin short tests the boundary: the refusal must leave the list of calls empty.
    GiveMoney(first.Price - 1);
    sdk->calls.clear();
    EXPECT_EQ(SkinShop::Buy(first.Name), UI::SkinWardrobe::BuyResult::CannotAfford);
    EXPECT_TRUE(sdk->calls.empty());

    GiveMoney(first.Price);
    EXPECT_EQ(SkinShop::Buy(first.Name), UI::SkinWardrobe::BuyResult::Bought);
    // The JSON object sorts its keys, so the dumped text does not depend on the order written
    // here.
    const nlohmann::json properties = {{"currency", "Money"},
                                       {"rewarded", false},
                                       {"skin_cost", first.Price},
                                       {"skin_name", first.Name},
                                       {"skin_type", first.Type}};
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{"event skin_taken " + properties.dump(),
                                                    "design SkinUnlock:" + first.Name + ":Money"}));
}

TEST_F(SkinShopTest, TheBotTakesTheFirstSkinItCanPayForAndNothingWhenPoor)
{
    const std::vector<UI::Skin>& skins = UI::SkinCatalog::Shipped().Skins();
    GiveMoney(skins.at(1).Price - 1);
    EXPECT_EQ(SkinShop::BuyAndWearFirstAffordable(), std::nullopt);
    // Exactly enough for both skins: the first purchase leaves the second price, and the second
    // leaves 0. The second call must also pass over the skin already bought.
    GiveMoney(skins.at(1).Price + skins.at(2).Price);
    EXPECT_EQ(SkinShop::BuyAndWearFirstAffordable(), skins.at(1).Name);
    EXPECT_EQ(SkinShop::BuyAndWearFirstAffordable(), skins.at(2).Name);
    EXPECT_EQ(UI::SkinWardrobe::Worn(UI::SkinCatalog::Shipped()).Name, skins.at(2).Name);
    EXPECT_EQ(UI::ResourceHandler::GetResourceCount(Enums::ResourceType::Money), 0);
}

} // namespace
