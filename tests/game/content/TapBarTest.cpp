/*
 * Plays the tapping contest on the panel prefab, one simulated frame at a time. Make builds the
 * panel with a chosen start ratio and hooks counters to its win and fail events; Tap and
 * FramesToEnd then advance the frames on which the contest moves. The expected values rest on two
 * steps: a counted press adds 0.15 and a running frame takes 0.001 away. Make has to come first in
 * a test, since the fixture's pointers are null until then.
 */
#include "../units/UnitTestScene.h"

#include "engine/platform/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/content/TapBar.h"
#include "game/panels/HandUI.h"

#include <algorithm>

using namespace units_test;
using testing_support::EventCounter;

namespace {

class TapBarTest : public UnitTest
{
protected:
    // Overrides a single field, so the rest of the panel stays as the prefab has it. The counters
    // are created after the panel's first frame and replace those of an earlier Make, so they
    // start from zero for the new bar.
    void Make(float startRatio = 0.2f)
    {
        const std::string json = R"([{"name": "Panel", "prefab": "prefabs/ui/TapBarPanel.json", "overrides": [
            {"path": "", "component": "TapBar", "fields": {"_defaultBarRatio": )" +
                                 std::to_string(startRatio) + "}}]}]";
        engine::GameObject& panel = *Build(json)[0];
        bar = panel.GetComponent<Gameplay::TapBar>();
        group = panel.GetComponent<engine::CanvasGroup>();
        fill = panel.GetTransform().Find("Bar/Fill")->GetGameObject().GetComponent<engine::Image>();
        tapPoint = panel.GetTransform().Find("TapPoint");
        context.Frame();
        won = std::make_unique<EventCounter>(bar->OnTappingSuccessfulEvent);
        lost = std::make_unique<EventCounter>(bar->OnTappingFailEvent);
    }

    // One press and release inside the next frame.
    void Tap(int pressesInFrame = 1)
    {
        // All pairs are queued before the frame runs, so with `pressesInFrame` 2 the bar meets two
        // complete presses in one frame.
        for (int i = 0; i < pressesInFrame; ++i) {
            engine::Input::QueuePointer(engine::PointerPhase::Down, {540, 600});
            engine::Input::QueuePointer(engine::PointerPhase::Up, {540, 600});
        }
        context.Frame();
    }

    // Frames until the contest ends, at most `limit`.
    int FramesToEnd(int limit, double frameLength = testing_support::SceneTestContext::FRAME)
    {
        // Counting from 1 makes the result the number of frames run, including the one that ended
        // the contest; -1 means it was still running after `limit` frames.
        for (int frame = 1; frame <= limit; ++frame) {
            context.Frame(frameLength);
            if (!bar->IsStartTapping())
                return frame;
        }
        return -1;
    }

    Gameplay::TapBar* bar = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Image* fill = nullptr;
    engine::Transform* tapPoint = nullptr;
    std::unique_ptr<EventCounter> won;
    std::unique_ptr<EventCounter> lost;
};

TEST_F(TapBarTest, StartingShowsTheBarAtOneFifthWithTheHandAtTheTapPoint)
{
    Make();
    EXPECT_EQ(group->Alpha(), 0.0f) << "hidden until a contest starts";
    bar->StartTap();
    EXPECT_FLOAT_EQ(bar->CurrentBarValue(), 0.2f) << "the first step does not drain";
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.2f);
    EXPECT_TRUE(UI::HandUI::Instance()->HandSequence().IsPlaying());
    // 50 presses of 1.1 s between the 0.65 s appearance and the 0.5 s farewell.
    EXPECT_NEAR(UI::HandUI::Instance()->HandSequence().Duration(), 56.15f, 1e-3f);
    context.RunSeconds(0.2);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(UI::HandUI::Instance()->GetTransform().Position(), tapPoint->Position());
}

// The prompt beats between its own size and a quarter more while the contest runs, and rests at its own size
// once the contest is over.
TEST_F(TapBarTest, TheTapPromptBeatsOnlyWhileTheContestRuns)
{
    Make();
    engine::Transform& prompt = *bar->GetTransform().Find("TapPrompt");
    const glm::vec3 own = prompt.LocalScale();
    context.RunSeconds(0.5);
    EXPECT_EQ(prompt.LocalScale(), own) << "no beat before a contest";
    bar->StartTap();
    // The extremes are ratios to the prompt's own scale, so the bounds hold whatever size the
    // prefab gives it. Both start out of range, and the first frame replaces them.
    float smallest = 1e9f, largest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        context.Frame();
        smallest = std::min(smallest, prompt.LocalScale().x / own.x);
        largest = std::max(largest, prompt.LocalScale().x / own.x);
    }
    EXPECT_LT(smallest, 1.05f);
    EXPECT_GT(largest, 1.2f);
    EXPECT_LE(largest, 1.25f + 1e-4f);
    ASSERT_GT(FramesToEnd(400), 0);
    const glm::vec3 atEnd = prompt.LocalScale();
    context.RunSeconds(0.5);
    EXPECT_EQ(prompt.LocalScale(), atEnd) << "the beat stops with the contest";
}

