/*
 * Checks the drop-down settings menu, using the button's layout from the shipped game scene and
 * taps at fixed screen pixels. The fixture lifts the button out of the scene file, sets it under a
 * small canvas and keeps pointers to the parts the tests read. A click flips the button's state at
 * once, but the panel needs time to slide, so tests run the context before they read its final
 * place or whether it takes touches. The switches inside are judged by their stored values, the
 * picture, the haptic count and the mute flags.
 */
#include "support/FlowTestScene.h"
#include "support/TestPaths.h"

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Prefs.h"
#include "game/panels/SettingsExpandButton.h"
#include "game/panels/VibroButton.h"

#include <fstream>

using namespace flow_test;

namespace {

// Screen pixels of the shipped layout on 1080 x 1920 (the canvas reference size, so one unit is one pixel).
constexpr glm::vec2 SETTINGS_BUTTON{970.0f, 1810.0f};
// This and the next three points lie in the panel below the settings button, with y growing
// upwards. They hold for the open panel only, because the closed one is shifted up by its own
// height.
constexpr glm::vec2 VIBRO_BUTTON{970.0f, 1660.0f};
constexpr glm::vec2 SOUND_BUTTON{970.0f, 1525.0f};
constexpr glm::vec2 MUSIC_BUTTON{970.0f, 1390.0f};
constexpr glm::vec2 CLOSE_BUTTON{970.0f, 1270.0f};
constexpr glm::vec2 PANEL_GAP{1040.0f, 1470.0f}; // inside the open panel, beside its switches

// The settings button of the shipped game scene, under a stand-in for the game window's canvas.
class SettingsMenuTest : public FlowTest
{
protected:
    SettingsMenuTest()
    {
        std::ifstream file(std::string(TOBBLE_TEST_ASSETS) + "/scenes/Game.json");
        const engine::Json scene = engine::Json::parse(file);
        engine::Json settingsButton;
        // Looks only among the children of SceneUI's first child. The button is copied out with
        // everything below it, so it can be placed in the smaller tree built next.
        for (const engine::Json& window : scene["objects"])
            if (window["name"] == "SceneUI")
                for (const engine::Json& child : window["children"][0]["children"])
                    if (child["name"] == "SettingsButton")
                        settingsButton = child;
        engine::Json gameWindow = engine::Json::parse(R"({"name": "GameWindow", "components": [
            {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
            {"type": "Canvas", "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 0.5}]})");
        // The paths given to Find start at the name of this window, so the two have to agree.
        gameWindow["children"] = engine::Json::array({settingsButton});
        const engine::Json root = {{"name", "SceneUI"}, {"children", engine::Json::array({gameWindow})}};
        sceneUi = Build("[" + root.dump() + "]").front();
        context.Frame();
        button = engine::FindObjectOfType<UI::SettingsExpandButton>();
        vibro = engine::FindObjectOfType<UI::VibroButton>();
        panel = &Find("GameWindow/SettingsButton/DropDown/SettingsPanel");
        // The cast is unchecked: TouchArea has to carry a RectTransform in the scene file.
        touchArea = static_cast<engine::RectTransform*>(&Find("GameWindow/SettingsButton/TouchArea").GetTransform());
    }

    engine::GameObject& Find(const std::string& path)
    {
        engine::Transform* found = sceneUi->GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->GetGameObject();
    }

    // 0 is fully open, and the panel's own height is fully closed; the panel moves up to close.
    float PanelY() const { return panel->GetTransform().LocalPosition().y; }
    float PanelHeight() const { return static_cast<engine::RectTransform&>(panel->GetTransform()).SizeDelta().y; }
    bool PanelTakesTouches() const { return panel->GetComponent<engine::CanvasGroup>()->BlocksRaycasts(); }
    // The area grows downwards, which makes the offset of its lower edge negative, hence the sign.
    // 0 means it reaches no further down than its anchor.
    float TouchExtent() const { return -touchArea->OffsetMin().y; }
    const engine::Sprite& VibroPicture() const { return vibro->GetComponent<engine::Image>()->GetSprite(); }

    engine::GameObject* sceneUi = nullptr;
    UI::SettingsExpandButton* button = nullptr;
    UI::VibroButton* vibro = nullptr;
    engine::GameObject* panel = nullptr;
    engine::RectTransform* touchArea = nullptr;
};

TEST_F(SettingsMenuTest, ThePanelStartsClosedAndIsStillClosedATenthOfASecondAfterStart)
{
    ASSERT_TRUE(button && vibro);
    // Laid out closed, so that the first frames of a level never show it open.
    EXPECT_FLOAT_EQ(PanelY(), PanelHeight());
    EXPECT_FALSE(PanelTakesTouches());
    EXPECT_FLOAT_EQ(panel->GetComponent<engine::CanvasGroup>()->Alpha(), 0.0f);
    // Runs the delay and one frame more, so that what the button does when the delay ends is
    // already done when the same checks are made again.
    context.RunSeconds(UI::SettingsExpandButton::START_CLOSE_DELAY);
    context.Frame();
    EXPECT_FLOAT_EQ(PanelY(), PanelHeight());
    EXPECT_FLOAT_EQ(TouchExtent(), 0.0f);
    EXPECT_FALSE(PanelTakesTouches());
    EXPECT_FALSE(button->IsActivated());
}

TEST_F(SettingsMenuTest, ClicksSlideThePanelAndASecondClickReversesItFromWhereItIs)
{
    // Lets the delay after the start run out first, so the closing that belongs to it cannot
    // interfere with the clicks below. The other tests begin with the same wait.
    context.RunSeconds(0.2);
    const float closedY = PanelHeight();
    Tap(SETTINGS_BUTTON);
    EXPECT_TRUE(button->IsActivated());
    EXPECT_FALSE(PanelTakesTouches()) << "only once it has arrived";
    // The second tap is split into its two halves with a frame between them, so the panel's place
    // can be read in mid-slide.
    engine::Input::QueuePointer(engine::PointerPhase::Down, SETTINGS_BUTTON);
    context.Frame();
    const float midY = PanelY();
    EXPECT_GT(midY, 0.0f);
    EXPECT_LT(midY, closedY);
    engine::Input::QueuePointer(engine::PointerPhase::Up, SETTINGS_BUTTON);
    context.Frame();
    EXPECT_FALSE(button->IsActivated());
    // A slide that restarted from the open end would begin near 0 and so lie below `midY`.
    EXPECT_GE(PanelY(), midY) << "back up from where it was, no jump to the open end";
    context.RunSeconds(0.4);
    EXPECT_FLOAT_EQ(PanelY(), closedY);

    Tap(SETTINGS_BUTTON);
    context.RunSeconds(0.4);
    EXPECT_FLOAT_EQ(PanelY(), 0.0f);
    EXPECT_TRUE(PanelTakesTouches());
    EXPECT_FLOAT_EQ(TouchExtent(), PanelHeight()) << "the button's touch area covers the open panel";
    // The gap holds no switch, so the tap goes to the button's own touch area, which reaches down
    // over the open panel, and counts as a click on the button.
    Tap(PANEL_GAP);
    EXPECT_FALSE(button->IsActivated()) << "a tap beside the switches closes the menu";

    context.RunSeconds(0.4);
    Tap(SETTINGS_BUTTON);
    context.RunSeconds(0.4);
    Tap(CLOSE_BUTTON);
    // One frame is all the close button gets, where a click on the settings button is given 0.4 s
    // to slide the panel away.
    context.Frame();
    EXPECT_FALSE(button->IsActivated());
    EXPECT_FLOAT_EQ(PanelY(), closedY) << "the close button closes at once";
    EXPECT_FALSE(PanelTakesTouches());
}

TEST_F(SettingsMenuTest, ANonInteractableButtonLeavesThePanelAsItIs)
{
    context.RunSeconds(0.2);
    button->SetInteractable(false);
    Tap(SETTINGS_BUTTON);
    context.RunSeconds(0.4);
    EXPECT_FALSE(button->IsActivated());
    EXPECT_FLOAT_EQ(PanelY(), PanelHeight());
    // The same tap works again once the flag is back, which shows that the flag alone held the
    // first one off.
    button->SetInteractable(true);
    Tap(SETTINGS_BUTTON);
    EXPECT_TRUE(button->IsActivated());
}

TEST_F(SettingsMenuTest, HoldingTheButtonFiveSecondsInAllWritesTheDebuggerLine)
{
    context.RunSeconds(0.2);
    // Keeps the pointer down for the given time; the frame after the release lets the button see
    // it end.
    const auto hold = [&](double seconds) {
        engine::Input::QueuePointer(engine::PointerPhase::Down, SETTINGS_BUTTON);
        context.RunSeconds(seconds);
        engine::Input::QueuePointer(engine::PointerPhase::Up, SETTINGS_BUTTON);
        context.Frame();
    };
    // Three seconds are too short, and so are the 2.1 of the next press on its own. Together they
    // make 5.1 and pass the five-second mark.
    hold(3.0);
    EXPECT_FALSE(context.LogContains("ShowMediationDebugger"));
    hold(2.1);
    EXPECT_TRUE(context.LogContains("ShowMediationDebugger")) << "hold time adds up over presses";
}

TEST_F(SettingsMenuTest, TheVibrationSwitchStoresShowsAndPulses)
{
    context.RunSeconds(0.2);
    Tap(SETTINGS_BUTTON);
    context.RunSeconds(0.4);
    // With no key stored the switch counts as on, so the first click in the table turns it off and
    // stores 0.
    EXPECT_FALSE(engine::Prefs::HasKey("Vibration"));
    EXPECT_EQ(VibroPicture().Name(), "settings/VibrationOn.png") << "no stored key reads as on";
    struct Case
    {
        int stored;
        const char* picture;
        int pulses; // light pulses played after the click
    };
    const Case cases[] = {
        {0, "settings/VibrationOff.png", 1}, // the button's own tick, asked for while still on
        {1, "settings/VibrationOn.png", 1},  // the tick is dropped (still off), the switch pulses itself
        {0, "settings/VibrationOff.png", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // The count runs on through the test, so each row looks only at the pulses its own click
        // added.
        const int before = HapticCount("LightImpact");
        Tap(VIBRO_BUTTON);
        context.Frame();
        EXPECT_EQ(engine::Prefs::GetInt("Vibration", -1), c.stored);
        EXPECT_EQ(VibroPicture().Name(), c.picture);
        EXPECT_EQ(HapticCount("LightImpact") - before, c.pulses);
        EXPECT_TRUE(button->IsActivated()) << "the switch does not close the menu";
    }
}

TEST_F(SettingsMenuTest, TheMusicAndSoundSwitchesAreSavedAndSilenceOnlyTheirOwn)
{
    context.RunSeconds(0.2);
    Tap(SETTINGS_BUTTON);
    context.RunSeconds(0.4);
    struct Case
    {
        glm::vec2 tap;
        int sound; // stored value after the tap, -1 for no key yet
        int music;
    };
    // Each tap flips one switch; the other stays as it was, stored and heard.
    const Case cases[] = {
        {MUSIC_BUTTON, -1, 0},
        {SOUND_BUTTON, 0, 0},
        {MUSIC_BUTTON, 0, 1},
        {SOUND_BUTTON, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sound) + " " + std::to_string(c.music));
        Tap(c.tap);
        context.Frame();
        EXPECT_EQ(engine::Prefs::GetInt("Sound", -1), c.sound);
        EXPECT_EQ(engine::Prefs::GetInt("Music", -1), c.music);
        // Only a stored 0 mutes; -1 stands for a missing key and is heard like a stored 1.
        EXPECT_EQ(engine::Audio::IsMuted(), c.sound == 0);
        EXPECT_EQ(engine::Audio::IsMusicMuted(), c.music == 0);
    }
}

} // namespace
