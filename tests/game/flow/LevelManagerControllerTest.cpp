/*
 * Checks which level manager is left on an object that carries a LevelManagerController, and where
 * a manager takes its level list from. Both tests are driven by a table: a row is turned into
 * component JSON, built into one object by BuildManager, inspected through its components, then
 * destroyed before the next row. Expected template names come from the project's own config file,
 * so that list can change without touching the test, while the expected scene paths are written
 * out in the table.
 */
#include "support/FlowTestScene.h"
#include "support/TestPaths.h"

#include "game/flow/LevelManagerController.h"

#include <filesystem>
#include <fstream>

using namespace flow_test;
using Infrastructure::LevelManagerBaseType;
using Infrastructure::LevelManagerController;
using Infrastructure::SceneBasedLevelManager;
using Infrastructure::TemplateLevelManager;

namespace {

// The root names of the project's level templates, in their listed order (each template is named after its file).
std::vector<std::string> ProjectTemplateNames()
{
    std::ifstream file(std::filesystem::path(TOBBLE_TEST_ASSETS) / "config" / "LevelTemplatesContainer.json");
    const engine::Json container = engine::Json::parse(file);
    std::vector<std::string> names;
    // An asset path is cut down to its stem, so "levels/Level2.json" gives "Level2", which is what
    // the built template's root object is compared with.
    for (const engine::Json& entry : container["levels"])
        names.push_back(std::filesystem::path(entry["asset"].get<std::string>()).stem().string());
    return names;
}

class LevelManagerControllerTest : public FlowTest
{
protected:
    // Runs after every test of the fixture, so a row that swaps or adds a manager must also get
    // through without reporting an error.
    void TearDown() override { ExpectNoErrors(); }

    // One "LevelManager" object with the given components (JSON objects, comma-separated), as a scene holds it.
    engine::GameObject& BuildManager(const std::string& components)
    {
        // The array has a single root, so front() is the manager object. The reference is dead
        // once a test destroys that object.
        return *Build(R"([{"name": "LevelManager", "components": [)" + components + "]}]").front();
    }
};

// The kind named by the scene decides the result, not the components that happen to be present: a
// manager of the other kind is removed, and a missing one of the right kind is added. For example,
// "Scenes" with just a TemplateLevelManager ends with just a SceneBasedLevelManager.
TEST_F(LevelManagerControllerTest, KeepsOnlyTheManagerOfTheKindTheSceneNames)
{
    struct Case
    {
        const char* name;
        const char* baseType; // the scene's _baseType, or null when the scene leaves it out
        LevelManagerBaseType type;
        // These two flags say which managers the scene already lists beside the controller; both
        // may be false.
        bool withTemplates;
        bool withScenes;
    };
    const Case cases[] = {
        {"templates, both present", "Templates", LevelManagerBaseType::Templates, true, true},
        {"templates, none present", "Templates", LevelManagerBaseType::Templates, false, false},
        {"left out, both present", nullptr, LevelManagerBaseType::Templates, true, true},
        {"scenes, only the template manager present", "Scenes", LevelManagerBaseType::Scenes, true, false},
        {"scenes, both present", "Scenes", LevelManagerBaseType::Scenes, true, true},
        {"scenes, none present", "Scenes", LevelManagerBaseType::Scenes, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string components = R"({"type": "LevelManagerController")";
        // Without a base type the key is omitted altogether rather than written as null, which is
        // how the "left out" row reaches the default of Templates.
        if (c.baseType)
            components += std::string(R"(, "_baseType": ")") + c.baseType + "\"";
        components += "}";
        if (c.withTemplates)
            components += R"(, {"type": "TemplateLevelManager"})";
        if (c.withScenes)
            components += R"(, {"type": "SceneBasedLevelManager"})";
        engine::GameObject& object = BuildManager(components);
        auto* controller = object.GetComponent<LevelManagerController>();
        // BaseType belongs to the class, not to this controller, so its value outlives the object
        // and the next row's controller has to set it again.
        EXPECT_EQ(LevelManagerController::BaseType, c.type);
        if (c.type == LevelManagerBaseType::Scenes) {
            EXPECT_NE(object.GetComponent<SceneBasedLevelManager>(), nullptr);
            EXPECT_EQ(object.GetComponent<TemplateLevelManager>(), nullptr);
            EXPECT_EQ(controller->Current(), object.GetComponent<SceneBasedLevelManager>());
            // The getter for the kind not chosen must give null rather than a pointer to the
            // removed component.
            EXPECT_EQ(controller->GetTemplateLevelManager(), nullptr);
        } else {
            EXPECT_NE(object.GetComponent<TemplateLevelManager>(), nullptr);
            EXPECT_EQ(object.GetComponent<SceneBasedLevelManager>(), nullptr);
            EXPECT_EQ(controller->Current(), object.GetComponent<TemplateLevelManager>());
            EXPECT_EQ(controller->GetSceneBasedLevelManager(), nullptr);
        }
        // Counting through the base class catches a second manager of the right kind, which the
        // GetComponent checks above would not notice.
        EXPECT_EQ(object.GetComponents<Infrastructure::LevelManagerBase>().size(), 1u);
        // Removal is immediate because the next row builds another object named "LevelManager" in
        // the same scene.
        engine::Object::DestroyImmediate(&object);
    }
}

// A list given by the scene is used as it is, even when it is shorter than the project's. A
// missing list and an empty one are treated alike: both fall back to the project's list.
TEST_F(LevelManagerControllerTest, TheScenesLevelListWinsAndTheProjectsFillsAnEmptyOne)
{
    struct Case
    {
        const char* name;
        const char* component;
        std::vector<std::string> levels; // template names, or scene paths
    };
    const Case cases[] = {
        {"templates named by the scene",
         R"({"type": "TemplateLevelManager", "_templatesContainer": {"levels": [{"asset": "levels/Level2.json"}]}})",
         {"Level2"}},
        {"templates left out", R"({"type": "TemplateLevelManager"})", ProjectTemplateNames()},
        {"an empty template list", R"({"type": "TemplateLevelManager", "_templatesContainer": {"levels": []}})",
         ProjectTemplateNames()},
        {"scenes named by the scene",
         R"({"type": "SceneBasedLevelManager", "_scenesContainer": {"_allScenes": [)"
         R"({"_scenePath": "scenes/levels/Level2.json", "_sceneName": "Level2", "_buildIndex": 3}]}})",
         {"scenes/levels/Level2.json"}},
        {"scenes left out",
         R"({"type": "SceneBasedLevelManager"})",
         {"scenes/levels/Level1.json", "scenes/levels/Level2.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& object = BuildManager(c.component);
        std::vector<std::string> levels;
        // These rows have no controller, so the object keeps the one manager it was built with and
        // just one of the two lookups adds names.
        if (auto* templates = object.GetComponent<TemplateLevelManager>())
            for (const engine::Ref<Infrastructure::Level>& level : templates->Levels())
                levels.push_back(level->GetGameObject().Name());
        if (auto* scenes = object.GetComponent<SceneBasedLevelManager>())
            for (const Infrastructure::SceneReference& scene : scenes->Scenes())
                levels.push_back(scene.ScenePath());
        // Whole vectors are compared, so the order of the levels matters as well as their names.
        EXPECT_EQ(levels, c.levels);
        engine::Object::DestroyImmediate(&object);
    }
}

} // namespace
