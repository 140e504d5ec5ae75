/*
 * Drives the creative recorder through queued key presses and checks what it does to time, money,
 * windows, overlay, sound and end card. The tool's object starts inactive, and most tests switch
 * it on, run a frame and then press keys, each press taking one frame. A fake window component in
 * the scene records show and hide calls. Several tests end by switching the tool off, because it
 * has to undo its changes to the game at that moment.
 */
#include "support/SceneTestContext.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "game/flow/GameTypes.h"
#include "game/maker/CreativeRecorder.h"
#include "game/panels/ISceneWindows.h"
#include "game/panels/ResourceHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Brackenfly::Scripts::Creatives::CreativeRecorder;
using Enums::ResourceType;
using UI::ResourceHandler;

// Stands in for the scene UI: remembers each switch of the windows.
class FakeWindows : public engine::Behaviour, public UI::ISceneWindows
{
public:
    // One entry per call, in order: false is a hide, true is a show.
    std::vector<bool> calls;
    void SetActiveAllWindow(bool value) override { calls.push_back(value); }
};

class CreativeRecorderTest : public ::testing::Test
{
protected:
    CreativeRecorderTest()
    {
        game::RegisterGameTypes();
        windows = &engine::GameObject::Create("SceneUI").AddComponent<FakeWindows>();
        toolObject = &engine::GameObject::Create("CreativeRecorder");
        // Made inactive before the tool is added, so the tool does not start enabled and each test
        // decides when it switches on.
        toolObject->SetActive(false);
        tool = &toolObject->AddComponent<CreativeRecorder>();
    }

    // Presses the keys at the start of the next frame and runs it.
    void Press(const std::string& keys)
    {
        for (char key : keys)
            engine::Input::QueueKey(key);
        context.Frame();
    }

    // Reads the time scales from the context's trace, so a test sees the whole sequence and not
    // only the value at the end.
    std::vector<double> TracedScales() const
    {
        std::vector<double> scales;
        for (const nlohmann::json& line : context.TraceOf("timescale"))
            scales.push_back(line["value"].get<double>());
        return scales;
    }

    testing_support::SceneTestContext context;
    // These point at objects living in the scene; the fixture does not own them.
    FakeWindows* windows = nullptr;
    engine::GameObject* toolObject = nullptr;
    CreativeRecorder* tool = nullptr;
};

TEST_F(CreativeRecorderTest, SwitchedOffItsKeysDoNothing)
{
    context.Frame();
    // Covers the presets, the grant key and the hide key together in one frame.
    Press("12345MH");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    EXPECT_TRUE(TracedScales().empty());
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 0);
    EXPECT_TRUE(windows->calls.empty());
    EXPECT_TRUE(engine::ScreenOverlay::Lines().empty());
}

TEST_F(CreativeRecorderTest, NumberKeysPickTheAssetsPresets)
{
    toolObject->SetActive(true);
    context.Frame();
    // The order makes each preset differ from the one before, so each shows up in the trace. Key
    // 3, normal time, follows key 4 and so is seen as a change from 1.5 to 1.0.
    Press("1");
    Press("5");
    Press("2");
    Press("4");
    Press("3");
    // There is no sixth preset, so this press must add nothing to the five traced values.
    Press("6");
    EXPECT_EQ(TracedScales(), (std::vector<double>{0.25, 2.0, 0.5, 1.5, 1.0}));
    EXPECT_TRUE(context.LogContains("Time scale preset 1: 0.25x"));
    EXPECT_TRUE(context.LogContains("Time scale preset 5: 2x"));
}

TEST_F(CreativeRecorderTest, AFinalesTimeScaleWinsAndThePresetComesBackAfterIt)
{
    toolObject->SetActive(true);
    context.Frame();
    Press("2");
    ASSERT_EQ(engine::Time::TimeScale(), 0.5);
    // The finale raises time; the tool leaves it, even when a key is pressed meanwhile.
    engine::Time::SetTimeScale(1.6);
    // 1.6 is none of the presets, so finding it still there after three frames means the tool did
    // not write its own value over it.
    context.Frames(3);
    EXPECT_EQ(engine::Time::TimeScale(), 1.6);
    // The press is remembered but not applied while another scale is in force.
    Press("5");
    EXPECT_EQ(engine::Time::TimeScale(), 1.6);
    // The finale gives time back: the preset picked last applies.
    engine::Time::SetTimeScale(1.0);
    // The tool acts on the returned 1.0 during this frame. It applies 2.0 from key 5, not 0.5 from
    // key 2.
    context.Frame();
    EXPECT_EQ(engine::Time::TimeScale(), 2.0);
    // Switched off, the tool gives normal time back.
    toolObject->SetActive(false);
    // No frame runs in between: normal time has to be back as soon as the object is deactivated.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
}

TEST_F(CreativeRecorderTest, TheGrantKeyAddsTheAmountThroughTheResourceHandler)
{
    std::vector<int> added;
    // A grant of another resource type would be recorded as -1 and fail the comparison, whatever
    // its amount.
    ResourceHandler::OnValueAdded += engine::Delegate<ResourceType, int, glm::vec3>(
        [&](ResourceType type, int value, glm::vec3) { added.push_back(type == ResourceType::Money ? value : -1); });
    toolObject->SetActive(true);
    context.Frame();
    Press("M");
    // Both letter cases work, each press granting 1000.
    Press("m");
    EXPECT_EQ(added, (std::vector<int>{1000, 1000}));
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 2000);
}

