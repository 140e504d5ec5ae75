/*
 * Replays recorded pointer events against a running level. Load parses the level's text file into
 * a list of drags, and each Update moves the frame counter on by one and queues the events that
 * have come due. The list is walked once, front to back, so the file's lines must be in frame
 * order.
 */
#include "support/CarefulPath.h"
#include "support/TestPaths.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {

// The generator's drag scripts release the tap to play on this frame.
constexpr int RUN_START_FRAME = 32;

std::filesystem::path PathFile(const std::string& levelName)
{
    return std::filesystem::path(TOBBLE_TEST_ASSETS).parent_path() / "tests" / "e2e" / "paths" / (levelName + ".txt");
}

} // namespace

bool CarefulPathDrags::Load(const std::string& levelName)
{
    _drags.clear();
    std::ifstream in(PathFile(levelName));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        Drag drag;
        std::string phase;
        // A line reads as frame, phase, x and y; one that lacks any of them is dropped by the
        // check below.
        words >> drag.frame >> phase >> drag.at.x >> drag.at.y;
        // The tap to play is the test's own.
        if (!words || drag.frame <= RUN_START_FRAME)
            continue;
        drag.phase = static_cast<int>(phase == "down"   ? engine::PointerPhase::Down
                                      : phase == "move" ? engine::PointerPhase::Move
                                                        : engine::PointerPhase::Up);
        _drags.push_back(drag);
    }
    _next = 0;
    _frame = RUN_START_FRAME;
    return !_drags.empty();
}

void CarefulPathDrags::Update()
{
    ++_frame;
    // With the counter starting at 32, the first Update stands for frame 33 and queues the events
    // of frames 33 and 34.
    for (; _next < _drags.size() && _drags[_next].frame <= _frame + 1; ++_next)
        engine::Input::QueuePointer(static_cast<engine::PointerPhase>(_drags[_next].phase), _drags[_next].at);
}

CarefulPathDrags& CarefulPathDrags::Start(const std::string& levelName)
{
    auto& drags = engine::GameObject::Create("CarefulPathDrags").AddComponent<CarefulPathDrags>();
    EXPECT_TRUE(drags.Load(levelName)) << "no careful path for " << levelName;
    return drags;
}

} // namespace testing_support
