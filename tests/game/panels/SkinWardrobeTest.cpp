/*
 * Checks how skins are bought, owned and worn against the preference store, and how skin lists are
 * read from JSON. The rule tests use a small catalog built here, while the shipped catalog is held
 * against the rig prefabs. Money lives both in Prefs and in ResourceHandler, so a test writes the
 * store first and calls LoadAllData before it buys. The last two tests open the store in a
 * directory, drop it from memory and open it again to see what a purchase really saved.
 */
#include "support/SceneTestContext.h"

#include "engine/assets/PrefabLoader.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/PlayerSkin.h"
#include "game/flow/GameTypes.h"
#include "game/panels/ResourceHandler.h"
#include "game/panels/SkinWardrobe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Enums::ResourceType;
using UI::ResourceHandler;
using UI::SkinCatalog;
using UI::SkinWardrobe;
using BuyResult = UI::SkinWardrobe::BuyResult;

const char* MONEY_KEY = "IntDataValue Money";
// The tests seed this value with names that each end in a newline, such as "Red\n", so a change to
// the stored format has to be made here too.
const char* OWNED_KEY = "StringDataValue OwnedSkins";
const char* WORN_KEY = "StringDataValue WornSkin";

// A small list of its own, so the rules do not depend on the shipped prices.
SkinCatalog TestCatalog()
{
    // Plain costs nothing, which makes it the start skin: it counts as owned without being stored,
    // and Worn falls back to it. Red at 50 and Cap at 120 are the prices behind the sums in the
    // tests below.
    return SkinCatalog::Read(nlohmann::json::parse(R"({
        "slots": {"shirt": ["Hips/Spine/Mesh"]},
        "skins": [
            {"name": "Plain", "type": "color", "price": 0, "colors": {"shirt": "#FFFFFF"}},
            {"name": "Red", "type": "color", "price": 50, "colors": {"shirt": "#FF0000"}},
            {"name": "Cap", "type": "accessory", "price": 120,
             "parts": [{"bone": "Hips/Spine/Chest/Head", "mesh": "Cylinder", "color": "#00FF00"}]}
        ]})"),
                             "test skins");
}

class SkinWardrobeTest : public ::testing::Test
{
protected:
    // The body runs after context and catalog are built, and before a test instantiates a prefab
    // that carries game components.
    SkinWardrobeTest() { game::RegisterGameTypes(); }

    testing_support::SceneTestContext context;
    SkinCatalog catalog = TestCatalog();
};

TEST_F(SkinWardrobeTest, ABuyPaysOnlyWhenTheBalanceCoversAnUnownedSkin)
{
    // The first two rows stand on either side of Red's price: 50 buys it and leaves 0, while 49 is
    // refused and stays 49. In the last row 130 - 120 leaves 10. A refusal changes neither the
    // money nor the list, and Plain is expected as owned although no row stores it.
    const struct
    {
        int money;
        const char* owned;
        const char* name;
        BuyResult result;
        int moneyAfter;
        std::vector<std::string> ownedAfter;
    } cases[] = {
        {50, "", "Red", BuyResult::Bought, 0, {"Plain", "Red"}},
        {49, "", "Red", BuyResult::CannotAfford, 49, {"Plain"}},
        {500, "Red\n", "Red", BuyResult::AlreadyOwned, 500, {"Plain", "Red"}},
        {500, "", "Plain", BuyResult::AlreadyOwned, 500, {"Plain"}},
        {500, "", "Gone", BuyResult::Unknown, 500, {"Plain"}},
        {130, "Red\n", "Cap", BuyResult::Bought, 10, {"Plain", "Red", "Cap"}},
    };
    for (const auto& c : cases) {
        // Each row starts from a reset store, so what an earlier row bought cannot carry over.
        engine::Prefs::ResetForTests();
        engine::Prefs::SetInt(MONEY_KEY, c.money);
        engine::Prefs::SetString(OWNED_KEY, c.owned);
        // The load follows the writes, so that the handler starts with this row's money and not
        // with the balance of the row before.
        ResourceHandler::LoadAllData();
        EXPECT_EQ(SkinWardrobe::Buy(catalog, c.name), c.result) << c.name << " with " << c.money;
        EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), c.moneyAfter) << c.name;
        // The handler and the store are compared separately: a purchase has to reach both by the
        // time Buy returns.
        EXPECT_EQ(engine::Prefs::GetInt(MONEY_KEY), c.moneyAfter) << c.name;
        EXPECT_EQ(SkinWardrobe::Owned(catalog), c.ownedAfter) << c.name;
    }
}

