/*
 * Follows a multiplier from the zone that raises it to the big text that shows it. A body with a
 * spine marker crosses trigger zones, the zone's factor goes out through one shared event, and the
 * view writes the text and animates its scale. One test drives this with physics; another raises
 * the event by hand to time the pop and the hide. The rest check the labels, in the small built
 * scene and in the ruler prefab.
 */
#include "../units/UnitTestScene.h"

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Label.h"
#include "game/content/MoneyMultiplayer.h"
#include "game/content/MoneyMultiplyView.h"

using namespace units_test;

namespace {

// Three zones along z with their labels, the big text, and a spine marker and a plain crate that fly through.
constexpr const char* RULER = R"([
    {"name": "Ruler", "children": [
        {"name": "Zone1", "transform": {"position": [0, 1, 4]}, "components": [
            {"type": "BoxCollider", "_size": [4, 2, 1], "_isTrigger": true, "_layer": "Zone"},
            {"type": "CollisionChecker"}, {"type": "MoneyMultiplayer", "_multiplyValue": 1.5}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Label"},
            {"type": "NumberTextMultiplayer", "_multiplayer": {"ref": "Ruler/Zone1"}}]}]},
        {"name": "Zone2", "transform": {"position": [0, 1, 8]}, "components": [
            {"type": "BoxCollider", "_size": [4, 2, 1], "_isTrigger": true, "_layer": "Zone"},
            {"type": "CollisionChecker"}, {"type": "MoneyMultiplayer", "_multiplyValue": 2}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Label"},
            {"type": "NumberTextMultiplayer", "_multiplayer": {"ref": "Ruler/Zone2"}}]}]},
        {"name": "Zone3", "transform": {"position": [0, 1, 12]}, "components": [
            {"type": "BoxCollider", "_size": [4, 2, 1], "_isTrigger": true, "_layer": "Zone"},
            {"type": "CollisionChecker"}, {"type": "MoneyMultiplayer", "_multiplyValue": 3}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Label"},
            {"type": "NumberTextMultiplayer", "_multiplayer": {"ref": "Ruler/Zone3"}}]}]}]},
    {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Label"},
        {"type": "MoneyMultiplyView", "_multiplyText": {"ref": "Text", "component": "Label"}}]},
    {"name": "Spine", "transform": {"position": [0, 1, 0]}, "components": [
        {"type": "Rigidbody", "_useGravity": false}, {"type": "BossSpine"},
        {"type": "BoxCollider", "_size": [0.3, 0.3, 0.3], "_isTrigger": true, "_layer": "Ragdoll"}]},
    {"name": "Crate", "transform": {"position": [1, 1, 0]}, "components": [
        {"type": "Rigidbody", "_useGravity": false},
        {"type": "BoxCollider", "_size": [0.3, 0.3, 0.3], "_isTrigger": true, "_layer": "Ragdoll"}]}
])";

// Builds the ruler scene and records what the multiplier event delivers. Root order is that of the
// JSON: ruler 0, text 1, spine 2, crate 3.
class MoneyMultiplierTest : public UnitTest
{
protected:
    MoneyMultiplierTest()
    {
        roots = Build(RULER);
        text = roots[1]->GetComponent<engine::Label>();
        view = roots[1]->GetComponent<Gameplay::MoneyMultiplyView>();
        // Must come after Build, when the view has already subscribed. The handler copies the text
        // at the moment of the event, so if it ran ahead of the view it would record the previous
        // factor's text.
        Gameplay::MoneyMultiplayer::OnSetMultiplyEvent += [this](float value) {
            factors.push_back(value);
            shown.push_back(text->Text());
        };
        context.Frame();
    }

    // Zones count from 1, so 2 looks up "Zone2/Label" under the ruler.
    std::string ZoneLabel(int zone) const
    {
        const std::string path = "Zone" + std::to_string(zone) + "/Label";
        return roots[0]->GetTransform().Find(path)->GetGameObject().GetComponent<engine::Label>()->Text();
    }
    // Reads x alone and lets it stand for the whole scale.
    float TextScale() const { return text->GetTransform().LocalScale().x; }

    std::vector<engine::GameObject*> roots;
    engine::Label* text = nullptr;
    Gameplay::MoneyMultiplyView* view = nullptr;
    // Grows in step with shown: entry i of both comes from the same event.
    std::vector<float> factors;
    std::vector<std::string> shown;
};

