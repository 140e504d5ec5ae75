#pragma once

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace testing_support {

// Plays a shipped level's careful path (tests/e2e/paths/NAME.txt, the drags the generator writes for it) as the
// frames go by, whatever loop runs them. Add it on the frame after the tap to play was released.
class CarefulPathDrags : public engine::Component
{
public:
    struct Drag
    {
        int frame = 0; // of the path file, whose run starts on the frame the tap to play is released
        int phase = 0; // engine::PointerPhase
        glm::vec2 at{0.0f};
    };

    // Reads the level's drags; false when it has none.
    bool Load(const std::string& levelName);
    const std::vector<Drag>& Drags() const { return _drags; }
    void Update() override;

    // Adds the drags of `levelName` to a new object of the active scene.
    static CarefulPathDrags& Start(const std::string& levelName);

private:
    std::vector<Drag> _drags;
    size_t _next = 0;
    // The path file's frame this Update stands for: its events are queued for the frame after it.
    int _frame = 0;
};

} // namespace testing_support
