#pragma once

#include "engine/core/Component.h"

namespace engine {

// Marks a window object: each change of its active state writes an `active` trace line with its path.
// Objects with a Canvas trace by themselves, so the marker stays quiet there.
class TraceActive : public Component
{
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Write(bool active) const;
};

} // namespace engine