TEST_F(CreativeRecorderTest, TheGrantKeyStopsAtTheLargestBalance)
{
    // The largest 32-bit signed int; adding to it without a check would overflow.
    constexpr int LARGEST = 2147483647;
    // Exactly enough room, one short, and none.
    for (int stored : {LARGEST - 1000, LARGEST - 999, LARGEST}) {
        // The balance is stored and then reloaded because the pass before left it at the maximum.
        // With LARGEST - 999 stored there is room for 999, so a grant of 1000 has to be cut to
        // fit.
        engine::Prefs::SetInt("IntDataValue Money", stored);
        ResourceHandler::LoadAllData();
        toolObject->SetActive(true);
        context.Frame();
        Press("M");
        EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), LARGEST) << stored;
    }
}

TEST_F(CreativeRecorderTest, TheHideKeyTogglesEveryWindowAndSwitchingOffShowsThemAgain)
{
    toolObject->SetActive(true);
    context.Frame();
    Press("H");
    EXPECT_TRUE(tool->InterfaceHidden());
    Press("H");
    // The third press leaves the windows hidden, so that switching off below has something to
    // undo.
    Press("H");
    EXPECT_EQ(windows->calls, (std::vector<bool>{false, true, false}));
    toolObject->SetActive(false);
    // Switching off adds one show call by itself, without a key press or a frame.
    EXPECT_EQ(windows->calls, (std::vector<bool>{false, true, false, true}));
}

TEST_F(CreativeRecorderTest, TheKeyListShowsWhileTheToolIsOn)
{
    toolObject->SetActive(true);
    // Read before a frame has run: the list has to be up as soon as the tool is enabled.
    const std::vector<std::string>& lines = engine::ScreenOverlay::Lines();
    ASSERT_EQ(lines.size(), 10u);
    // The first line comes before the key lines, so the line index equals the number key for the
    // presets.
    EXPECT_EQ(lines[1], "1  time 0.25x");
    EXPECT_EQ(lines[5], "5  time 2x");
    EXPECT_EQ(lines[6], "M  +1000 Money");
    EXPECT_EQ(lines[7], "H  hide / show interface");
    EXPECT_EQ(lines[8], "E  end card");
    toolObject->SetActive(false);
    EXPECT_TRUE(engine::ScreenOverlay::Lines().empty());
}

TEST_F(CreativeRecorderTest, SwitchingOnFindsTheToolWhereItShipsSwitchedOff)
{
    // Nothing is handed to the call, so it has to find the tool itself although its object is
    // inactive, where a search of active objects alone would miss it.
    EXPECT_TRUE(CreativeRecorder::SwitchOn());
    EXPECT_TRUE(toolObject->ActiveSelf());
    EXPECT_TRUE(tool->IsActiveAndEnabled());
}

TEST_F(CreativeRecorderTest, AHideAskedBeforeTheInterfaceExistsHidesItOnceBuilt)
{
    // Takes the fixture's windows away at once; the windows pointer must not be used after this.
    engine::Object::DestroyImmediate(&windows->GetGameObject());
    toolObject->SetActive(true);
    context.Frame();
    // There is nothing to hide yet, so the request has to be kept until windows appear.
    Press("H");
    context.Frame();
    auto& later = engine::GameObject::Create("SceneUI").AddComponent<FakeWindows>();
    context.Frame();
    // Exactly one hide call: the kept request is applied to the new windows once, not on each
    // frame.
    EXPECT_EQ(later.calls, std::vector<bool>{false});
    EXPECT_TRUE(tool->InterfaceHidden());
}

// The end card stands the game still (whoever asks for time), fades the sound out over its fade seconds of real
// time and pulses its call to action; switching the tool off takes it away and gives both back.
TEST_F(CreativeRecorderTest, TheEndCardHoldsTheLastFrameFadesTheSoundAndPulses)
{
    toolObject->SetActive(true);
    context.Frame();
    Press("E");
    ASSERT_TRUE(tool->EndCardShown());
    engine::Transform* card = toolObject->GetTransform().Find("EndCard");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->GetGameObject().GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(card->Find("Title")->GetGameObject().GetComponent<engine::Label>()->Text(), "Tobble Rush");
    EXPECT_EQ(card->Find("Action/Label")->GetGameObject().GetComponent<engine::Label>()->Text(), "PLAY NOW");
    EXPECT_EQ(engine::Time::TimeScale(), 0.0);
    // Asks for time as a finale would. The card must force the scale back to 0, unlike a preset,
    // which gives way.
    engine::Time::SetTimeScale(1.6);
    // Taken on the frame the card appeared, as the base for the pulse check below.
    const float firstScale = card->Find("Action")->LocalScale().x;
    context.Frames(18); // 0.3 s of real time: game time stands still
    EXPECT_EQ(engine::Time::TimeScale(), 0.0) << "a finale asking for time does not move the last frame";
    EXPECT_GT(card->Find("Action")->LocalScale().x, firstScale + 0.02f) << "the call to action pulses";
    // After 0.3 s the fade must be under way but not done, so a sound cut off at once fails as
    // well as one left at full volume.
    EXPECT_GT(engine::Audio::MasterGain(), 0.4f);
    EXPECT_LT(engine::Audio::MasterGain(), 0.9f);
    // Makes 78 frames, or 1.3 s, since the card came up; by then the fade must have reached
    // silence.
    context.Frames(60);
    EXPECT_EQ(engine::Audio::MasterGain(), 0.0f);
    toolObject->SetActive(false);
    // The card is looked for only after a frame, which leaves time for its removal to take effect.
    context.Frame();
    EXPECT_EQ(toolObject->GetTransform().Find("EndCard"), nullptr);
    EXPECT_EQ(engine::Audio::MasterGain(), 1.0f);
    // Normal time returns, not the 1.6 that was asked for while the card was up.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
}

} // namespace
