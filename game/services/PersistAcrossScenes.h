#pragma once

#include "engine/core/Component.h"

namespace Common {

// Keeps its object (with the whole hierarchy it belongs to) alive across single scene loads.
class PersistAcrossScenes : public engine::Behaviour
{
public:
    void Awake() override;
};

} // namespace Common
