#include "StoryTestScene.h"

#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/content/PlotScript2.h"
#include "game/units/BossUnit.h"

#include <glm/geometric.hpp>

using namespace story_test;

namespace {

class PlotScript2Test : public StoryTest
{
protected:
    void SetUp() override { Launch("CompanionLevel"); }

    Unit::Bubble& PleaBubble() const { return Get<Unit::Bubble>("Finisher/Companion/PleaBubble"); }
    engine::ParticleSystem& FearMarks() const { return Get<engine::ParticleSystem>("Player/FearMarks"); }
    float BossScreenAlpha() const { return Get<engine::CanvasGroup>("BossLevelUI").Alpha(); }
    bool CompanionAt(const std::string& point) const
    {
        return glm::distance(Find("Finisher/Companion").GetTransform().Position(),
                             Find("Finisher/" + point).GetTransform().Position()) < 1e-4f;
    }
};

TEST_F(PlotScript2Test, TheOpeningFightRunsOnItsDefaultDelays)
{
    testing_support::EventCounter hits(Get<Unit::BossUnit>("Finisher/Boss").OnGetHitEvent);
    ExpectTimeline({
        {0.0, "the companion shot", [&] { return ShotEnabled("PowerCamera") && !ShotEnabled("PlayerCamera"); }},
        {0.0, "the game window hidden", [&] { return !Window().IsShown() && !TapToPlayWaits(); }},
        {0.5, "the plea bubble grows",
         [&] { return BubbleScale(PleaBubble()) > 0.0f && PleaBubble().Text()->Text() == "HELP ME!"; }},
        {3.0, "the plea bubble shrinks", [&] { return !BubbleFull(PleaBubble()); }},
        {3.0, "the player shot", [&] { return ShotEnabled("PlayerCamera") && !ShotEnabled("PowerCamera"); }},
        {5.0, "the tap to play accepted", [&] { return TapToPlayWaits(); }},
        {5.0, "the boss screen shown", [&] { return BossScreenAlpha() == 1.0f; }},
        {5.0, "the fear effect", [&] { return FearMarks().IsPlaying(); }},
        {5.0, "the companion at its run point", [&] { return CompanionAt("PowerPoint"); }},
    });
    EXPECT_GT(hits.Value(), 0) << "the companion's punches made the boss flinch before the run";
    Tap(ANYWHERE);
    EXPECT_TRUE(CurrentLevel()->LevelStarted());
    EXPECT_FALSE(FearMarks().GetGameObject().ActiveSelf());
}

} // namespace
