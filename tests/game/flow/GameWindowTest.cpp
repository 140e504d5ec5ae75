/*
 * Checks the game, victory and losing windows on small canvases built in code, without loading the
 * game scene. The fixture assembles a window, wires its private reference fields by reflection and
 * switches it on; the tests then put values into the store or the money counter, call Enable and
 * read back texts, fills, colours and scales. Inputs go in before the window is shown, because
 * showing is what writes them to the labels. ResultWindowTest adds a builder for the two result
 * windows on top of the same fixture.
 */
#include "support/FlowTestScene.h"

#include "engine/platform/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/content/MoneyMultiplayer.h"
#include "game/content/MoneyMultiplyView.h"
#include "game/flow/GameWindow.h"
#include "game/flow/LosingWindow.h"
#include "game/flow/VictoryWindow.h"
#include "game/panels/ResourceHandler.h"

#include <limits>

using namespace flow_test;

namespace {

class GameWindowTest : public FlowTest
{
protected:
    // Windows built like the scene's: each a canvas with a group, its buttons and labels as children.
    GameWindowTest()
    {
        engine::Canvas& canvas = MakeCanvas("GameWindow");
        engine::GameObject& object = canvas.GetGameObject();
        object.AddComponent<engine::CanvasGroup>();
        // Kept inactive until the fields below are set, so the window is not switched on with its
        // references still missing.
        object.SetActive(false);
        label = &MakeElement("LevelText", canvas, {0, 1700}, {1080, 120}).AddComponent<engine::Label>();
        progress = &MakeElement("Progress", canvas, {140, 1600}, {800, 40}).AddComponent<engine::Image>();
        engine::GameObject& restart = MakeButtonObject("Restart", canvas, {40, 1780}, {120, 120});
        restart.AddComponent<UI::MyButton>();
        engine::GameObject& settings = MakeButtonObject("Settings", canvas, {920, 1780}, {120, 120});
        settings.AddComponent<UI::MyButton>();
        engine::GameObject& prompt = MakeButtonObject("TapToPlay", canvas, {240, 300}, {600, 200});
        prompt.AddComponent<engine::CanvasGroup>();
        prompt.AddComponent<UI::ActionToPlay>();
        window = &object.AddComponent<UI::GameWindow>();
        Set(*window, "GameWindow",
            {{"_currentLevelText", "LevelText"},
             {"_progressImage", "Progress"},
             {"_restartButton", "Restart"},
             {"_settingsButton", "Settings"},
             {"_actionToPlay", "TapToPlay"}});
        // The label test's waits of 0.95 s, 1.1 s and 1.3 s are chosen around this one-second
        // interval.
        SetNumber(*window, "GameWindow", "_hideLevelTextInterval", 1.0f);
        object.SetActive(true);
    }

    // Sets reference fields the way the loader does, by child name.
    template <class T>
    static void Set(T& component, const char* type, std::initializer_list<std::pair<const char*, const char*>> refs)
    {
        const engine::TypeInfo* info = engine::ComponentRegistry::Instance().Find(type);
        for (const auto& [field, child] : refs) {
            engine::Transform* target = component.GetTransform().Find(child);
            ASSERT_NE(target, nullptr) << child;
            engine::Json value = {{"ref", child}};
            std::vector<engine::PendingReference> pending;
            // Reading a reference does not resolve it; the reader leaves a pending entry in this
            // list. The loop then completes the entry with the child's object, and `assign`
            // reports whether the field could take it.
            engine::ReadContext read("test", &pending);
            info->FindField(field)->read(info->self(component), value, read);
            ASSERT_EQ(pending.size(), 1u);
            ASSERT_TRUE(pending[0].assign(&target->GetGameObject())) << field;
        }
    }
    template <class T> static void SetNumber(T& component, const char* type, const char* field, float value)
    {
        const engine::TypeInfo* info = engine::ComponentRegistry::Instance().Find(type);
        // A number leaves nothing to resolve later, so no pending list is passed.
        engine::ReadContext read("test");
        info->FindField(field)->read(info->self(component), value, read);
    }

    void Show() { window->Enable(true, -1.0f, -1.0f); }
    void Hide() { window->Enable(false, -1.0f, -1.0f); }

