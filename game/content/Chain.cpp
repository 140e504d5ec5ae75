/*
 * Fills the chain one sawtooth at a time: Awake takes the path from its own object and starts a
 * coroutine that copies the template, hands the copy that path and waits before the next.
 */
#include "game/content/Chain.h"

#include "engine/core/Instantiate.h"
#include "game/content/Sawtooth.h"

namespace Gameplay {

void Chain::Reflect(engine::Fields<Chain>& f)
{
    f.Field("_sawtoothTemplate", &Chain::_sawtoothTemplate)
        .Field("_sawtoothNumber", &Chain::_sawtoothNumber)
        .Field("_spawnDelay", &Chain::_spawnDelay);
}

void Chain::Awake()
{
    _pathCreator.Reset(GetComponent<engine::SplinePath>());
    StartCoroutine(SpawnSawteeth());
}

engine::Routine Chain::SpawnSawteeth()
{
    // With a count of 3, copies appear after 0, 1 and 2 delays.
    while (static_cast<int32_t>(_sawteeth.size()) < _sawtoothNumber) {
        engine::GameObject& copy = engine::Instantiate(_sawtoothTemplate->GetGameObject(), &GetTransform());
        copy.SetActive(true);
        auto* tooth = copy.GetComponent<Sawtooth>();
        tooth->SetPath(*_pathCreator);
        _sawteeth.emplace_back(tooth);
        co_await engine::WaitForSeconds{_spawnDelay};
    }
}

} // namespace Gameplay
