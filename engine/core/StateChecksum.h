#pragma once

#include <cstdint>

namespace engine {

class Runtime;

// A digest of the game state that a replay must reproduce: frame, game time, the random stream, and every live
// object's name, active flag and local transform in creation order. Same inputs and seed, same value.
class StateChecksum
{
public:
    static uint64_t Of(const Runtime& runtime);
};

} // namespace engine
