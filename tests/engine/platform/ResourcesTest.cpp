/*
 * Checks how a plain name is turned into the text of a resource file. The fixture builds a small
 * assets tree in a temporary directory and points Assets at it, so LoadText reads from its
 * "resources" folder. Files named "secret.json" lie one and two levels above that folder, so a
 * name that escaped would find real content and the test would notice.
 */
#include "support/SceneTestContext.h"

#include "engine/assets/Assets.h"
#include "engine/platform/Resources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("tobble-resources-" + std::to_string(getpid()));
        fs::create_directories(dir / "assets" / "resources");
        Write("assets/resources/Brackenfly.json", R"({"RateUs": true})");
        Write("assets/resources/Notes.txt", "plain text");
        Write("assets/resources/Both.json", "json");
        Write("assets/resources/Both.txt", "txt");
        Write("assets/secret.json", "outside the folder");
        Write("secret.json", "far outside");
        Assets::SetRoot(dir / "assets");
    }
    void TearDown() override
    {
        Assets::SetRoot(savedRoot);
        fs::remove_all(dir);
    }
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }

    testing_support::SceneTestContext context;
    // Read while the fixture is constructed, before SetUp changes the root, so TearDown can put
    // the old one back for later tests.
    const fs::path savedRoot = Assets::Root();
    fs::path dir;
};

TEST_F(ResourcesTest, NamesFindJsonFirstThenText)
{
    EXPECT_EQ(Resources::LoadText("Brackenfly"), R"({"RateUs": true})");
    EXPECT_EQ(Resources::LoadText("Notes"), "plain text");
    EXPECT_EQ(Resources::LoadText("Both"), "json");
    EXPECT_EQ(Resources::LoadText("Missing"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("Brackenfly.json"), std::nullopt) << "the name is given without an extension";
    EXPECT_TRUE(context.LogLines().empty()) << "a missing resource is not an error";
}

TEST_F(ResourcesTest, NamesThatCouldLeaveTheFolderAreRefused)
{
    // The length of 7 keeps the nul and the x behind it. Cut at the nul, the name would be
    // "Notes", which exists and would load.
    const std::string names[] = {"",           ".",           "..",         "../secret", "../../secret",
                                 "sub/secret", "/etc/passwd", "..\\secret", "C:secret",  std::string("Notes\0x", 7)};
    for (const std::string& name : names) {
        EXPECT_FALSE(Resources::IsPlainName(name)) << name;
        EXPECT_EQ(Resources::LoadText(name), std::nullopt) << name;
    }
    EXPECT_TRUE(context.LogContains("warning: Resources: refused the name '../secret': a resource name must be plain"));
    EXPECT_TRUE(context.LogContains("refused the name 'Notes\\x00x'"));
}

} // namespace
