#pragma once

#include "game/flow/LevelManagerBase.h"
#include "game/flow/LevelTemplatesContainer.h"
#include "game/flow/TemplateLevelHolder.h"

namespace Infrastructure {

// Builds levels by copying level templates under the scene's level holder.
class TemplateLevelManager : public LevelManagerBase
{
public:
    static void Reflect(engine::Fields<TemplateLevelManager>& f)
    {
        f.Base<LevelManagerBase>()
            .Field("_levelParent", &TemplateLevelManager::_levelParent)
            .Field("_templatesContainer", &TemplateLevelManager::_templatesContainer);
    }

    void Awake() override;
    void Start() override;

    void LoadLevel() override;
    void LoadLevel(int id) override;
    void UnloadLevel(bool editor) override;

    const std::vector<engine::Ref<Level>>& Levels() const { return _templatesContainer.Levels(); }
    // Replaces the project's template list (tools and tests).
    void SetTemplatesContainer(LevelTemplatesContainer container) { _templatesContainer = std::move(container); }

protected:
    int LevelCount() override { return static_cast<int>(Levels().size()); }

private:
    void BuildLevel(const engine::Ref<Level>& levelTemplate, const std::string& entry);
    void LevelLoaded();
    // Moves a stored index saved with an earlier version of the list to this list, once.
    void MigrateStoredIndex() const;
    // Reports that no level can be built from the template list, naming the file the list came from.
    void Fail(const std::string& reason) const;

    engine::Ref<TemplateLevelHolder> _levelParent;
    LevelTemplatesContainer _templatesContainer;
    // The file the template list came from: the scene, or the project's config asset.
    std::string _templatesSource;
};

} // namespace Infrastructure
