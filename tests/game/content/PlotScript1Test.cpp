#include "StoryTestScene.h"

#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/content/PlotScript1.h"

using namespace story_test;

namespace {

class PlotScript1Test : public StoryTest
{
protected:
    void SetUp() override { Launch("CaptiveLevel"); }

    Unit::Bubble& CaptiveBubble() const { return Get<Unit::Bubble>("Finisher/Captive/Bubble"); }
    engine::ParticleSystem& FearMarks() const { return Get<engine::ParticleSystem>("Player/FearMarks"); }
    float BossScreenAlpha() const { return Get<engine::CanvasGroup>("BossLevelUI").Alpha(); }
};

TEST_F(PlotScript1Test, TheOpeningRunsOnItsDefaultDelaysAndTheFirstTapShowsTheBossScreen)
{
    EXPECT_FALSE(Find("Finisher/FinishRuler").ActiveSelf());
    ExpectTimeline({
        {0.0, "the crying shot", [&] { return ShotEnabled("SeraneCryCamera") && !ShotEnabled("PlayerCamera"); }},
        {0.0, "the game window hidden", [&] { return !Window().IsShown() && !TapToPlayWaits(); }},
        {0.0, "the boss screen hidden", [&] { return BossScreenAlpha() == 0.0f; }},
        {0.5, "the cry bubble grows",
         [&] { return BubbleScale(CaptiveBubble()) > 0.0f && CaptiveBubble().Text()->Text() == "HELP ME!"; }},
        {2.0, "the bubble shrinks", [&] { return !BubbleFull(CaptiveBubble()); }},
        {2.0, "the player shot", [&] { return ShotEnabled("PlayerCamera") && !ShotEnabled("SeraneCryCamera"); }},
        {2.0, "the fear marks", [&] { return FearMarks().IsPlaying(); }},
        {2.0, "the tap to play accepted", [&] { return TapToPlayWaits(); }},
        {3.5, "the game window shown", [&] { return Window().IsShown(); }},
    });
    EXPECT_EQ(BossScreenAlpha(), 0.0f) << "not before the first tap";
    Tap(ANYWHERE);
    context.Frame();
    EXPECT_TRUE(CurrentLevel()->LevelStarted());
    EXPECT_EQ(BossScreenAlpha(), 1.0f);
    EXPECT_FALSE(FearMarks().GetGameObject().ActiveSelf());
}

} // namespace