    UI::GameWindow* window = nullptr;
    engine::Label* label = nullptr;
    engine::Image* progress = nullptr;
};

TEST_F(GameWindowTest, ShowNamesTheStoredLevelAndResetsTheBar)
{
    engine::Prefs::SetInt("Level", 7);
    // A leftover fill, so that the zero after Show proves a reset and not an untouched default.
    progress->SetFillAmount(0.6f);
    Show();
    EXPECT_EQ(label->Text(), "LEVEL 7");
    EXPECT_EQ(progress->FillAmount(), 0.0f);
    EXPECT_TRUE(window->GetActionToPlay().GetGameObject().ActiveSelf());
    // 150 lies halfway between 100 and 200, so the bar should read 0.5. That also gives Hide
    // something to clear.
    window->UpdateProgressBar(Infrastructure::LevelProgress(150.0f, 100.0f, 200.0f));
    EXPECT_FLOAT_EQ(progress->FillAmount(), 0.5f);
    Hide();
    EXPECT_EQ(progress->FillAmount(), 0.0f);
    EXPECT_FALSE(window->GetActionToPlay().GetGameObject().ActiveSelf());
    // The buttons shrink over time, so their zero scale is read only after the animation has had
    // 0.6 s to finish.
    context.RunSeconds(0.6);
    EXPECT_EQ(window->RestartButton().GetTransform().LocalScale(), glm::vec3(0.0f));
    EXPECT_FALSE(window->SettingsButton().Interactable());
}

TEST_F(GameWindowTest, FreshStoreReadsLevelOne)
{
    Show();
    EXPECT_EQ(label->Text(), "LEVEL 1");
}

TEST_F(GameWindowTest, LabelFadesAfterItsIntervalAndIsOpaqueWhiteOnEveryShow)
{
    Show();
    window->HideLevelTextAfterDelay();
    // At 0.95 s the interval still runs; at 1.3 s the label is fully clear, so the fade itself
    // takes no more than about 0.3 s.
    context.RunSeconds(0.95);
    EXPECT_EQ(label->GetColor(), engine::Color::White());
    context.RunSeconds(0.35);
    EXPECT_EQ(label->GetColor(), engine::Color::Clear());

    // Interrupted halfway through the fade, then shown again.
    Show();
    EXPECT_EQ(label->GetColor(), engine::Color::White());
    window->HideLevelTextAfterDelay();
    context.RunSeconds(1.1);
    // Makes sure the interruption really falls inside the fade: 1.1 s is about 0.1 s past the
    // interval.
    ASSERT_NE(label->GetColor(), engine::Color::White());
    Show();
    EXPECT_EQ(label->GetColor(), engine::Color::White());
    // Longer than what was left of the fade, so a tween that survived the second Show would have
    // changed the colour by now.
    context.RunSeconds(1.0);
    EXPECT_EQ(label->GetColor(), engine::Color::White()) << "the interrupted fade must not resume";
}

TEST_F(GameWindowTest, EveryShowHidesTheMultiplierTextEvenMidPopUp)
{
    engine::Transform& canvas = window->GetTransform();
    engine::GameObject& text =
        MakeElement("MultiplyText", *canvas.GetGameObject().GetComponent<engine::Canvas>(), {0, 1200}, {900, 260});
    text.AddComponent<engine::Label>();
    Set(text.AddComponent<Gameplay::MoneyMultiplyView>(), "MoneyMultiplyView", {{"_multiplyText", ""}});
    Show();
    // The event is static, so the view is reached without any multiplier object in the scene.
    Gameplay::MoneyMultiplayer::OnSetMultiplyEvent.Invoke(2.0f);
    context.RunSeconds(0.1);
    // Confirms that the pop-up is under way; otherwise the zero scale after the next Show would
    // say nothing about interrupting it.
    ASSERT_GT(text.GetTransform().LocalScale().x, 0.0f);
    Show();
    EXPECT_EQ(text.GetTransform().LocalScale(), glm::vec3(0.0f));
    // The zero right after Show could still be overwritten by a running tween, so the scale is
    // read again 0.3 s later.
    context.RunSeconds(0.3);
    EXPECT_EQ(text.GetTransform().LocalScale(), glm::vec3(0.0f)) << "the pop-up does not carry on";
}

class ResultWindowTest : public GameWindowTest
{
protected:
    template <class W>
    W& MakeResultWindow(const char* name, const char* type, const char* buttonField, const char* labelField)
    {
        engine::Canvas& canvas = MakeCanvas(name);
        engine::GameObject& object = canvas.GetGameObject();
        object.AddComponent<engine::CanvasGroup>();
        object.SetActive(false);
        MakeElement("Text", canvas, {0, 1000}, {1080, 200}).AddComponent<engine::Label>();
        MakeButtonObject("Button", canvas, {340, 400}, {400, 160}).AddComponent<UI::MyButton>();
        W& result = object.AddComponent<W>();
        Set(result, type, {{buttonField, "Button"}, {labelField, "Text"}});
        object.SetActive(true);
        return result;
    }
};

TEST_F(ResultWindowTest, VictoryNamesTheLevelJustWon)
{
    struct Case
    {
        int storedLevel;
        const char* text;
    };
    // By the time the window shows, the store holds the next level to play, so the text is one
    // lower: 2 names level 1, and 11 names level 10.
    const Case cases[] = {{2, "LEVEL 1 COMPLETED"}, {11, "LEVEL 10 COMPLETED"}};
    auto& victory = MakeResultWindow<UI::VictoryWindow>("VictoryWindow", "VictoryWindow", "_continueButton",
                                                        "_completedLevelNumberText");
    for (const Case& c : cases) {
        engine::Prefs::SetInt("Level", c.storedLevel);
        victory.Enable(true, -1.0f, -1.0f);
        EXPECT_EQ(victory.CompletedLevelNumberText().Text(), c.text);
        EXPECT_TRUE(victory.ContinueButton().Interactable());
        victory.Enable(false, -1.0f, -1.0f);
        EXPECT_FALSE(victory.ContinueButton().Interactable());
    }
}

TEST_F(ResultWindowTest, LosingWindowPopsItsRestartButton)
{
    auto& losing = MakeResultWindow<UI::LosingWindow>("LosingWindow", "LosingWindow", "_restartButton", "_fadedText");
    // Hiding first brings the button to zero scale, so the later full size must come from the pop
    // on showing.
    losing.Enable(false, -1.0f, -1.0f);
    context.RunSeconds(0.6);
    EXPECT_EQ(losing.RestartButton().GetTransform().LocalScale(), glm::vec3(0.0f));
    losing.Enable(true, -1.0f, -1.0f);
    // The button accepts presses at once, while its scale is still growing.
    EXPECT_TRUE(losing.RestartButton().Interactable());
    context.RunSeconds(0.6);
    EXPECT_EQ(losing.RestartButton().GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(ResultWindowTest, VictoryShowsWhatTheLevelEarned)
{
    auto& victory = MakeResultWindow<UI::VictoryWindow>("VictoryWindow", "VictoryWindow", "_continueButton",
                                                        "_completedLevelNumberText");
    engine::Canvas& canvas = *victory.GetComponent<engine::Canvas>();
    auto& reward = MakeElement("Reward", canvas, {0, 800}, {600, 150}).AddComponent<engine::Label>();
    Set(victory, "VictoryWindow", {{"_rewardText", "Reward"}});
    const auto money = Enums::ResourceType::Money;
    // Money from before the mark must not count: with 30 earlier and 5 + 2 during the level, the
    // reward is 7, not 37.
    UI::ResourceHandler::AddResource(money, 30, true);
    victory.MarkLevelStart();
    UI::ResourceHandler::AddResource(money, 5, true);
    UI::ResourceHandler::AddResource(money, 2, true);
    victory.Enable(true, -1.0f, -1.0f);
    EXPECT_EQ(reward.Text(), "+7") << "what the money counter gained since the level started";
    victory.Enable(false, -1.0f, -1.0f);
    // A balance reset in the developer panel mid-level is no negative reward.
    victory.MarkLevelStart();
    // The balance falls below the mark, so the plain difference is negative and the text stops at
    // +0.
    UI::ResourceHandler::ResetAllData();
    victory.Enable(true, -1.0f, -1.0f);
    EXPECT_EQ(reward.Text(), "+0");
}

TEST_F(ResultWindowTest, LosingWindowShowsHowFarThePlayerCame)
{
    auto& losing = MakeResultWindow<UI::LosingWindow>("LosingWindow", "LosingWindow", "_restartButton", "_fadedText");
    engine::Canvas& canvas = *losing.GetComponent<engine::Canvas>();
    auto& text = MakeElement("Progress", canvas, {0, 800}, {600, 100}).AddComponent<engine::Label>();
    auto& bar = MakeElement("Bar", canvas, {0, 700}, {600, 40}).AddComponent<engine::Image>();
    // The fill amount shapes what is drawn for a filled image, which is how the window shows
    // progress.
    bar.SetType(engine::ImageType::Filled);
    Set(losing, "LosingWindow", {{"_progressText", "Progress"}, {"_progressImage", "Bar"}});
    struct Case
    {
        float progress;
        const char* text;
        float fill;
    };
    // The percentage is cut, not rounded: 0.456 reads 45 and 0.999 reads 99, so 100 is kept for a
    // full run. The bar keeps the exact fraction. A negative value and NaN both come out as zero,
    // in the text and in the bar.
    const Case cases[] = {{0.456f, "45% OF THE WAY", 0.456f},
                          {0.999f, "99% OF THE WAY", 0.999f},
                          {1.0f, "100% OF THE WAY", 1.0f},
                          {-0.2f, "0% OF THE WAY", 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), "0% OF THE WAY", 0.0f}};
    for (const Case& c : cases) {
        losing.SetProgressReached(c.progress);
        losing.Enable(true, -1.0f, -1.0f);
        EXPECT_EQ(text.Text(), c.text) << c.progress;
        EXPECT_FLOAT_EQ(bar.FillAmount(), c.fill) << c.progress;
        // Hidden again so that the next case goes through a complete show with its own progress.
        losing.Enable(false, -1.0f, -1.0f);
    }
}

} // namespace
