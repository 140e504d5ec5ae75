/*
 * Builds small interfaces in code, feeds pointer input to the event system and logs what the
 * elements receive. A test makes a canvas, hangs elements under it, then drives ProcessPointer
 * through the pointer helpers. The handlers of PointerProbe turn each event they get into a string
 * in the fixture's log, which a test can compare with the order it expects. The log is shared by
 * the buttons of one test, so the order of events across several buttons can be checked too.
 */
#pragma once

#include "support/EventProbes.h"

#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ui_test {

// Test assets of the ui tests (a sprite under ui/icons/).
inline std::filesystem::path AssetsFolder()
{
    // __FILE__ is fixed at compile time, so the folder is looked up beside this header in the
    // source tree, not beside the test binary.
    return std::filesystem::path(__FILE__).parent_path() / "assets";
}

// Records pointer events as "Name:Event".
class PointerProbe : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler
{
public:
    // Not owned. While it is null the probe stays silent; when set, the vector must outlive the
    // events it receives.
    std::vector<std::string>* log = nullptr;
    void HandlePointerDown(const engine::PointerEventData&) override { Write("Down"); }
    void HandlePointerUp(const engine::PointerEventData&) override { Write("Up"); }
    void HandlePointerClick(const engine::PointerEventData&) override { Write("Click"); }
    void HandlePointerEnter(const engine::PointerEventData&) override { Write("Enter"); }
    void HandlePointerExit(const engine::PointerEventData&) override { Write("Exit"); }

private:
    void Write(const char* event)
    {
        if (log)
            log->push_back(GetGameObject().Name() + ":" + event);
    }
};

// A fresh runtime with a 1080 x 1920 screen and helpers that build interface in code.
class UiTest : public ::testing::Test
{
protected:
    testing_support::SceneTestContext context;

    engine::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0)
    {
        engine::GameObject& object = engine::GameObject::Create<engine::RectTransform>(name);
        engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
        canvas.SetSortOrder(sortOrder);
        return canvas;
    }

    static engine::RectTransform& RectOf(engine::GameObject& object)
    {
        // The cast is unchecked: it holds only for objects created with RectTransform as their
        // transform, as MakeCanvas and MakeElement do.
        return static_cast<engine::RectTransform&>(object.GetTransform());
    }
    static engine::RectTransform& RectOf(engine::Component& component) { return RectOf(component.GetGameObject()); }

    // An element at a fixed rectangle in canvas units, measured from the parent's lower-left corner.
    static engine::GameObject& MakeElement(const std::string& name, engine::Component& parent, glm::vec2 min,
                                           glm::vec2 size)
    {
        engine::GameObject& object = engine::GameObject::Create<engine::RectTransform>(name, &parent.GetTransform());
        engine::RectTransform& rect = RectOf(object);
        // With both anchors on one point the size delta is the whole size, and the zero pivot
        // makes the anchored position the lower-left corner: min (100, 200) with size (50, 40)
        // covers x 100 to 150 and y 200 to 240.
        rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        rect.SetPivot(glm::vec2(0.0f));
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(min);
        return object;
    }

    static engine::Image& MakeImage(const std::string& name, engine::Component& parent, glm::vec2 min, glm::vec2 size)
    {
        return MakeElement(name, parent, min, size).AddComponent<engine::Image>();
    }

    // A button with an image and a probe that logs into `log`.
    engine::Button& MakeButton(const std::string& name, engine::Component& parent, glm::vec2 min, glm::vec2 size)
    {
        engine::GameObject& object = MakeElement(name, parent, min, size);
        object.AddComponent<engine::Image>();
        object.AddComponent<PointerProbe>().log = &log;
        return object.AddComponent<engine::Button>();
    }

    // Tap puts press and release into a single call. Down, Move and Up spread a gesture over
    // several calls, with the middle flag true until the release.
    void Tap(glm::vec2 position) { engine::EventSystem::Get().ProcessPointer({true, true, true, position}); }
    void Down(glm::vec2 position) { engine::EventSystem::Get().ProcessPointer({true, true, false, position}); }
    void Move(glm::vec2 position) { engine::EventSystem::Get().ProcessPointer({false, true, false, position}); }
    void Up(glm::vec2 position) { engine::EventSystem::Get().ProcessPointer({false, false, true, position}); }

    std::vector<std::string> log;
};

using testing_support::EventCounter;

} // namespace ui_test
