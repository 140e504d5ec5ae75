#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/tween/SplinePath.h"

#include <cstdint>
#include <vector>

namespace Gameplay {

class Sawtooth;

// A moving chain of saw teeth: from creation it makes _sawtoothNumber copies of the tooth template, one every
// _spawnDelay seconds, each travelling the path on this object, so the teeth form an evenly spaced train.
class Chain : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<Chain>& f);

    // Takes the path on this object and starts making teeth; the first appears at once.
    void Awake() override;

    const std::vector<engine::Ref<Sawtooth>>& Sawteeth() const { return _sawteeth; }

private:
    engine::Routine SpawnSawteeth();

    // Kept switched off in the asset; every copy is switched on.
    engine::Ref<Sawtooth> _sawtoothTemplate;
    int32_t _sawtoothNumber = 10;
    // Seconds between two teeth.
    float _spawnDelay = 0.1f;
    engine::Ref<engine::SplinePath> _pathCreator;
    std::vector<engine::Ref<Sawtooth>> _sawteeth;
};

} // namespace Gameplay
