/*
 * Checks that a scene with broken JSON is reported by event and by log, whether it was requested
 * with LoadScene or LoadSceneAsync. The fixture writes a small project to a temporary folder, with
 * a good scene 0 and a broken scene 1, and points the global asset root and build list at it. Its
 * destructor puts both back before the folder is deleted.
 */
#include "support/SceneTestContext.h"
#include "support/TestPaths.h"

#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A project whose second scene is not valid JSON.
class SceneLoadFailureTest : public ::testing::Test
{
protected:
    SceneLoadFailureTest() : root(testing_support::TempPath("scene-load-failure"))
    {
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "build.json") << R"({"scenes": ["scenes/Ok.json", "scenes/Bad.json"]})";
        std::ofstream(root / "scenes/Ok.json") << R"({"name": "Ok", "objects": [{"name": "Thing"}]})";
        std::ofstream(root / "scenes/Bad.json") << "{ broken";
        Assets::SetRoot(root);
        // The build list comes from build.json under the asset root, so it has to be read again
        // after each change of root, here and in the destructor.
        SceneManager::ReloadBuildList();
        // Each failure is kept as "index reason", for example "1 scenes/Bad.json: ...", the form
        // the test compares.
        SceneManager::SceneLoadFailed += Delegate<int, const std::string&>(
            [this](int index, const std::string& reason) { failures.push_back(std::to_string(index) + " " + reason); });
    }
    ~SceneLoadFailureTest() override
    {
        Assets::SetRoot(TOBBLE_TEST_ASSETS);
        SceneManager::ReloadBuildList();
        std::filesystem::remove_all(root);
    }

    std::filesystem::path root;
    testing_support::SceneTestContext context;
    std::vector<std::string> failures;
};

TEST_F(SceneLoadFailureTest, DeferredAndAsynchronousLoadsRaiseTheFailureWithTheFile)
{
    struct Case
    {
        const char* name;
        bool async;
    };
    for (const Case c : {Case{"single, at the end of the frame", false}, Case{"additive, asynchronous", true}}) {
        SCOPED_TRACE(c.name);
        // Emptied for each round, so that a size of 1 means one report for this load, neither none
        // nor two.
        failures.clear();
        SceneManager::LoadSceneNow(0);
        std::shared_ptr<AsyncOperation> operation;
        if (c.async)
            operation = SceneManager::LoadSceneAsync(1);
        else
            SceneManager::LoadScene(1);
        context.Frame();
        ASSERT_EQ(failures.size(), 1u);
        // The parser's own wording follows the colon and is left unchecked.
        EXPECT_TRUE(failures[0].starts_with("1 scenes/Bad.json: ")) << failures[0];
        EXPECT_TRUE(context.LogContains("Scene 1 failed to load: scenes/Bad.json"));
        // A failed operation still finishes, so code waiting on IsDone() does not wait forever.
        // The null scene is what tells failure from success.
        if (operation) {
            EXPECT_TRUE(operation->IsDone());
            EXPECT_EQ(operation->GetScene(), nullptr);
        }
    }
}

} // namespace
