#pragma once

#include <glm/vec3.hpp>

namespace Common {

// A pooled collect effect (the content's ItemParticle): moves to a world position and plays there. The effect
// is expected to switch its own object off when it finishes, which hands it back to the pool.
class ICollectParticle
{
public:
    virtual ~ICollectParticle() = default;
    virtual void Play(glm::vec3 playPosition) = 0;
};

} // namespace Common
