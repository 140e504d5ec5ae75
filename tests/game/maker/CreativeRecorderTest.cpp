#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/render/ScreenOverlay.h"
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

    std::vector<double> TracedScales() const
    {
        std::vector<double> scales;
        for (const nlohmann::json& line : context.TraceOf("timescale"))
            scales.push_back(line["value"].get<double>());
        return scales;
    }

    testing_support::SceneTestContext context;
    FakeWindows* windows = nullptr;
    engine::GameObject* toolObject = nullptr;
    CreativeRecorder* tool = nullptr;
};

TEST_F(CreativeRecorderTest, SwitchedOffItsKeysDoNothing)
{
    context.Frame();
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
    Press("1");
    Press("5");
    Press("2");
    Press("4");
    Press("3");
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
    context.Frames(3);
    EXPECT_EQ(engine::Time::TimeScale(), 1.6);
    Press("5");
    EXPECT_EQ(engine::Time::TimeScale(), 1.6);
    // The finale gives time back: the preset picked last applies.
    engine::Time::SetTimeScale(1.0);
    context.Frame();
    EXPECT_EQ(engine::Time::TimeScale(), 2.0);
    // Switched off, the tool gives normal time back.
    toolObject->SetActive(false);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
}

TEST_F(CreativeRecorderTest, TheGrantKeyAddsTheAmountThroughTheResourceHandler)
{
    std::vector<int> added;
    ResourceHandler::OnValueAdded += engine::Delegate<ResourceType, int, glm::vec3>(
        [&](ResourceType type, int value, glm::vec3) { added.push_back(type == ResourceType::Money ? value : -1); });
    toolObject->SetActive(true);
    context.Frame();
    Press("M");
    Press("m");
    EXPECT_EQ(added, (std::vector<int>{1000, 1000}));
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 2000);
}

TEST_F(CreativeRecorderTest, TheGrantKeyStopsAtTheLargestBalance)
{
    constexpr int LARGEST = 2147483647;
    // Exactly enough room, one short, and none.
    for (int stored : {LARGEST - 1000, LARGEST - 999, LARGEST}) {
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
    Press("H");
    EXPECT_EQ(windows->calls, (std::vector<bool>{false, true, false}));
    toolObject->SetActive(false);
    EXPECT_EQ(windows->calls, (std::vector<bool>{false, true, false, true}));
}

TEST_F(CreativeRecorderTest, TheKeyListShowsWhileTheToolIsOn)
{
    toolObject->SetActive(true);
    const std::vector<std::string>& lines = engine::ScreenOverlay::Lines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "1  time 0.25x");
    EXPECT_EQ(lines[5], "5  time 2x");
    EXPECT_EQ(lines[6], "M  +1000 Money");
    EXPECT_EQ(lines[7], "H  hide / show interface");
    toolObject->SetActive(false);
    EXPECT_TRUE(engine::ScreenOverlay::Lines().empty());
}

} // namespace
