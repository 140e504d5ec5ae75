#include "support/FlowTestScene.h"

#include "engine/assets/ConfigAssets.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/LevelManagerSettings.h"

using namespace flow_test;
using Infrastructure::LevelManagerBaseType;
using Infrastructure::LevelManagerController;
using Infrastructure::SceneBasedLevelManager;
using Infrastructure::TemplateLevelManager;

namespace {

class LevelManagerControllerTest : public FlowTest
{
};

TEST_F(LevelManagerControllerTest, KeepsOnlyTheManagerOfTheConfiguredKind)
{
    struct Case
    {
        const char* name;
        LevelManagerBaseType type;
        bool withTemplates;
        bool withScenes;
    };
    const Case cases[] = {
        {"templates, both present", LevelManagerBaseType::Templates, true, true},
        {"templates, none present", LevelManagerBaseType::Templates, false, false},
        {"scenes, only the template manager present", LevelManagerBaseType::Scenes, true, false},
        {"scenes, both present", LevelManagerBaseType::Scenes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ConfigAssets::Set(Infrastructure::LevelManagerSettings{c.type});
        engine::GameObject& object = engine::GameObject::Create("LevelManager");
        object.SetActive(false);
        object.AddComponent<LevelManagerController>();
        if (c.withTemplates)
            object.AddComponent<TemplateLevelManager>();
        if (c.withScenes)
            object.AddComponent<SceneBasedLevelManager>();
        object.SetActive(true);
        auto* controller = object.GetComponent<LevelManagerController>();
        EXPECT_EQ(LevelManagerController::BaseType, c.type);
        if (c.type == LevelManagerBaseType::Scenes) {
            EXPECT_NE(object.GetComponent<SceneBasedLevelManager>(), nullptr);
            EXPECT_EQ(object.GetComponent<TemplateLevelManager>(), nullptr);
            EXPECT_EQ(controller->Current(), object.GetComponent<SceneBasedLevelManager>());
            EXPECT_EQ(controller->GetTemplateLevelManager(), nullptr);
        } else {
            EXPECT_NE(object.GetComponent<TemplateLevelManager>(), nullptr);
            EXPECT_EQ(object.GetComponent<SceneBasedLevelManager>(), nullptr);
            EXPECT_EQ(controller->Current(), object.GetComponent<TemplateLevelManager>());
            EXPECT_EQ(controller->GetSceneBasedLevelManager(), nullptr);
        }
        EXPECT_EQ(object.GetComponents<Infrastructure::LevelManagerBase>().size(), 1u);
        engine::Object::DestroyImmediate(&object);
    }
}

} // namespace