TEST_F(TapBarTest, WithoutTapsTheBarEmptiesInAboutTwoHundredFrames)
{
    // The drain is per frame, whatever the frame's length: 3.3 s at 60 frames a second, 6.7 s at 30.
    const struct
    {
        double frameLength;
        double seconds;
    } cases[] = {{1.0 / 30.0, 6.7}, {1.0 / 60.0, 3.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameLength);
        Make();
        bar->StartTap();
        const double start = engine::Time::CurrentTime();
        // A start of 0.2 at 0.001 a frame lasts 200 frames. One frame either way leaves room for
        // the rounding of repeated float subtraction.
        const int frames = FramesToEnd(400, c.frameLength);
        EXPECT_GE(frames, 199);
        EXPECT_LE(frames, 201);
        EXPECT_NEAR(engine::Time::CurrentTime() - start, c.seconds, 0.05);
        EXPECT_EQ(lost->Value(), 1);
        // The first case's panel is removed before the next one is built. The last panel stays,
        // because the checks after the loop read its counters, its hand and its fade.
        if (c.frameLength != 1.0 / 60.0)
            engine::Object::DestroyImmediate(&bar->GetGameObject());
    }
    EXPECT_EQ(lost->Value(), 1);
    EXPECT_EQ(won->Value(), 0);
    EXPECT_FALSE(UI::HandUI::Instance()->HandSequence().IsActive()) << "the hand stops with the contest";
    context.RunSeconds(0.25);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f) << "the panel fades out";
}

TEST_F(TapBarTest, SixQuickTapsWin)
{
    Make();
    bar->StartTap();
    // A round gains 0.15 and spans two frames of drain: five taps reach about 0.94, and the sixth
    // passes 1.
    for (int i = 0; i < 6 && bar->IsStartTapping(); ++i) {
        Tap();
        context.Frame();
    }
    EXPECT_FALSE(bar->IsStartTapping());
    EXPECT_EQ(won->Value(), 1);
    EXPECT_EQ(lost->Value(), 0);
    EXPECT_FALSE(UI::HandUI::Instance()->HandSequence().IsActive()) << "the hand stops with the contest";
    context.RunSeconds(0.1);
    EXPECT_GT(group->Alpha(), 0.0f) << "the panel fades out over 0.2 s";
    EXPECT_LT(group->Alpha(), 1.0f);
    context.RunSeconds(0.15);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
}

TEST_F(TapBarTest, TwoPressesInOneFrameCountOnce)
{
    Make();
    bar->StartTap();
    Tap(2);
    // One counted press gives 0.349; counting both would give 0.499.
    EXPECT_NEAR(bar->CurrentBarValue(), 0.2f + 0.15f - 0.001f, 1e-5);
}

TEST_F(TapBarTest, ATapOverTheTopWinsInTheSameFrameAndLaterTapsChangeNothing)
{
    Make(0.95f);
    bar->StartTap();
    Tap();
    EXPECT_EQ(won->Value(), 1);
    EXPECT_NEAR(bar->CurrentBarValue(), 0.95f + 0.15f - 0.001f, 1e-5) << "the raw value stays above 1";
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
    const float value = bar->CurrentBarValue();
    Tap();
    context.Frames(5);
    // Compared exactly: once decided, the bar neither drains nor takes a tap, so not even one
    // 0.001 step may show.
    EXPECT_EQ(bar->CurrentBarValue(), value);
    EXPECT_EQ(won->Value(), 1);
}

TEST_F(TapBarTest, ARestartedContestDrainsOnceAFrame)
{
    Make();
    bar->StartTap();
    context.Frames(10);
    bar->StartTap();
    context.Frames(10);
    // The restart puts the bar back to 0.2, and ten frames bring it to 0.19. If the first drain
    // ran on beside the second, it would be at 0.18.
    EXPECT_NEAR(bar->CurrentBarValue(), 0.2f - 10 * 0.001f, 1e-5);
}

TEST_F(TapBarTest, AStartRatioOutsideTheBarIsReportedAndStillHeardByLateListeners)
{
    Make(1.2f);
    EXPECT_TRUE(context.LogContains("_defaultBarRatio"));
    bar->StartTap();
    // The bar starts past its top, but the win is raised on the next frame, so a listener added
    // right after StartTap still hears it.
    EXPECT_EQ(won->Value(), 0) << "not decided inside StartTap";
    context.Frame();
    EXPECT_EQ(won->Value(), 1);
}

} // namespace
