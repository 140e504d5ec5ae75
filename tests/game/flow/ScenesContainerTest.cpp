/*
 * Checks which entries of a ScenesContainer count as levels, first on a list written here and then
 * on the project's own config.
 */
#include "support/SceneTestContext.h"

#include "engine/assets/ConfigAssets.h"
#include "game/flow/ScenesContainer.h"

#include <gtest/gtest.h>

using Infrastructure::SceneReference;
using Infrastructure::ScenesContainer;

namespace {

TEST(ScenesContainer, ScenesOutsideTheBuildAreSkippedAndTheRestMoveDown)
{
    ScenesContainer container;
    container.SetAllScenes({
        {"scenes/levels/A.json", "A", 2},
        {"scenes/levels/Unbuilt.json", "Unbuilt", SceneReference::NOT_IN_BUILD},
        {"", "Missing", 5},
        {"scenes/levels/B.json", "B", 3},
    });
    // Unbuilt and Missing both drop out, the second one despite its build index 5. B moves from
    // position 3 to 1 but keeps build index 3: position and build index are separate numbers.
    const std::vector<SceneReference>& scenes = container.GetScenes();
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0].SceneName(), "A");
    EXPECT_EQ(scenes[1].SceneName(), "B");
    EXPECT_EQ(scenes[1].BuildIndex(), 3);
    EXPECT_EQ(container.GetActiveSceneNames(),
              (std::vector<std::string>{"scenes/levels/A.json", "scenes/levels/B.json"}));
    // A SceneReference converts to its path, not to its scene name.
    const std::string& path = scenes[0];
    EXPECT_EQ(path, "scenes/levels/A.json");
}

TEST(ScenesContainer, ReadsTheProjectListFromItsConfigFile)
{
    testing_support::SceneTestContext context;
    ScenesContainer container = engine::ConfigAssets::Get<ScenesContainer>();
    const std::vector<std::string>& names = container.GetActiveSceneNames();
    // An empty list would let the loop below pass without checking a single scene.
    ASSERT_FALSE(names.empty());
    for (const SceneReference& scene : container.GetScenes())
        EXPECT_NE(scene.BuildIndex(), SceneReference::NOT_IN_BUILD);
}

} // namespace
