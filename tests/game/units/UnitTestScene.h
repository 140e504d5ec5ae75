#pragma once

#include "support/EventProbes.h"

#include "support/SceneTestContext.h"

#include "engine/assets/PrefabLoader.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "game/flow/GameTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace units_test {

// A fresh runtime with the game's types, objects built from small JSON scenes, pointer drags through the input
// queue, and a record of when events were raised.
class UnitTest : public ::testing::Test
{
protected:
    UnitTest() { game::RegisterGameTypes(); }

    testing_support::SceneTestContext context;

    // Builds the objects of {"objects": [...]} into the active scene (references start at a root's name).
    std::vector<engine::GameObject*> Build(const std::string& objectsJson)
    {
        const engine::Json document = engine::Json::parse(R"({"name": "Test", "objects": )" + objectsJson + "}");
        return engine::PrefabLoader::BuildScene(document, "test.json", context.Runtime().ActiveScene());
    }

    // A static floor under the track, top at y = 0.
    static constexpr const char* FLOOR = R"({"name": "Floor", "transform": {"position": [0, -0.5, 60]},
        "components": [{"type": "BoxCollider", "_size": [40, 1, 200]}]})";

    // Presses at `from`, moves by `offset` over `frames` frames, then releases; one frame per event.
    void Drag(glm::vec2 from, glm::vec2 offset, int frames)
    {
        engine::Input::QueuePointer(engine::PointerPhase::Down, from);
        context.Frame();
        for (int i = 1; i <= frames; ++i) {
            engine::Input::QueuePointer(engine::PointerPhase::Move, from + offset * (float(i) / float(frames)));
            context.Frame();
        }
        engine::Input::QueuePointer(engine::PointerPhase::Up, from + offset);
        context.Frame();
    }
};

using testing_support::EventTimes;

} // namespace units_test
