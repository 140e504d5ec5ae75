/*
 * Opens the developer panel from its button and tries its options against a small scene. FakeFlow
 * takes the place of the game's windows and level loader: it answers the panel's questions with
 * fixed values and remembers what it was told to do. The tests click an option, run a frame and
 * then look at FakeFlow, the stored preferences and whether the panel is still shown.
 */
#include "support/FlowTestScene.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Prefs.h"
#include "game/panels/DevPanelButton.h"
#include "game/panels/FpsCounter.h"
#include "game/panels/FpsCounterDevOption.h"
#include "game/panels/HideAllUIButton.h"
#include "game/panels/IDevLevelLoader.h"
#include "game/panels/ISceneWindows.h"
#include "game/panels/LoadLevelDevOption.h"

using namespace flow_test;

namespace {

// Stands in for the scene UI and the level manager controller of the game scene.
class FakeFlow : public engine::Behaviour, public UI::ISceneWindows, public UI::IDevLevelLoader
{
public:
    // Just remembers the last value, so a test can read whether the windows would be visible.
    void SetActiveAllWindow(bool value) override { windowsOn = value; }
    bool UsesLevelTemplates() const override { return true; }
    // Five templates are what gives the level dropdown its five entries. The scene path list can
    // stay empty because templates are in use.
    int LevelTemplateCount() const override { return 5; }
    std::vector<std::string> LevelScenePaths() const override { return {}; }
    void LoadLevelAt(int id) override { loaded.push_back(id); }

    bool windowsOn = true;
    std::vector<int> loaded;
};

class DevPanelTest : public FlowTest
{
protected:
    DevPanelTest() { engine::ComponentRegistry::Instance().Register<FakeFlow>("FakeFlow"); }

    // The flag becomes the button's _isEnable. The frame counter starts hidden, with its label on
    // a child object, so the test can switch it on.
    void BuildScene(bool enabled)
    {
        Build(std::string(R"([{"name": "Flow", "components": [{"type": "FakeFlow"}]},
            {"name": "Fps", "components": [{"type": "FpsCounter", "_fpsCounter": {"ref": "Fps/Display"},
                "_fpsText": {"ref": "Fps/Display", "component": "Label"}, "_isShow": false}],
             "children": [{"name": "Display", "components": [{"type": "RectTransform"}, {"type": "Label"}]}]},
            {"name": "Window", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
                {"name": "Dev", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
                    {"type": "DevPanelButton", "_isEnable": )") +
              (enabled ? "true" : "false") + R"(,
                     "_devPanelWindowTemplate": {"asset": "prefabs/ui/DevPanelWindow.json",
                                                 "component": "DevPanelWindow"}}]}]}])");
        context.Frame();
        // The scene owns the component, and this pointer is valid only as long as that scene's
        // objects live.
        flow = engine::FindObjectOfType<FakeFlow>();
    }

    // Looked up anew on each call. The result is null when no active button is found, as in the
    // switched-off test.
    UI::DevPanelWindow* Window() const
    {
        UI::DevPanelButton* button = engine::FindObjectOfType<UI::DevPanelButton>();
        return button ? button->Window() : nullptr;
    }
    // Dereferences without a check, so the window and the requested option must exist. Tests
    // assert the window first.
    template <class T> T& InPanel() const { return *Window()->GetComponentInChildren<T>(true); }

    FakeFlow* flow = nullptr;
};

TEST_F(DevPanelTest, ASwitchedOffButtonIsInvisibleAndMakesNoPanel)
{
    BuildScene(false);
    EXPECT_EQ(engine::FindObjectOfType<UI::DevPanelButton>(), nullptr) << "its object is switched off";
    EXPECT_EQ(engine::FindObjectOfType<UI::DevPanelWindow>(), nullptr);
}

TEST_F(DevPanelTest, TheButtonOpensItsPanelAndTheOptionsWork)
{
    BuildScene(true);
    ASSERT_NE(Window(), nullptr);
    context.Frame();
    // The panel already exists at this point, so being hidden is a different state from the
    // missing panel of the switched-off test.
    EXPECT_FALSE(Window()->IsShown()) << "hidden on its first frame";
    engine::FindObjectOfType<UI::DevPanelButton>()->ClickButton();
    context.Frame();
    EXPECT_TRUE(Window()->IsShown());

    UI::FpsCounter& counter = *engine::FindObjectOfType<UI::FpsCounter>();
    EXPECT_FALSE(counter.IsShow());
    auto& fpsOption = InPanel<UI::FpsCounterDevOption>();
    engine::Label& fpsText = *fpsOption.GetComponentInChildren<engine::Label>(true);
    EXPECT_EQ(fpsText.Text(), "Show FPS");
    fpsOption.GetComponentInChildren<UI::MyButton>(true)->ClickButton();
    EXPECT_TRUE(counter.IsShow());
    EXPECT_EQ(fpsText.Text(), "Hide FPS");
    // The label needs some running time before it shows a rate, so it is read after 0.6 s rather
    // than right after the click.
    context.RunSeconds(0.6);
    EXPECT_EQ(counter.GetTransform().Find("Display")->GetGameObject().GetComponent<engine::Label>()->Text(), "FPS 60");
    EXPECT_TRUE(Window()->IsShown()) << "the frame-rate option keeps the panel open";

    auto& loadOption = InPanel<UI::LoadLevelDevOption>();
    engine::Dropdown& dropDown = *loadOption.GetComponentInChildren<engine::Dropdown>(true);
    ASSERT_EQ(dropDown.Options().size(), 5u);
    // Entry 3 reads "Level 3", so labels count from 0 like the indices. The same 3 reaches both
    // the preference and the loader below, with no shift by one.
    EXPECT_EQ(dropDown.Options()[3], "Level 3");
    dropDown.SetValue(3);
    loadOption.GetTransform().Find("Load")->GetGameObject().GetComponent<UI::MyButton>()->ClickButton();
    context.Frame();
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLevelNumber"), 3);
    // Comparing the whole list also proves that the level was loaded once and not twice.
    EXPECT_EQ(flow->loaded, (std::vector<int>{3}));
    EXPECT_FALSE(Window()->IsShown()) << "the load-level option closes the panel";
}

TEST_F(DevPanelTest, HiddenWindowsComeBackOnlyOnATapInTheTopRightCorner)
{
    BuildScene(true);
    context.Frame();
    // Taps are in screen pixels with y growing upwards, so 1800 lies near the top.
    struct Case
    {
        glm::vec2 tap;
        bool restores;
    };
    // 1080 x 1920: the corner box is 216 pixels, so x must exceed 864 and y 1704.
    const Case cases[] = {{{900.0f, 1800.0f}, true}, {{800.0f, 1800.0f}, false}, {{900.0f, 1700.0f}, false}};
    // The second tap misses on x alone (800 against 864) and the third on y alone (1700 against
    // 1704), so each bound is tested separately.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap.x);
        // Opened first, so the button's closing of the panel is seen.
        engine::FindObjectOfType<UI::DevPanelButton>()->ClickButton();
        context.Frame();
        ASSERT_TRUE(Window()->IsShown());
        InPanel<UI::HideAllUIButton>().ClickButton();
        context.Frame();
        EXPECT_FALSE(flow->windowsOn);
        EXPECT_FALSE(Window()->IsShown());
        Tap(c.tap);
        EXPECT_EQ(flow->windowsOn, c.restores);
        // Two of the cases leave the windows off. Without this reset, the next round's check that
        // they were hidden would pass even if the button did nothing.
        flow->windowsOn = true;
    }
}

} // namespace
