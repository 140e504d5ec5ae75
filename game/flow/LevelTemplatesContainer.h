#pragma once

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/flow/Level.h"

#include <vector>

namespace Infrastructure {

// The project's list of level templates (assets/config/LevelTemplatesContainer.json): prefab files whose root
// carries a Level.
class LevelTemplatesContainer
{
public:
    static constexpr const char* CONFIG_NAME = "LevelTemplatesContainer";

    static void Reflect(engine::Fields<LevelTemplatesContainer>& f)
    {
        f.Field("isDebug", &LevelTemplatesContainer::isDebug)
            .Field("debugLevel", &LevelTemplatesContainer::debugLevel)
            .Field("levels", &LevelTemplatesContainer::levels);
    }

    const std::vector<engine::Ref<Level>>& Levels() const { return levels; }
    bool IsDebug() const { return isDebug; }
    Level* DebugLevel() const { return debugLevel.Get(); }
    // Names no level at all: neither a list nor a debug level.
    bool IsEmpty() const { return levels.empty() && !isDebug && !debugLevel; }

    bool isDebug = false;
    engine::Ref<Level> debugLevel;
    std::vector<engine::Ref<Level>> levels;
};

} // namespace Infrastructure
