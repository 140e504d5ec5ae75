#pragma once

#include "support/EventProbes.h"

#include "support/SceneTestContext.h"

#include "engine/assets/PrefabLoader.h"
#include "engine/core/Time.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace flow_test {

// A fresh runtime with the game's types registered, an empty memory-only store and a 1080 x 1920 screen, plus
// helpers that build interface in code and tap the screen through the input queue.
class FlowTest : public ::testing::Test
{
protected:
    FlowTest() { game::RegisterGameTypes(); }

    testing_support::SceneTestContext context;

    static engine::Canvas& MakeCanvas(const std::string& name, engine::Transform* parent = nullptr)
    {
        engine::GameObject& object = engine::GameObject::Create<engine::RectTransform>(name, parent);
        return object.AddComponent<engine::Canvas>();
    }

    // An element at a fixed rectangle in canvas units, from the parent's lower-left corner.
    static engine::GameObject& MakeElement(const std::string& name, engine::Component& parent, glm::vec2 min,
                                           glm::vec2 size)
    {
        engine::GameObject& object = engine::GameObject::Create<engine::RectTransform>(name, &parent.GetTransform());
        auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
        rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        rect.SetPivot(glm::vec2(0.0f));
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(min);
        return object;
    }

    // An element with an image and an engine button, ready for a game component on top.
    static engine::GameObject& MakeButtonObject(const std::string& name, engine::Component& parent, glm::vec2 min,
                                                glm::vec2 size)
    {
        engine::GameObject& object = MakeElement(name, parent, min, size);
        object.AddComponent<engine::Image>();
        object.AddComponent<engine::Button>();
        return object;
    }

    // A press and release at `position` (screen pixels), applied over the next two frames.
    void Tap(glm::vec2 position)
    {
        engine::Input::QueuePointer(engine::PointerPhase::Down, position);
        context.Frame();
        engine::Input::QueuePointer(engine::PointerPhase::Up, position);
        context.Frame();
    }

    // Builds the objects of {"objects": [...]} into the active scene (references start at a root's name).
    std::vector<engine::GameObject*> Build(const std::string& objectsJson)
    {
        const engine::Json document = engine::Json::parse(R"({"name": "Test", "objects": )" + objectsJson + "}");
        return engine::PrefabLoader::BuildScene(document, "test.json", context.Runtime().ActiveScene());
    }

    // Every logged error fails the test (tests that expect one check the log themselves and skip this).
    void ExpectNoErrors() const
    {
        for (const std::string& line : context.LogLines())
            EXPECT_NE(line.rfind("error", 0), 0u) << line;
    }

    int HapticCount(const std::string& preset) const
    {
        int count = 0;
        for (const auto& line : context.TraceOf("haptic"))
            if (line.value("preset", "") == preset)
                ++count;
        return count;
    }
};

using testing_support::EventCounter;
using testing_support::EventTimes;

} // namespace flow_test
