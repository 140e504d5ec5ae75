#pragma once

#include "engine/core/Object.h"
#include "game/flow/Level.h"
#include "game/flow/LevelList.h"

#include <vector>

namespace Infrastructure {

// Where each index of an earlier shipped list of levels went in this one.
struct PreviousLevelList
{
    static void Reflect(engine::Fields<PreviousLevelList>& f)
    {
        f.Field("version", &PreviousLevelList::version).Field("nextIndex", &PreviousLevelList::nextIndex);
    }

    int version = 0;
    std::vector<int> nextIndex;
};

// The project's list of level templates (assets/config/LevelTemplatesContainer.json): prefab files whose root
// carries a Level.
class LevelTemplatesContainer : public LevelList<engine::Ref<Level>, engine::Ref<Level>>
{
public:
    static constexpr const char* CONFIG_NAME = "LevelTemplatesContainer";

    static void Reflect(engine::Fields<LevelTemplatesContainer>& f)
    {
        ReflectList(f, "isDebug", "debugLevel", "levels");
        f.Field("listVersion", &LevelTemplatesContainer::listVersion)
            .Field("previousLists", &LevelTemplatesContainer::previousLists);
    }

    const std::vector<engine::Ref<Level>>& Levels() const { return Entries(); }
    Level* DebugLevel() const { return Debug().Get(); }

    // The stored level index of a player saved on an earlier version of the list, moved to the level that
    // replaced that one; unchanged when it is already this list's or the version is not known.
    int MigratedIndex(int storedVersion, int storedIndex) const
    {
        for (const PreviousLevelList& previous : previousLists)
            if (previous.version == storedVersion && storedIndex >= 0 &&
                storedIndex < static_cast<int>(previous.nextIndex.size()))
                return previous.nextIndex[static_cast<size_t>(storedIndex)];
        return storedIndex;
    }

    // Raised whenever the order of the levels changes; a saved index names a level of the list it was saved with.
    int listVersion = 1;
    std::vector<PreviousLevelList> previousLists;
};

} // namespace Infrastructure
