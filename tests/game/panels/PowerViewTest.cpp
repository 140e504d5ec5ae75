/*
 * Checks the level label over a unit's head: its text, its count toward a new power, its pop and
 * its fades. Each test builds a unit and a label that refer to each other by name, changes the
 * Power component or the view, and samples the result over simulated time. A change takes effect
 * in two stages, a delay of 0.4 s and then a count of 0.3 s, and most sample times are chosen
 * around these two.
 */
#include "PanelsTestScene.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/panels/PowerView.h"
#include "game/units/Power.h"

using namespace panels_test;

namespace {

class PowerViewTest : public PanelsTest
{
protected:
    void MakeUnit(float startPower, bool labelFirst = false)
    {
        // The label and the unit swap places in the array with labelFirst, so the root indices
        // below must swap too.
        roots = Build("[" + UnitWithLabel("Unit", startPower, labelFirst) + "]");
        engine::GameObject& unitObject = *roots[labelFirst ? 1 : 0];
        engine::GameObject& labelObject = *roots[labelFirst ? 0 : 1];
        unit = unitObject.GetComponent<LabelTestUnit>();
        power = unitObject.GetComponent<Unit::Power>();
        view = labelObject.GetComponent<UI::PowerView>();
        group = labelObject.GetComponent<engine::CanvasGroup>();
        icon = &labelObject.GetTransform().Find("Icon")->GetGameObject();
    }
    // The unit made, its start power counted in and every tween at rest.
    void MakeSettledUnit(float startPower)
    {
        // The first count ends about 0.7 s after the build, so one second leaves it finished.
        MakeUnit(startPower);
        context.RunSeconds(1.0);
    }
    std::string Text() const { return icon->GetComponent<engine::Label>()->Text(); }
    float IconScale() const { return icon->GetTransform().LocalScale().x; }

