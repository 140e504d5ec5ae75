/*
 * Checks how collision layers are read from config/PhysicsLayers.json, how ignored pairs become
 * bit masks, and what a world falls back to when the file is absent or malformed. Most tests point
 * the asset root at a temporary folder through UseLayersFile and only then ask a PhysicsWorld for
 * its layers, an order they depend on. The limit test skips files and builds the layers directly.
 */
#include "support/SceneTestContext.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ConfigAssets.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

class PhysicsLayersTest : public ::testing::Test
{
protected:
    // An asset folder holding only config/PhysicsLayers.json with `text` (none when text is null).
    void UseLayersFile(const char* text)
    {
        // The folder has a fixed name, so it is wiped first; otherwise the test with null text
        // could find a file left by an earlier one.
        const std::filesystem::path root = testing_support::TempPath("physics_layers_assets");
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "config");
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the root changes.
        if (text)
            std::ofstream(root / "config" / "PhysicsLayers.json") << text;
        Assets::SetRoot(root);
    }
    testing_support::SceneTestContext context;
};

TEST_F(PhysicsLayersTest, TheFileNamesLayersAndThePairsThatNeverMeet)
{
    UseLayersFile(
        R"({"_layers": ["Default", "Player", "Coin"], "_ignoredPairs": [["Coin", "Coin"], ["Default", "Coin"]]})");
    const PhysicsLayers& layers = PhysicsWorld::Current().Layers();
    EXPECT_EQ(layers.Names(), (std::vector<std::string>{"Default", "Player", "Coin"}));
    // A layer's index is its place in the array: Default 0, Player 1, Coin 2.
    EXPECT_TRUE(layers.Collide(1, 2));
    EXPECT_TRUE(layers.Collide(0, 1));
    EXPECT_FALSE(layers.Collide(2, 2));
    EXPECT_FALSE(layers.Collide(0, 2));
    EXPECT_FALSE(layers.Collide(2, 0)) << "symmetric";
    // Player sets bit 1 and Coin bit 2, giving 0b110; the unknown name adds no bit.
    EXPECT_EQ(layers.MaskOf({"Player", "Coin", "Nothing"}), 0b110u);
}

TEST_F(PhysicsLayersTest, WithoutTheFileThereIsOneDefaultLayerMeetingItself)
{
    UseLayersFile(nullptr);
    const PhysicsLayers& layers = PhysicsWorld::Current().Layers();
    EXPECT_EQ(layers.Names(), (std::vector<std::string>{"Default"}));
    EXPECT_TRUE(layers.Collide(0, 0));
}

TEST_F(PhysicsLayersTest, ABadFileIsReportedWithItsPathAndLeavesTheDefault)
{
    struct Case
    {
        const char* text;
        // File path, then the JSON position counted from zero, then the reason. The six messages
        // differ, so a line logged for one case cannot satisfy another.
        const char* message;
    };
    const Case cases[] = {
        {R"({"_layers": ["A", "B"], "_ignoredPairs": [["A", "C"]]})",
         "config/PhysicsLayers.json: /_ignoredPairs/0: unknown layer \"C\""},
        {R"({"_layers": ["A", "B"], "_ignoredPairs": [["A"]]})",
         "config/PhysicsLayers.json: /_ignoredPairs/0: a pair names exactly two layers"},
        {R"({"_layers": ["A", "A"]})", "config/PhysicsLayers.json: /_layers/1: layer \"A\" is listed twice"},
        {R"({"_layers": []})", "config/PhysicsLayers.json: /_layers: at least one layer is needed"},
        {R"({"_layers": "A"})", "config/PhysicsLayers.json: /_layers: expected an array"},
        {R"({"_layers": ["A"], "_matrix": []})", "config/PhysicsLayers.json: /_matrix: unknown field"},
    };
    for (const Case& c : cases) {
        UseLayersFile(c.text);
        // Clearing before the world is built keeps a config loaded for an earlier case from being
        // reused.
        ConfigAssets::Clear();
        const PhysicsWorld world;
        EXPECT_TRUE(context.LogContains(c.message)) << c.text;
        EXPECT_EQ(world.Layers().Names(), (std::vector<std::string>{"Default"})) << c.text;
    }
}

TEST_F(PhysicsLayersTest, TheProjectFileIsValid)
{
    const PhysicsLayers& layers = PhysicsWorld::Current().Layers();
    EXPECT_FALSE(context.LogContains("PhysicsLayers"));
    EXPECT_EQ(layers.Names().front(), "Default");
    // The fallback has exactly one layer, so a second one shows that a real file was read.
    EXPECT_GT(layers.Names().size(), 1u);
}

TEST(PhysicsLayersLimits, AtMostThirtyTwoLayers)
{
    std::vector<std::string> names;
    for (int i = 0; i < 33; ++i)
        names.push_back(fmt::format("L{}", i));
    // 33 names are one more than a 32-bit mask can hold.
    EXPECT_THROW(PhysicsLayers::Make(names, {}), AssetError);
    names.pop_back();
    const PhysicsLayers layers = PhysicsLayers::Make(names, {{"L31", "L0"}});
    // Ignoring L31 with L0 clears bit 0 in the mask of layer 31 and bit 31 in the mask of layer 0;
    // all other bits stay set.
    EXPECT_EQ(layers.CollisionMask(31), 0xFFFFFFFEu);
    EXPECT_EQ(layers.CollisionMask(0), 0x7FFFFFFFu);
}

} // namespace
