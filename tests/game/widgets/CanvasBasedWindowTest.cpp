/*
 * Checks the order in which a window switches its canvas, opacity, shown state and input when it
 * is enabled or disabled. MakeWindow builds one with the delay and fade times of the test, and
 * Show and Hide request a change using those times. The tests then step frames of 1/60 s and look
 * just before and just after each expected change. A later request has to replace whatever an
 * earlier one still had pending.
 */
#include "support/FlowTestScene.h"

#include "engine/core/Reflection.h"
#include "game/widgets/CanvasBasedWindow.h"

using namespace flow_test;

namespace {

struct Timing
{
    float showDelay = 0.0f;
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;
};

class CanvasBasedWindowTest : public FlowTest
{
protected:
    // A window built from JSON fields, as the scene asset sets them.
    UI::CanvasBasedWindow& MakeWindow(Timing timing)
    {
        // These members point at the newest window, so a test that builds several in a loop checks
        // the latest one.
        engine::Canvas& canvas = MakeCanvas("Window");
        engine::GameObject& object = canvas.GetGameObject();
        group = &object.AddComponent<engine::CanvasGroup>();
        // Kept inactive until the fields are written, so the window wakes with its times already
        // in place.
        object.SetActive(false);
        window = &object.AddComponent<UI::CanvasBasedWindow>();
        const engine::TypeInfo* type = engine::ComponentRegistry::Instance().Find("CanvasBasedWindow");
        engine::ReadContext read("test");
        void* self = type->self(*window);
        type->FindField("_showDelay")->read(self, timing.showDelay, read);
        type->FindField("_fadeInDuration")->read(self, timing.fadeIn, read);
        type->FindField("_fadeOutDuration")->read(self, timing.fadeOut, read);
        object.SetActive(true);
        this->canvas = &canvas;
        return *window;
    }

    void Show() { window->Enable(true, UI::CanvasBasedWindow::USE_OWN, UI::CanvasBasedWindow::USE_OWN); }
    void Hide() { window->Enable(false, UI::CanvasBasedWindow::USE_OWN, UI::CanvasBasedWindow::USE_OWN); }
    bool Input() const { return group->Interactable() && group->BlocksRaycasts(); }
    // Not the negation of Input(): if just one of the two flags is set, both helpers return false.
    bool NoInput() const { return !group->Interactable() && !group->BlocksRaycasts(); }

    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* group = nullptr;
    UI::CanvasBasedWindow* window = nullptr;
};

TEST_F(CanvasBasedWindowTest, WithoutDelaysAndFadesEverythingIsInstant)
{
    MakeWindow({});
    Hide();
    EXPECT_FALSE(canvas->IsEnabled());
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_TRUE(NoInput());
    Show();
    EXPECT_TRUE(canvas->IsEnabled());
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(Input());
    EXPECT_TRUE(window->IsShown());
}

TEST_F(CanvasBasedWindowTest, DelayedShowBecomesVisibleThenOpaqueThenTakesInput)
{
    MakeWindow({0.5f, 0.3f, 0.0f});
    Hide();
    Show();
    EXPECT_TRUE(canvas->IsEnabled()) << "the canvas is on from the request";
    context.Frames(29); // 0.483 s
    EXPECT_EQ(group->Alpha(), 0.0f);
    // The shown state follows the end of the delay, not the request, although the canvas is
    // already on.
    EXPECT_FALSE(window->IsShown());
    context.Frames(1); // 0.5 s
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(NoInput());
    context.Frames(17); // 0.783 s
    EXPECT_TRUE(NoInput());
    context.Frames(1); // 0.8 s
    EXPECT_EQ(group->Alpha(), 1.0f);
    // The input switch waits its 0.3 s out in game time, which may land on the next frame.
    context.Frames(1);
    EXPECT_TRUE(Input());
}

TEST_F(CanvasBasedWindowTest, FadingOutKeepsInputUntilTheFadeEndsThenSwitchesTheCanvasOff)
{
    MakeWindow({0.0f, 0.0f, 0.3f});
    Show();
    Hide();
    // The shown state drops with the request, while input and canvas last until the fade is over.
    EXPECT_FALSE(window->IsShown());
    context.Frames(17); // 0.283 s
    EXPECT_TRUE(Input());
    EXPECT_TRUE(canvas->IsEnabled());
    // 19 frames in total, about 0.317 s, are past the 0.3 s fade.
    context.Frames(2);
    EXPECT_TRUE(NoInput());
    EXPECT_FALSE(canvas->IsEnabled());
}

TEST_F(CanvasBasedWindowTest, ShowingAgainDuringTheFadeOutKeepsTheWindowUsable)
{
    struct Case
    {
        const char* name;
        Timing timing;
    };
    const Case cases[] = {
        {"instant show", {0.0f, 0.0f, 0.3f}},
        {"faded show", {0.0f, 0.2f, 0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWindow(c.timing);
        Show();
        context.RunSeconds(0.5);
        Hide();
        // 0.1 s into a 0.3 s fade, so the hide still has its input and canvas switches ahead of
        // it.
        context.Frames(6);
        Show();
        // Long enough for a leftover hide to have switched the canvas off under the reopened
        // window.
        context.RunSeconds(1.0);
        EXPECT_TRUE(canvas->IsEnabled());
        EXPECT_EQ(group->Alpha(), 1.0f);
        EXPECT_TRUE(Input());
    }
}

TEST_F(CanvasBasedWindowTest, HideCancelsAShowStillWaitingForItsDelay)
{
    MakeWindow({0.5f, 0.0f, 0.0f});
    Hide();
    Show();
    context.Frames(10);
    Hide();
    // The hide came after about 0.167 s; this runs well past the 0.5 s at which a surviving show
    // would have appeared.
    context.RunSeconds(1.0);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(canvas->IsEnabled());
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_TRUE(NoInput());
}

TEST_F(CanvasBasedWindowTest, ExplicitArgumentsOverrideTheWindowsOwnTimes)
{
    MakeWindow({2.0f, 2.0f, 2.0f});
    // Zero is a real time here and not a request for the window's own 2 s, so the result is there
    // without running a frame.
    window->Enable(false, 0.0f, 0.0f);
    window->Enable(true, 0.0f, 0.0f);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(Input());
}

} // namespace
