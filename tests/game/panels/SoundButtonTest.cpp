/*
 * Builds a sound switch from JSON, taps it, and checks that the stored setting, the icon's sprite,
 * the engine's mute flag and the audible result change together. State is read back through Prefs,
 * Audio, the icon image and the trace of played sounds. BuildSwitch has to run before a tap or an
 * icon check, because it creates the button and fills the icon pointer.
 */
#include "support/FlowTestScene.h"

#include "engine/audio/Audio.h"
#include "engine/platform/Prefs.h"
#include "game/panels/SoundButton.h"
#include "game/services/MySound.h"
#include "game/services/Settings.h"
#include "game/services/SoundHandler.h"

#include <string>

using namespace flow_test;
using Infrastructure::MySound;
using Infrastructure::MySoundTypes;
using Infrastructure::Settings;

namespace {

// The switch starts at 100 on both axes with its pivot at its lower corner and is 200 wide and
// high, so it spans 100 to 300 and this point is its centre.
constexpr glm::vec2 ON_SWITCH{200.0f, 200.0f};

class SoundButtonTest : public FlowTest
{
protected:
    void BuildSwitch()
    {
        std::vector<engine::GameObject*> roots =
            Build(R"([{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Switch", "components": [
                {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 0],
                 "_anchoredPosition": [100, 100], "_sizeDelta": [200, 200]},
                {"type": "Image"}, {"type": "Button"},
                {"type": "SoundButton", "_targetImage": {"ref": "Canvas/Switch/Icon", "component": "Image"},
                 "_onImage": "settings/SoundOn.png", "_offImage": "settings/SoundOff.png"}],
             "children": [{"name": "Icon", "components": [{"type": "RectTransform"},
                 {"type": "Image", "_raycastTarget": false}]}]}]}])");
        context.Frame();
        // Find starts below the canvas root, so the path leaves out "Canvas/", whereas the
        // reference in the JSON begins with it.
        icon = roots.at(0)->GetTransform().Find("Switch/Icon")->GetGameObject().GetComponent<engine::Image>();
    }

    // Counts coin lines over the whole trace so far, so a caller has to compare the count before
    // and after a sound.
    size_t CoinSounds() const
    {
        size_t count = 0;
        for (const auto& line : context.TraceOf("sound"))
            count += line["name"] == "coin" ? 1 : 0;
        return count;
    }

    engine::Image* icon = nullptr;
};

TEST_F(SoundButtonTest, EachClickStoresTheSwitchShowsItsPictureAndSilencesOrRestoresSound)
{
    BuildSwitch();
    ExpectNoErrors();
    struct Step
    {
        // -1 is the fallback given to GetInt and means that no key is stored.
        int stored;
        const char* picture;
        bool muted;
    };
    // With no key stored the sound is on; each click flips it.
    const Step steps[] = {
        {-1, "settings/SoundOn.png", false}, {0, "settings/SoundOff.png", true}, {1, "settings/SoundOn.png", false}};
    for (size_t index = 0; index < std::size(steps); ++index) {
        const Step& step = steps[index];
        SCOPED_TRACE("step " + std::to_string(index));
        if (index > 0)
            Tap(ON_SWITCH);
        EXPECT_EQ(engine::Prefs::GetInt(Settings::Sound, -1), step.stored);
        EXPECT_EQ(icon->GetSprite().Name(), step.picture);
        EXPECT_EQ(engine::Audio::IsMuted(), step.muted);
        const size_t before = CoinSounds();
        MySound::Play(MySoundTypes::Coin);
        EXPECT_EQ(CoinSounds(), before + (step.muted ? 0 : 1));
    }
}

TEST_F(SoundButtonTest, AStoredOffSwitchStartsTheGameSilentButTheRunLoopWaitsForIt)
{
    Settings::SetSoundEnabled(false);
    // Clears the mute flag, so the mute expected below has to come from what follows.
    engine::Audio::SetMuted(false);
    BuildSwitch();
    // The handler brings the engine in step with the stored switch when it is made.
    MySound::StartRunLoop();
    EXPECT_TRUE(engine::Audio::IsMuted());
    EXPECT_EQ(icon->GetSprite().Name(), "settings/SoundOff.png");
    EXPECT_TRUE(context.TraceOf("sound").empty());
    EXPECT_TRUE(Infrastructure::SoundHandler::Instance().IsRunLoopPlaying());
    // Switching the sound on must leave the loop playing; it ends with StopRunLoop.
    Tap(ON_SWITCH);
    EXPECT_FALSE(engine::Audio::IsMuted());
    EXPECT_TRUE(Infrastructure::SoundHandler::Instance().IsRunLoopPlaying());
    MySound::StopRunLoop();
    EXPECT_FALSE(Infrastructure::SoundHandler::Instance().IsRunLoopPlaying());
}

} // namespace