    std::vector<engine::GameObject*> roots;
    LabelTestUnit* unit = nullptr;
    Unit::Power* power = nullptr;
    UI::PowerView* view = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::GameObject* icon = nullptr;
};

TEST_F(PowerViewTest, ShowsThePowerAsAWholeLevel)
{
    const struct
    {
        // Halves round up, so 12.5 reads 13, and the view keeps the unrounded value: 99.97 shows
        // "Lv.100" while PowerValue still returns 99.97.
        float value;
        const char* text;
    } cases[] = {{12.6f, "Lv.13"}, {12.4f, "Lv.12"}, {12.5f, "Lv.13"}, {0.0f, "Lv.0"}, {99.97f, "Lv.100"}};
    MakeUnit(5.0f);
    for (const auto& c : cases) {
        // No frame runs in this loop, so the count toward the start power cannot overwrite the
        // value set here.
        view->SetPowerValue(c.value);
        EXPECT_EQ(Text(), c.text) << c.value;
        EXPECT_EQ(view->PowerValue(), c.value);
    }
}

TEST_F(PowerViewTest, ANewUnitKeepsTheTemplateTextForTheDelayThenCountsUpToItsPower)
{
    MakeUnit(12.6f);
    // Still inside the 0.4 s delay. The next samples fall at 0.55 s, midway through the count, and
    // at 0.85 s, after its end.
    context.RunSeconds(0.35);
    EXPECT_EQ(Text(), "Lv.?");
    context.RunSeconds(0.2); // the count runs from 0
    EXPECT_GT(view->PowerValue(), 0.0f);
    EXPECT_LT(view->PowerValue(), 12.6f);
    context.RunSeconds(0.3);
    EXPECT_EQ(Text(), "Lv.13");
}

TEST_F(PowerViewTest, TheLabelFindsItsUnitsPowerWhicheverWakesFirst)
{
    for (const bool labelFirst : {true, false}) {
        SCOPED_TRACE(labelFirst ? "label wakes first" : "unit wakes first");
        // Removes the pair from the previous pass, because both passes use the same object names
        // and the label finds its unit by name. On the first pass the list is empty.
        for (engine::GameObject* root : roots)
            engine::Object::DestroyImmediate(root);
        MakeUnit(12.6f, labelFirst);
        EXPECT_EQ(view->Power(), power);
        context.RunSeconds(1.0);
        EXPECT_EQ(Text(), "Lv.13");
        // 12.6 + 7.4 makes 20, which shows that the label also follows changes made after waking.
        power->AddPowerValue(7.4f);
        context.RunSeconds(1.0);
        EXPECT_EQ(Text(), "Lv.20");
    }
}

TEST_F(PowerViewTest, ALaterChangeCountsOnFromTheDisplayedValue)
{
    MakeSettledUnit(10.0f);
    power->AddPowerValue(20.0f);
    context.RunSeconds(0.5); // counting up toward 30
    // The removal waits out its own delay until 0.9 s, so the first count, due at 0.7 s, still
    // reaches 30 before the way down begins.
    power->RemovePowerValue(20.0f);
    std::vector<float> shown;
    for (int frame = 0; frame < 60; ++frame) {
        context.Frame();
        shown.push_back(view->PowerValue());
    }
    // Up to 30, then down to 10: never back to the start of a count.
    const auto peak = std::max_element(shown.begin(), shown.end());
    EXPECT_FLOAT_EQ(*peak, 30.0f);
    // The peak belongs to both ranges, hence the + 1. A count that jumped back to its start would
    // break the order in one of them.
    EXPECT_TRUE(std::is_sorted(shown.begin(), peak + 1));
    EXPECT_TRUE(std::is_sorted(peak, shown.end(), std::greater<float>()));
    EXPECT_FLOAT_EQ(shown.back(), 10.0f);
    EXPECT_EQ(Text(), "Lv.10");
}

TEST_F(PowerViewTest, APopIgnoresASecondRequestWhileTheCountRestarts)
{
    MakeSettledUnit(10.0f);
    const float restScale = IconScale();
    const double start = engine::Time::CurrentTime();
    power->AddPowerValue(5.0f);
    context.RunSeconds(0.1);
    power->AddPowerValue(5.0f);
    float largest = restScale;
    // Stays negative if 20 is never reached, which then fails the time check below.
    double reached = -1.0;
    while (engine::Time::CurrentTime() < start + 1.5) {
        context.Frame();
        largest = std::max(largest, IconScale());
        // An exact comparison works because the count finishes on the target value itself; only
        // the first such frame is kept.
        if (reached < 0.0 && view->PowerValue() == 20.0f)
            reached = engine::Time::CurrentTime() - start;
    }
    // One pop only: a second one would start from the grown scale and settle there.
    EXPECT_NEAR(largest, restScale * 1.4f, 1e-3f);
    EXPECT_FLOAT_EQ(IconScale(), restScale);
    EXPECT_FALSE(view->IsPopping());
    // The second change restarted the count 0.5 s after the first, so it ends 0.3 s after that, not at 0.7 s.
    EXPECT_GE(reached, 0.78);
    EXPECT_EQ(Text(), "Lv.20");
}

TEST_F(PowerViewTest, TheLabelFadesOutWhenItsUnitWinsOrDies)
{
    const struct
    {
        const char* name;
        // A member pointer lets one table drive both endings. It is applied to the unit fetched by
        // the latest build.
        void (LabelTestUnit::*end)();
    } cases[] = {{"win", &LabelTestUnit::Win}, {"die", &LabelTestUnit::Die}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (engine::GameObject* root : roots)
            engine::Object::DestroyImmediate(root);
        MakeSettledUnit(5.0f);
        (unit->*c.end)();
        // Halfway through the fade, with the second sample at 0.2 s, when it must be complete.
        context.RunSeconds(0.1);
        EXPECT_GT(group->Alpha(), 0.0f);
        EXPECT_LT(group->Alpha(), 1.0f);
        context.RunSeconds(0.1);
        EXPECT_EQ(group->Alpha(), 0.0f);
    }
}

TEST_F(PowerViewTest, HidesAtOnceAndShowsWithAFade)
{
    MakeSettledUnit(5.0f);
    view->Hide0PowerView();
    // Checked without running a frame, so hiding cannot be a tween.
    EXPECT_EQ(group->Alpha(), 0.0f);
    view->ShowPowerView();
    context.RunSeconds(0.2);
    EXPECT_EQ(group->Alpha(), 1.0f);
}

} // namespace
