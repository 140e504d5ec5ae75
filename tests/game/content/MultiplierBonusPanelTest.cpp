/*
 * Exercises a bonus panel whose pointer sweeps over ranges that each carry a factor. Tests build a
 * panel from JSON, lay out its ranges, and then either set the pointer by hand and ask for a check
 * or let frames move it. Entering another range raises a change event and stopping raises the
 * final value; the fixture collects both in lists. The remaining tests cover how ranges are split,
 * edited and recalculated.
 */
#include "../units/UnitTestScene.h"

#include "game/content/MultiplierBonusPanel.h"

using namespace units_test;

namespace {

// Holds the panel under test, its pointer and the values its two events have delivered.
class MultiplierBonusPanelTest : public UnitTest
{
protected:
    // A panel whose pointer is a child; `fields` are extra panel fields in JSON.
    Gameplay::MultiplierBonusPanel& Make(const std::string& fields)
    {
        // The extra fields follow a comma, so they must contain at least one entry and no trailing
        // comma.
        const std::string json = R"([{"name": "Panel", "components": [{"type": "MultiplierBonusPanel",
            "_pointer": {"ref": "Panel/Pointer"}, )" +
                                 fields + R"(}], "children": [{"name": "Pointer"}]}])";
        engine::GameObject& root = *Build(json)[0];
        pointer = root.GetTransform().Find("Pointer");
        // A further call in the same test moves panel and pointer on to the new panel. The two
        // lists are not emptied, so they run on across the panels of one test.
        panel = root.GetComponent<Gameplay::MultiplierBonusPanel>();
        panel->OnChangeMultiplyValue += [this](float value) { changes.push_back(value); };
        panel->OnGetFinalMultiplyValue += [this](float value) { finals.push_back(value); };
        return *panel;
    }

    // Three ranges over (-60, 60) with factors 2, 3, 5, split evenly.
    Gameplay::MultiplierBonusPanel& MakeThree(const std::string& moveType = R"("LocalRotate")")
    {
        // The ranges are given without bounds; AverageValues supplies them. The sweep of 120 is
        // cut into steps of 40: (-60, -20), (-20, 20) and (20, 60).
        Make(R"("_moveType": )" + moveType + R"(, "_moveRangePointer": [-60, 60], "_multiplierBonusDatas": [
            {"_multiplyScoreValue": 2}, {"_multiplyScoreValue": 3}, {"_multiplyScoreValue": 5}])");
        panel->AverageValues();
        return *panel;
    }

    // Turns the pointer about z, the angle the panel reads for "LocalRotate".
    void PointAt(float degrees) { pointer->SetLocalEulerAngles({0, 0, degrees}); }

    engine::Transform* pointer = nullptr;
    Gameplay::MultiplierBonusPanel* panel = nullptr;
    std::vector<float> changes;
    std::vector<float> finals;
};

TEST_F(MultiplierBonusPanelTest, AveragingSplitsTheSweepEvenly)
{
    struct Case
    {
        glm::vec2 sweep;
        std::vector<glm::vec2> ranges;
    };
    const Case cases[] = {
        {{-60, 60}, {{-60, -20}, {-20, 20}, {20, 60}}},
        {{10, 40}, {{10, 20}, {20, 30}, {30, 40}}},
        {{-90, -30}, {{-90, -70}, {-70, -50}, {-50, -30}}},
    };
    for (const Case& c : cases) {
        // The three empty objects matter for their number alone: the sweep is divided by how many
        // ranges there are.
        Make(R"("_moveRangePointer": [)" + std::to_string(c.sweep.x) + ", " + std::to_string(c.sweep.y) +
             R"(], "_multiplierBonusDatas": [{}, {}, {}])");
        panel->AverageValues();
        for (size_t i = 0; i < c.ranges.size(); ++i) {
            EXPECT_NEAR(panel->Ranges()[i].MinMaxOffset().x, c.ranges[i].x, 1e-4) << c.sweep.x << " range " << i;
            EXPECT_NEAR(panel->Ranges()[i].MinMaxOffset().y, c.ranges[i].y, 1e-4) << c.sweep.x << " range " << i;
            // Besides its bounds, a range must know its panel and the whole sweep.
            EXPECT_EQ(panel->Ranges()[i].Panel(), panel);
            EXPECT_EQ(panel->Ranges()[i].GlobalRange(), c.sweep);
        }
    }
}

