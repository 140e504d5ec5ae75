#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/flow/LevelManagerBase.h"
#include "game/flow/LevelManagerBaseType.h"
#include "game/flow/SceneBasedLevelManager.h"
#include "game/flow/TemplateLevelManager.h"
#include "game/panels/IDevLevelLoader.h"

namespace Infrastructure {

// Owns the level manager the game scene names in _baseType: on creation it keeps (or adds) the manager of that
// kind on its object and removes the other one.
class LevelManagerController : public engine::Behaviour, public UI::IDevLevelLoader
{
public:
    static void Reflect(engine::Fields<LevelManagerController>& f)
    {
        f.Field("_baseType", &LevelManagerController::_baseType)
            .Field("_templateLevelManager", &LevelManagerController::_templateLevelManager)
            .Field("_sceneBasedLevelManager", &LevelManagerController::_sceneBasedLevelManager);
    }

    // The kind of the last controller created in this process (the developer tools read it).
    static LevelManagerBaseType BaseType;

    void Awake() override;
    // Fills the field of the configured kind from the object when it is empty; Current is not changed.
    void Initialize();

    // The active manager; valid from the moment the controller has been created.
    LevelManagerBase* Current() const { return _current.Get(); }
    TemplateLevelManager* GetTemplateLevelManager() const { return _templateLevelManager.Get(); }
    SceneBasedLevelManager* GetSceneBasedLevelManager() const { return _sceneBasedLevelManager.Get(); }

    bool UsesLevelTemplates() const override { return BaseType == LevelManagerBaseType::Templates; }
    int LevelTemplateCount() const override;
    std::vector<std::string> LevelScenePaths() const override;
    void LoadLevelAt(int id) override;

private:
    void CheckManagers();
    template <class Keep, class Remove> Keep& KeepOnly();

    LevelManagerBaseType _baseType = LevelManagerBaseType::Templates;
    engine::Ref<TemplateLevelManager> _templateLevelManager;
    engine::Ref<SceneBasedLevelManager> _sceneBasedLevelManager;
    engine::Ref<LevelManagerBase> _current;
};

} // namespace Infrastructure
