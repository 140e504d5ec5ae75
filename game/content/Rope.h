#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

namespace Gameplay {

// A hanging chain of physics links, held still until a story scene drops it; then every link falls and is
// pushed once along its own direction.
class Rope : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<Rope>& f);

    // Takes the bodies of this object and its active children, in hierarchy order, and holds them still.
    void Awake() override;
    // Plays the puff and lets every link fall with a push of PushDirection × _pushStrength; again on a second call.
    void DropRope();

    const std::vector<engine::Ref<engine::Rigidbody>>& RopeParts() const { return _ropeParts; }

private:
    void Collect(const engine::GameObject& object);

    engine::Ref<engine::ParticleSystem> _puff;
    float _pushStrength = 50.0f;
    std::vector<engine::Ref<engine::Rigidbody>> _ropeParts;
};

} // namespace Gameplay
