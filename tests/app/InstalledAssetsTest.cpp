#include "app/Program.h"
#include "engine/assets/Assets.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A prefix laid out as `cmake --install` does: games/tobble-rush beside share/games/tobble-rush.
fs::path InstalledPrefix(bool withAssets)
{
    const fs::path prefix = testing_support::FreshTestFolder("installed");
    fs::create_directories(prefix / "games");
    std::ofstream(prefix / "games/tobble-rush") << "";
    if (withAssets) {
        fs::create_directories(prefix / "share/games/tobble-rush");
        std::ofstream(prefix / "share/games/tobble-rush/build.json") << "{}";
    }
    return prefix;
}

TEST(InstalledAssetsTest, AnInstalledProgramFindsTheAssetsInstalledBesideIt)
{
    const fs::path prefix = InstalledPrefix(true);
    EXPECT_EQ(app::FindAssetsDir("", (prefix / "games/tobble-rush").string()),
              (prefix / "share/games/tobble-rush").string());
    EXPECT_EQ(app::FindAssetsDir("/chosen", (prefix / "games/tobble-rush").string()), "/chosen");
    fs::remove_all(prefix);
}

TEST(InstalledAssetsTest, WithoutInstalledAssetsTheSourceTreeIsUsed)
{
    const fs::path prefix = InstalledPrefix(false);
    EXPECT_EQ(app::FindAssetsDir("", (prefix / "games/tobble-rush").string()), engine::Assets::Root().string());
    fs::remove_all(prefix);
}

// Started from PATH, argv[0] is a bare name; the program's own file is what the assets are found from.
TEST(InstalledAssetsTest, TheRunningProgramIsFoundWhateverArgvZeroSays)
{
    const fs::path self = app::RunningProgramPath("tobble-rush");
    EXPECT_TRUE(self.is_absolute()) << self;
    EXPECT_TRUE(fs::is_regular_file(self)) << self;
}

} // namespace