TEST_F(MultiplierBonusPanelTest, ThePointerAngleReadsInTheSignedRange)
{
    MakeThree();
    struct Case
    {
        float degrees;
        float reads;
        int range;
    };
    // 350 degrees is -10; a shared bound picks the later range.
    const Case cases[] = {{30, 30, 2}, {350, -10, 1}, {-20, -20, 1}, {300, -60, 0}, {20, 20, 2}};
    // The cases share one panel, so each starts from the range the previous one left current.
    for (const Case& c : cases) {
        PointAt(c.degrees);
        panel->CheckCurrentMultiply();
        EXPECT_NEAR(panel->PointerPosition(), c.reads, 1e-3) << c.degrees;
        EXPECT_EQ(panel->CurrentRangeIndex(), c.range) << c.degrees;
    }
    // Five readings give four events: 30 enters the range of 5, 350 that of 3, and -20 stays
    // there. Then 300 reads as -60 and enters the range of 2, and 20 returns to 5.
    EXPECT_EQ(changes, (std::vector<float>{5, 3, 2, 5}));
}

TEST_F(MultiplierBonusPanelTest, OverlappingRangesRaiseOneEventPerChangeForTheLaterRange)
{
    // (-60, 10) with factor 2 overlaps (-10, 60) with factor 3.
    Make(R"("_moveType": "LocalRotate", "_moveRangePointer": [-60, 60], "_multiplierBonusDatas": [
        {"_multiplyScoreValue": 2, "_minMaxOffset": [-60, 10]}, {"_multiplyScoreValue": 3, "_minMaxOffset": [-10, 60]}])");
    // The changes listed for a step are all those since the start of the test, not just the ones
    // the step adds.
    const struct
    {
        float degrees;
        int range;
        std::vector<float> changes;
    } steps[] = {
        {0, 1, {3}},        // in both: the later range, one event
        {5, 1, {3}},        // still in both: no change, no event
        {-30, 0, {3, 2}},   // only the first
        {-5, 1, {3, 2, 3}}, // back into the overlap
        {40, 1, {3, 2, 3}}, // only the second, which is current already
        {90, 1, {3, 2, 3}}, // outside both
    };
    for (const auto& step : steps) {
        PointAt(step.degrees);
        panel->CheckCurrentMultiply();
        // The second check at an unmoved pointer must not raise a further event.
        panel->CheckCurrentMultiply();
        EXPECT_EQ(panel->CurrentRangeIndex(), step.range) << step.degrees;
        EXPECT_EQ(changes, step.changes) << step.degrees;
    }
}

TEST_F(MultiplierBonusPanelTest, StoppingReportsTheLastRangeEnteredOnce)
{
    MakeThree();
    PointAt(-40);
    panel->CheckCurrentMultiply();
    PointAt(90); // outside every range
    panel->CheckCurrentMultiply();
    // At 90 the pointer is in no range, and the value of the range entered at -40 is kept.
    EXPECT_EQ(panel->CurrentMultiplyValue(), 2.0f);
    panel->StopMovePointer();
    // A repeated stop must not report again, hence the single entry in finals.
    panel->StopMovePointer();
    EXPECT_EQ(finals, (std::vector<float>{2.0f}));
}

TEST_F(MultiplierBonusPanelTest, APanelStoppedBeforeItsFirstFrameNeverSweeps)
{
    MakeThree();
    PointAt(0);
    panel->StopMovePointer();
    context.RunSeconds(1.0);
    EXPECT_EQ(panel->PointerPosition(), 0.0f);
    EXPECT_TRUE(changes.empty());
    // The pointer rests at 0, inside the range of 3, yet 0 is reported: stopping does not look up
    // the range, and no check ran before it.
    EXPECT_EQ(finals, (std::vector<float>{0.0f}));
}

TEST_F(MultiplierBonusPanelTest, AnEmptyPanelReportsZero)
{
    // No ranges are given, so there is nothing to enter while the frames run.
    Make(R"("_moveRangePointer": [-60, 60])");
    context.Frames(5);
    panel->StopMovePointer();
    EXPECT_EQ(finals, (std::vector<float>{0.0f}));
    EXPECT_TRUE(changes.empty());
}