TEST_F(MoneyMultiplierTest, ZoneLabelsShowTheirFactors)
{
    // A whole factor is written without decimals, "X2", while 1.5 keeps its fraction.
    EXPECT_EQ(ZoneLabel(1), "X1.5");
    EXPECT_EQ(ZoneLabel(2), "X2");
    EXPECT_EQ(ZoneLabel(3), "X3");
}

TEST_F(MoneyMultiplierTest, TheFlyingSpineShowsEachZoneItPassesInTurn)
{
    // At 10 m/s the spine covers 16 m in 1.6 s. The last zone begins at z = 11.5, so all three are
    // crossed, 0.4 s apart.
    roots[2]->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 10});
    // The crate flies beside the spine at x = 1, inside the zones' half width of 2, and meets the
    // same triggers. Without a BossSpine it must add no factors.
    roots[3]->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 10});
    context.RunSeconds(1.6);
    EXPECT_EQ(factors, (std::vector<float>{1.5f, 2.0f, 3.0f})) << "the crate carries no spine";
    // The text is set before anyone else hears the factor, since the view subscribed first.
    EXPECT_EQ(shown, (std::vector<std::string>{"X1.5", "X2", "X3"}));
    EXPECT_EQ(text->Text(), "X3");
    // The spine's box, 0.15 deep ahead of its centre, touches the last zone after about 1.14 s.
    // That leaves over 0.4 s for the pop to finish.
    EXPECT_FLOAT_EQ(TextScale(), 1.0f);
}

TEST_F(MoneyMultiplierTest, EachFactorPopsFromNothingAndTheHideWaitsThenShrinks)
{
    // A factor to raise, the time to let pass afterwards, and whether the pop should be complete
    // by then.
    struct Step
    {
        float factor;
        double after;
        bool full;
    };
    // The second factor arrives mid-growth and starts again from 0; the third after a full pop.
    const Step steps[] = {{1.5f, 0.1, false}, {2.0f, 0.25, true}, {3.0f, 0.25, true}};
    for (const Step& step : steps) {
        Gameplay::MoneyMultiplayer::OnSetMultiplyEvent.Invoke(step.factor);
        // Read before a frame runs, so the reset to 0 has to happen inside the event itself.
        EXPECT_EQ(TextScale(), 0.0f) << step.factor;
        context.RunSeconds(step.after);
        if (step.full)
            EXPECT_FLOAT_EQ(TextScale(), 1.0f) << step.factor;
        else
            EXPECT_GT(TextScale(), 0.0f) << step.factor;
    }
    // Out-back: past full size halfway (1 + 2.70158 * -0.125 + 1.70158 * 0.25 at t = 0.5), then settling at 1.
    Gameplay::MoneyMultiplayer::OnSetMultiplyEvent.Invoke(4.0f);
    // Half of the 0.2 s pop, which is t = 0.5 in the formula above: 1 - 0.3377 + 0.4254 = 1.0877.
    context.RunSeconds(0.1);
    EXPECT_NEAR(TextScale(), 1.0877f, 0.002f) << "overshoots halfway";
    context.RunSeconds(0.15);
    EXPECT_FLOAT_EQ(TextScale(), 1.0f);
    view->HideMultiplyText();
    // Stops just short of the 0.3 s wait, when the text must still be at full size.
    context.RunSeconds(0.28);
    EXPECT_FLOAT_EQ(TextScale(), 1.0f) << "waits 0.3 s";
    // Now 0.43 s since the hide was asked for, so the shrink has at most 0.13 s after the wait.
    context.RunSeconds(0.15);
    EXPECT_EQ(TextScale(), 0.0f);
}

} // namespace

namespace {

TEST_F(MoneyMultiplierTest, TheRulerPrefabLabelsEachZoneWithItsFactor)
{
    // No frame runs after this, so the labels must be filled in by the time the prefab has been
    // instantiated.
    engine::GameObject& ruler = engine::PrefabLoader::Instantiate("prefabs/finishers/MultiplierRuler.json");
    const char* labels[] = {"X1.5", "X2", "X3", "X5", "X10"};
    for (int i = 0; i < 5; ++i) {
        const std::string zone = "Zone" + std::to_string(i + 1);
        engine::Transform* label = ruler.GetTransform().Find(zone + "/Sign/Label");
        // Ends the test on a missing label before the next line dereferences it.
        ASSERT_NE(label, nullptr) << zone;
        EXPECT_EQ(label->GetGameObject().GetComponent<engine::Label>()->Text(), labels[i]);
    }
}

} // namespace