TEST_F(SkinWardrobeTest, OnlyOwnedSkinsCanBeWornAndAStrangeStoredNameFallsBackToTheStart)
{
    // Retired is stored as owned but is missing from the catalog, like a skin taken off the list
    // after somebody bought it.
    engine::Prefs::SetString(OWNED_KEY, "Red\nRetired\n");
    EXPECT_FALSE(SkinWardrobe::Wear(catalog, "Cap"));
    EXPECT_EQ(SkinWardrobe::Worn(catalog).Name, "Plain");
    EXPECT_TRUE(SkinWardrobe::Wear(catalog, "Red"));
    EXPECT_EQ(engine::Prefs::GetString(WORN_KEY), "Red");
    EXPECT_EQ(SkinWardrobe::Worn(catalog).Name, "Red");

    // Written around Wear, because the store is the one way to get an unknown name in as the worn
    // skin.
    engine::Prefs::SetString(WORN_KEY, "Retired");
    EXPECT_EQ(SkinWardrobe::Worn(catalog).Name, "Plain");
    EXPECT_NE(context.LogLines().back().find("\"Retired\""), std::string::npos) << context.LogLines().back();
    // Read again and again (every dressing reads it), the bad name is logged once.
    const size_t lines = context.LogLines().size();
    for (int read = 0; read < 3; ++read)
        EXPECT_EQ(SkinWardrobe::Worn(catalog).Name, "Plain");
    EXPECT_EQ(context.LogLines().size(), lines);
    // Names that the catalog does not know are left out of the owned list, and the free skin is
    // added to it.
    EXPECT_EQ(SkinWardrobe::Owned(catalog), (std::vector<std::string>{"Plain", "Red"}));
}

TEST_F(SkinWardrobeTest, TheShippedListHasTenLooksOfBothKindsOnTheRigsOwnBones)
{
    const SkinCatalog& shipped = SkinCatalog::Shipped();
    ASSERT_GE(shipped.Skins().size(), 10u);
    EXPECT_EQ(shipped.Start().Price, 0);
    std::set<std::string> types;
    // Part bones and slot paths are looked up from the root of this rig, so renaming a bone in the
    // prefab breaks the catalog entries that name it.
    engine::GameObject& rig = engine::PrefabLoader::Instantiate("prefabs/rigs/Player.json");
    for (const UI::Skin& skin : shipped.Skins()) {
        types.insert(skin.Type);
        for (const UI::SkinPart& part : skin.Parts)
            EXPECT_NE(rig.GetTransform().Find(part.Bone), nullptr) << skin.Name << ": " << part.Bone;
    }
    for (const auto& [slot, paths] : shipped.Slots())
        for (const std::string& path : paths)
            EXPECT_NE(rig.GetTransform().Find(path), nullptr) << slot << ": " << path;
    // Comparing whole sets demands that both kinds occur and that no third one does.
    EXPECT_EQ(types, (std::set<std::string>{"accessory", "color"}));
}