TEST_F(MultiplierBonusPanelTest, TheSweepGoesThereAndBackAndStopsWhereItIs)
{
    // The fields that choose the movement, and where the pointer should be at the beginning and
    // after one duration.
    struct Case
    {
        const char* fields;
        float start;
        float middle;
    };
    // Inverting swaps the ends for rotation. With "LocalMove" the same flag changes nothing, and
    // the pointer still starts at -60.
    const Case cases[] = {
        {R"("_moveType": "LocalRotate", "_moveDuration": 1)", -60, 60},
        {R"("_moveType": "LocalRotate", "_moveDuration": 1, "_isInverseMove": true)", 60, -60},
        {R"("_moveType": "LocalMove", "_moveDuration": 1, "_isInverseMove": true)", -60, 60},
    };
    for (const Case& c : cases) {
        Make(std::string(c.fields) + R"(, "_moveRangePointer": [-60, 60], "_multiplierBonusDatas": [
            {"_multiplyScoreValue": 2, "_minMaxOffset": [-60, -20]},
            {"_multiplyScoreValue": 3, "_minMaxOffset": [-20, 20]},
            {"_multiplyScoreValue": 5, "_minMaxOffset": [20, 60]}])");
        context.Frame();
        EXPECT_NEAR(panel->PointerPosition(), c.start, 2.5f) << c.fields;
        // One duration takes the pointer to the far end and the next brings it back. The tolerance
        // of 2.5 allows for about a frame: a steady sweep of 120 in 1 s moves 2 in a sixtieth of a
        // second.
        context.RunSeconds(1.0);
        EXPECT_NEAR(panel->PointerPosition(), c.middle, 2.5f) << c.fields;
        context.RunSeconds(1.0);
        EXPECT_NEAR(panel->PointerPosition(), c.start, 2.5f) << c.fields;
        // Half a duration from the end puts the pointer near 0, well inside the middle range with
        // factor 3.
        context.RunSeconds(0.5);
        panel->StopMovePointer();
        const float stopped = panel->PointerPosition();
        context.RunSeconds(0.5);
        EXPECT_EQ(panel->PointerPosition(), stopped) << c.fields;
        // The last entry is read because finals also holds the results of the earlier cases.
        EXPECT_EQ(finals.back(), 3.0f) << "mid-sweep is the middle range: " << c.fields;
        EXPECT_GE(changes.size(), 3u) << c.fields;
        // Emptied so that the count of at least three holds for the next case alone.
        changes.clear();
    }
}

TEST_F(MultiplierBonusPanelTest, EditingABoundPullsItsNeighbours)
{
    struct Case
    {
        size_t edited;
        glm::vec2 bounds;
        std::vector<glm::vec2> expected;
    };
    const Case cases[] = {
        // The middle range widened: both neighbours follow.
        {1, {-30, 30}, {{-60, -30}, {-30, 30}, {30, 60}}},
        // The first range always starts at the sweep's start.
        {0, {-50, -10}, {{-60, -10}, {-10, 20}, {20, 60}}},
        // The last range always ends at the sweep's end.
        {2, {0, 10}, {{-60, -20}, {-20, 0}, {0, 60}}},
        // A min below the previous range's min is pulled back to it, and nothing else moves.
        {1, {-70, 20}, {{-60, -20}, {-60, 20}, {20, 60}}},
        // A max beyond the next range's max is pulled back to the next range's min.
        {1, {-20, 70}, {{-60, -20}, {-20, 20}, {20, 60}}},
    };
    for (const Case& c : cases) {
        // A new panel for each case, so that every edit begins from the even split.
        MakeThree();
        Gameplay::MultiplierBonusData& range = panel->Ranges()[c.edited];
        // Sets the bounds first; Recalculate then fits them to the sweep and to the neighbours.
        // For the middle range, (-30, 30) moves the first range's end to -30 and the last one's
        // start to 30.
        range.ChangeOffset(c.bounds);
        range.Recalculate();
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(panel->Ranges()[i].MinMaxOffset(), c.expected[i]) << "edit " << c.edited << " range " << i;
    }
}

TEST_F(MultiplierBonusPanelTest, RecalculatingAllLaysOutAnEmptyPanel)
{
    Make(R"("_moveRangePointer": [-45, 45])");
    panel->RecalculateAllRanges();
    // With no ranges to lay out, one is created and given the whole sweep.
    ASSERT_EQ(panel->Ranges().size(), 1u);
    EXPECT_EQ(panel->Ranges()[0].MinMaxOffset(), glm::vec2(-45, 45));
    EXPECT_EQ(panel->Ranges()[0].Panel(), panel);
}

TEST_F(MultiplierBonusPanelTest, AnUnknownMoveTypeIsReportedAndLeavesThePointerStill)
{
    // A number that matches no move type. The log must name the field, and the pointer must keep
    // its zero rotation over 30 frames.
    Make(R"("_moveType": 7, "_moveRangePointer": [-60, 60])");
    context.Frames(30);
    EXPECT_TRUE(context.LogContains("_moveType"));
    EXPECT_EQ(pointer->LocalEulerAngles(), glm::vec3(0.0f));
}

} // namespace
