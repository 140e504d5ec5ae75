#pragma once

#include "engine/core/Object.h"
#include "game/flow/Level.h"
#include "game/flow/LevelList.h"

namespace Infrastructure {

// The project's list of level templates (assets/config/LevelTemplatesContainer.json): prefab files whose root
// carries a Level.
class LevelTemplatesContainer : public LevelList<engine::Ref<Level>, engine::Ref<Level>>
{
public:
    static constexpr const char* CONFIG_NAME = "LevelTemplatesContainer";

    static void Reflect(engine::Fields<LevelTemplatesContainer>& f)
    {
        ReflectList(f, "isDebug", "debugLevel", "levels");
    }

    const std::vector<engine::Ref<Level>>& Levels() const { return Entries(); }
    Level* DebugLevel() const { return Debug().Get(); }
};

} // namespace Infrastructure