TEST_F(SkinWardrobeTest, BrokenListsAreRefusedWithTheirPath)
{
    // Each row breaks a rule, and `where` is a fragment that the error text must contain. In the
    // second row the sole skin costs 5, so there is no free one to start with. In the fourth the
    // name A is repeated, and the complaint points at the second entry, index 1.
    const struct
    {
        const char* json;
        const char* where;
    } cases[] = {
        {R"({"skins": []})", "no skins"},
        {R"({"skins": [{"name": "A", "type": "color", "price": 5}]})", "costs nothing"},
        {R"({"skins": [{"name": "A", "type": "hat", "price": 0}]})", "/skins/0"},
        {R"({"skins": [{"name": "A", "type": "color", "price": 0}, {"name": "A", "type": "color", "price": 1}]})",
         "/skins/1"},
        {R"({"skins": [{"name": "A", "type": "color", "price": 0, "colors": {"hat": "#FFFFFF"}}]})", "colors/hat"},
        {R"({"skins": [{"name": "A", "type": "accessory", "price": 0, "parts": [{"bone": "Hips", "mesh": "Tea"}]}]})",
         "parts/0/mesh"},
    };
    for (const auto& c : cases) {
        try {
            SkinCatalog::Read(nlohmann::json::parse(c.json), "broken skins");
            // ADD_FAILURE notes the failure and lets the loop go on to the other rows, where an
            // ASSERT would leave the test.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const engine::AssetError& error) {
            EXPECT_NE(std::string(error.what()).find(c.where), std::string::npos) << error.what();
        }
    }
}

TEST_F(SkinWardrobeTest, TheRigWearsTheSkinAndFollowsAChange)
{
    // Large enough to pay for whichever accessory is picked below, so the test need not know the
    // shipped prices.
    engine::Prefs::SetInt(MONEY_KEY, 1000000);
    ResourceHandler::LoadAllData();
    const SkinCatalog& shipped = SkinCatalog::Shipped();
    engine::GameObject& player = engine::PrefabLoader::Instantiate("prefabs/Player.json");
    engine::GameObject& rig = player.GetTransform().Find("Model")->GetGameObject();
    auto* skin = rig.GetComponent<Gameplay::PlayerSkin>();
    ASSERT_NE(skin, nullptr);
    // No frame has run yet, so the rig must already be dressed when Instantiate returns.
    EXPECT_EQ(skin->ShownName(), shipped.Start().Name);
    const std::string shirt = shipped.Slots().at("shirt").front();
    auto* shirtRenderer = rig.GetTransform().Find(shirt)->GetGameObject().GetComponent<engine::MeshRenderer>();
    const engine::Color startShirt = shirtRenderer->GetColor();

    // Takes the first skin that both adds parts and recolours the shirt, so that one change of
    // skin exercises both effects.
    const UI::Skin* accessory = nullptr;
    for (const UI::Skin& candidate : shipped.Skins())
        if (!accessory && !candidate.Parts.empty() && candidate.Colors.contains("shirt"))
            accessory = &candidate;
    ASSERT_NE(accessory, nullptr);
    ASSERT_EQ(SkinWardrobe::Buy(shipped, accessory->Name), BuyResult::Bought);
    ASSERT_TRUE(SkinWardrobe::Wear(shipped, accessory->Name));
    // The rig follows within the call to Wear; no frame is run before these checks.
    EXPECT_EQ(skin->ShownName(), accessory->Name);
    EXPECT_EQ(shirtRenderer->GetColor(), accessory->Colors.at("shirt"));
    engine::Transform* bone = rig.GetTransform().Find(accessory->Parts.front().Bone);
    // Counts the direct children of the bone that have a mesh and a name starting with "Skin ",
    // which leaves out the rig's own children. It looks afresh at each call, so it can be used
    // before and after a change.
    auto parts = [&] {
        int count = 0;
        for (engine::Transform* child : bone->Children())
            count += child->GetGameObject().GetComponent<engine::MeshRenderer>() &&
                     child->GetGameObject().Name().starts_with("Skin ");
        return count;
    };
    // At least one rather than exactly one, since the skin may hang several parts on the same
    // bone.
    EXPECT_GE(parts(), 1);

    // Going back must undo both effects, or parts and colours would pile up with each change. The
    // count of 0 also relies on the start skin having no part on this bone.
    ASSERT_TRUE(SkinWardrobe::Wear(shipped, shipped.Start().Name));
    EXPECT_EQ(shirtRenderer->GetColor(), startShirt);
    EXPECT_EQ(parts(), 0);
}

// Kills are played by dropping the store without saving, then opening the file again.
class SkinStoreTest : public SkinWardrobeTest
{
protected:
    void SetUp() override
    {
        engine::Prefs::ResetForTests();
        // The process id keeps test runs that go on side by side out of each other's directory.
        // Removing the directory first clears what an earlier process with the same id may have
        // left.
        dir = fs::temp_directory_path() / ("tobble-skins-" + std::to_string(getpid()));
        fs::remove_all(dir);
        ASSERT_TRUE(engine::Prefs::Open(dir));
        engine::Prefs::SetInt(MONEY_KEY, 70);
        // Saved at once, so that a relaunch finds 70 in the file even if nothing else is written.
        ASSERT_TRUE(engine::Prefs::Save());
        ResourceHandler::LoadAllData();
    }
    void TearDown() override
    {
        // The store is dropped before its directory is deleted.
        engine::Prefs::ResetForTests();
        fs::remove_all(dir);
    }
    // ResourceHandler is not loaded again here, so after a relaunch the tests read the money from
    // Prefs. A failed ASSERT leaves just this helper, and the calling test runs on.
    void KillAndRelaunch()
    {
        engine::Prefs::ResetForTests();
        ASSERT_TRUE(engine::Prefs::Open(dir));
    }
    fs::path dir;
};

TEST_F(SkinStoreTest, OneCommitHoldsThePaymentAndTheSkin)
{
    // The test never saves after this, so whatever outlives the kill was written by Buy itself.
    ASSERT_EQ(SkinWardrobe::Buy(catalog, "Red"), BuyResult::Bought);
    const std::vector<nlohmann::json> commits = context.TraceOf("prefs");
    ASSERT_FALSE(commits.empty());
    std::set<std::string> keys;
    for (const nlohmann::json& key : commits.back()["keys"])
        keys.insert(key["key"].get<std::string>());
    // Both keys have to be in the same commit. With two commits, a kill between them could take
    // the money without giving the skin, or the reverse.
    EXPECT_TRUE(keys.contains(MONEY_KEY) && keys.contains(OWNED_KEY)) << commits.back().dump();

    KillAndRelaunch();
    // 70 in the file minus the 50 for Red.
    EXPECT_EQ(engine::Prefs::GetInt(MONEY_KEY), 20);
    EXPECT_EQ(SkinWardrobe::Owned(catalog), (std::vector<std::string>{"Plain", "Red"}));
}

TEST_F(SkinStoreTest, AWornSkinSurvivesARelaunchAndARefusedBuyLeavesTheFileAsItWas)
{
    ASSERT_EQ(SkinWardrobe::Buy(catalog, "Red"), BuyResult::Bought);
    ASSERT_TRUE(SkinWardrobe::Wear(catalog, "Red"));
    EXPECT_EQ(SkinWardrobe::Buy(catalog, "Cap"), BuyResult::CannotAfford);
    // Red left 20, too little for Cap at 120. Nothing pending here means that Wear saved its own
    // change and that the refused purchase touched nothing.
    EXPECT_FALSE(engine::Prefs::HasUnsavedChanges());

    KillAndRelaunch();
    EXPECT_EQ(SkinWardrobe::Worn(catalog).Name, "Red");
    EXPECT_EQ(engine::Prefs::GetInt(MONEY_KEY), 20);
    EXPECT_EQ(SkinWardrobe::Owned(catalog), (std::vector<std::string>{"Plain", "Red"}));
}

} // namespace
