#pragma once

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace UI {

// What the developer panel needs of the level flow: the level list and a way to build any entry of it. The level
// manager controller implements it; the panel finds it with FindObjectOfType.
class IDevLevelLoader
{
public:
    virtual ~IDevLevelLoader() = default;
    // True when levels are templates copied into the game scene, false when they are scenes of their own.
    virtual bool UsesLevelTemplates() const = 0;
    virtual int LevelTemplateCount() const = 0;
    virtual std::vector<std::string> LevelScenePaths() const = 0;
    // Builds the level at list index `id` on the current manager; the stored index is left alone.
    virtual void LoadLevelAt(int id) = 0;

    // The loader in the loaded scenes as a reference that reads as null once it is gone, or null.
    static engine::Ref<engine::Component> Find()
    {
        return engine::Ref<engine::Component>(
            dynamic_cast<engine::Component*>(engine::FindObjectOfType<IDevLevelLoader>()));
    }
    static IDevLevelLoader* From(const engine::Ref<engine::Component>& found)
    {
        return dynamic_cast<IDevLevelLoader*>(found.Get());
    }
    // "Level 0", "Level 1", ... one entry per level template.
    static std::vector<std::string> TemplateLabels(int count)
    {
        std::vector<std::string> labels;
        for (int index = 0; index < count; ++index)
            labels.push_back(fmt::format("Level {0}", index));
        return labels;
    }
};

} // namespace UI
