/*
 * Builds small scenes from JSON text, changes a unit's power, fires animation events or loads
 * level settings, and checks what shows on particle systems, labels, materials, trails and the
 * global render settings. Build turns the text into live objects and returns the root ones in
 * order, which is why the tests reach them by index. Components find each other through "ref"
 * paths made of object names, so a name and the references to it have to change together. The step
 * tables run top to bottom on the same objects, so a row starts from the state the previous row
 * left.
 */
#include "../panels/PanelsTestScene.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Label.h"
#include "game/content/LevelTextColorizer.h"
#include "game/content/PlayerAura.h"
#include "game/content/PlayerHighlighter.h"
#include "game/panels/EnemyPowerView.h"
#include "game/units/AnimationEventHandler.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"

#include <fmt/format.h>

using namespace panels_test;

namespace {

// An empty subclass that gives these tests their own suite name while keeping the PanelsTest
// set-up.
class PlayerEffectsTest : public PanelsTest
{
};

// The index of the one aura effect playing, -1 for none; -2 when several play.
int PlayingAura(const engine::GameObject& aura)
{
    int playing = -1;
    // The four children Aura0 to Aura3 have to exist and carry a ParticleSystem, because each
    // lookup is dereferenced directly.
    for (size_t i = 0; i < 4; ++i) {
        if (!aura.GetTransform()
                 .Find(fmt::format("Aura{}", i))
                 ->GetGameObject()
                 .GetComponent<engine::ParticleSystem>()
                 ->IsPlaying())
            continue;
        // A second playing effect turns the result into -2, and a third leaves it there because -2
        // is not -1. With effects 1 and 3 playing, the value goes -1, 1, -2.
        playing = playing == -1 ? static_cast<int>(i) : -2;
    }
    return playing;
}

TEST_F(PlayerEffectsTest, TheAuraFollowsThePowerThresholdsAndStaysWhenThePowerFalls)
{
    // Doubled braces come out of fmt::format as single ones. The first placeholder takes the
    // separator, which is empty for i = 0, so the list has no leading comma.
    std::string effects;
    for (int i = 0; i < 4; ++i)
        effects +=
            fmt::format(R"({}{{"name": "Aura{}", "components": [{{"type": "ParticleSystem", "_looping": true}}]}})",
                        i ? ", " : "", i);
    // Listed in the same order as the children, so a position in _auraParticle equals the number
    // in the effect's name, which is what PlayingAura returns.
    std::string references;
    for (int i = 0; i < 4; ++i)
        references += fmt::format(R"({}{{"ref": "Player/Aura{}", "component": "ParticleSystem"}})", i ? ", " : "", i);
    // The arguments fill the placeholders in order: the references go into _auraParticle, the
    // effects into the children.
    engine::GameObject& player = *Build(fmt::format(R"([{{"name": "Player", "components": [{{"type": "Power"}},
        {{"type": "PlayerAura", "_powerHandler": {{"ref": "Player", "component": "Power"}}, "_auraParticle": [{}]}}],
        "children": [{}]}}])",
                                                    references, effects))[0];
    Unit::Power& power = *player.GetComponent<Unit::Power>();
    power.SetDefaultPowerValue(10.0f);
    context.Frame();
    EXPECT_EQ(PlayingAura(player), -1) << "every effect starts stopped, even those that play on waking";

    // A boundary value belongs to the lower band: 20 still gives aura 0, while 20.01 gives aura 1.
    // Row order matters at the end: the fall from 71 to 15 drops back to aura 0, and 5 and 0 then
    // keep it, although a power of 10 showed no aura at the start.
    const struct
    {
        float power;
        int aura;
    } steps[] = {{10.0f, -1}, {10.5f, 0}, {20.0f, 0}, {20.01f, 1}, {40.0f, 1}, {41.0f, 2},
                 {70.0f, 2},  {71.0f, 3}, {15.0f, 0}, {5.0f, 0},   {0.0f, 0}};
    for (const auto& step : steps) {
        // No frame runs between the change and the check, so the aura has to switch within this
        // call.
        power.SetCurrentPowerValue(step.power);
        EXPECT_EQ(PlayingAura(player), step.aura) << "at power " << step.power;
    }
    // Aura 0 is still playing after the last row, so there is an effect here to stop.
    player.GetComponent<Gameplay::PlayerAura>()->DisableAllParticles();
    EXPECT_EQ(PlayingAura(player), -1);
}

TEST_F(PlayerEffectsTest, EnemyLabelsTakeTheColourOfTheFightTheyPromise)
{
    // White is neither of the colorizer's two colours, so a label that is still white has not been
    // recoloured.
    const engine::Color authored{1, 1, 1, 1};
    // These two repeat _lowLevelTextColor and _highLevelTextColor from the JSON below and have to
    // stay equal to them.
    const engine::Color low{0, 1, 0, 1};
    const engine::Color high{1, 0, 0, 1};
    const float enemyPowers[] = {5.0f, 10.0f, 15.0f};
    std::string objects = R"({"name": "Colorizer", "components": [{"type": "LevelTextColorizer",
        "_highLevelTextColor": [1, 0, 0, 1], "_lowLevelTextColor": [0, 1, 0, 1],
        "_player": {"ref": "Player", "component": "PlayerUnit"}}]},
        {"name": "Player", "components": [{"type": "Rigidbody", "_isKinematic": true}, {"type": "Power"},
        {"type": "PlayerUnit", "_baseUnitData": {"StartPowerValue": 10}}]})";
    // Every call adds two root objects, the unit and then its label, after the colorizer and the
    // player.
    for (size_t i = 0; i < std::size(enemyPowers); ++i)
        objects += ", " + UnitWithLabel(fmt::format("Enemy{}", i), enemyPowers[i], false, "EnemyPowerView");
    std::vector<engine::GameObject*> roots = Build("[" + objects + "]");
    auto* colorizer = roots[0]->GetComponent<Gameplay::LevelTextColorizer>();
    Unit::Power& playerPower = *roots[1]->GetComponent<Unit::Power>();
    // Roots 0 and 1 are the colorizer and the player, and root 2 is the first enemy, so the labels
    // of enemies 0, 1 and 2 sit at 3, 5 and 7.
    auto labelColor = [&](size_t enemy) {
        return roots[3 + 2 * enemy]
            ->GetTransform()
            .Find("Icon")
            ->GetGameObject()
            .GetComponent<engine::Label>()
            ->GetColor();
    };
    context.Frame();
    EXPECT_EQ(colorizer->ViewCount(), 3u);
    EXPECT_EQ(labelColor(0), authored) << "authored colours until the player's power first changes";

    const struct
    {
        // A label gets the low colour when the enemy's power is at most the player's. At 10,
        // enemies of 5 and 10 are low and 15 is high; at 4 all three are high; at 15 even the
        // strongest is only equal, so all are low. The first row repeats StartPowerValue, and the
        // labels still have to leave white.
        float playerPower;
        engine::Color colors[3];
    } cases[] = {
        {10.0f, {low, low, high}}, // equal power is a win for the player
        {4.0f, {high, high, high}},
        {15.0f, {low, low, low}},
    };
    for (const auto& c : cases) {
        playerPower.SetCurrentPowerValue(c.playerPower);
        for (size_t enemy = 0; enemy < 3; ++enemy)
            EXPECT_EQ(labelColor(enemy), c.colors[enemy]) << "player " << c.playerPower << ", enemy " << enemy;
    }
}

// An enemy label with a sign beside its power.
std::string EnemyWithSign(const std::string& name, float power)
{
    // Takes the usual unit-and-label text and splices two pieces into it: a reference to the sign,
    // and the sign object itself.
    std::string objects = UnitWithLabel(name, power, false, "EnemyPowerView");
    // This text has to appear in what UnitWithLabel writes. If it does not, find returns npos and
    // replace throws std::out_of_range, so a changed format stops the test at once.
    const std::string popTransform = R"(Label/Icon", "component": "RectTransform"})";
    // The new field goes right behind the existing reference. For the name "Enemy" it points to
    // "EnemyLabel/Sign".
    objects.replace(objects.find(popTransform), popTransform.size(),
                    popTransform + R"(, "_comparisonSign": {"ref": ")" + name +
                        R"(Label/Sign", "component": "Label"})");
    const std::string children = R"("children": [)";
    // The sign becomes the first entry of the first "children" list in the text. The trailing
    // comma relies on that list already holding a child.
    objects.replace(objects.find(children), children.size(),
                    children + R"({"name": "Sign", "components": [{"type": "RectTransform"}, {"type": "Label"}]}, )");
    return objects;
}

TEST_F(PlayerEffectsTest, TheComparisonReadsWithoutColourAsASignBesideThePower)
{
    std::string objects = R"({"name": "Colorizer", "components": [{"type": "LevelTextColorizer",
        "_highLevelTextColor": [1, 0, 0, 1], "_lowLevelTextColor": [0, 1, 0, 1],
        "_player": {"ref": "Player", "component": "PlayerUnit"}}]},
        {"name": "Player", "components": [{"type": "Rigidbody", "_isKinematic": true}, {"type": "Power"},
        {"type": "PlayerUnit", "_baseUnitData": {"StartPowerValue": 10}}]}, )" +
                          EnemyWithSign("Enemy", 10.0f);
    std::vector<engine::GameObject*> roots = Build("[" + objects + "]");
    context.Frame();
    Unit::Power& playerPower = *roots[1]->GetComponent<Unit::Power>();
    // Root 2 is the enemy and root 3 its label, the parent of the spliced-in sign.
    engine::Label& sign = *roots[3]->GetTransform().Find("Sign")->GetGameObject().GetComponent<engine::Label>();
    EXPECT_EQ(sign.Text(), "") << "no sign until the player's power first changes";
    // The sign describes the enemy, not the player. Against an enemy of 10, a player at 10 sees
    // the weaker sign in the low colour, and at 9 the stronger sign in the high colour.
    const struct
    {
        float playerPower;
        const char* sign;
        engine::Color color;
    } cases[] = {
        {10.0f, UI::EnemyPowerView::WEAKER_SIGN, {0, 1, 0, 1}},
        {9.0f, UI::EnemyPowerView::STRONGER_SIGN, {1, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        playerPower.SetCurrentPowerValue(c.playerPower);
        EXPECT_EQ(sign.Text(), c.sign) << "player " << c.playerPower;
        EXPECT_EQ(sign.GetColor(), c.color) << "player " << c.playerPower;
    }
}

TEST_F(PlayerEffectsTest, ALossFlashesTheRimLightOnOwnMaterialsAndASecondLossRestartsIt)
{
    // Two flashing players: the first loses power twice, the second once at the moment of the first's second loss.
    // A restarted flash must run exactly like a fresh one.
    auto player = [](const std::string& name) {
        // The name is repeated inside both references, so each copy listens to its own Power and
        // lights its own Body.
        return R"({"name": ")" + name + R"(", "components": [{"type": "Power"},
        {"type": "PlayerHighlighter", "_power": {"ref": ")" +
               name + R"(", "component": "Power"},
         "_highlightingRenderers": [{"ref": ")" +
               name + R"(/Body", "component": "MeshRenderer"}]}],
        "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "_color": [0.2, 0.5, 0.9]}]}]})";
    };
    // The bystander has the same _color as the two bodies but no highlighter. If a flash wrote
    // into a material shared between renderers, it would light up too.
    std::vector<engine::GameObject*> roots = Build("[" + player("Restarted") + ", " + player("Fresh") + R"(,
        {"name": "Bystander", "components": [{"type": "MeshRenderer", "_color": [0.2, 0.5, 0.9]}]}])");
    auto powerOf = [&](size_t i) -> Unit::Power& { return *roots[i]->GetComponent<Unit::Power>(); };
    // Fetches the material anew on each call, so the reading stays right when a flash gives the
    // renderer a material of its own.
    auto rimOf = [&](size_t i) {
        return roots[i]
            ->GetTransform()
            .Find("Body")
            ->GetGameObject()
            .GetComponent<engine::MeshRenderer>()
            ->SharedMaterial()
            ->GetFloat(engine::Material::RIM_INTENSITY);
    };
    engine::MeshRenderer& bystander = *roots[2]->GetComponent<engine::MeshRenderer>();
    powerOf(0).SetDefaultPowerValue(10.0f);
    powerOf(1).SetDefaultPowerValue(10.0f);
    context.Frame();

    powerOf(0).RemovePowerValue(1.0f);
    // Half of the 0.4 s flash, where the rim light peaks at 0.1.
    context.RunSeconds(0.2);
    EXPECT_NEAR(rimOf(0), 0.1f, 0.01f);
    EXPECT_EQ(bystander.SharedMaterial()->GetFloat(engine::Material::RIM_INTENSITY), 0.0f)
        << "a renderer sharing the material stays dark";
    context.RunSeconds(0.05); // on the way down
    powerOf(0).RemovePowerValue(1.0f);
    // Lost at the same moment as the other player's second loss, so both flashes start together
    // and can be compared frame by frame.
    powerOf(1).RemovePowerValue(1.0f);
    EXPECT_EQ(rimOf(0), 0.0f) << "the second flash starts again from 0";

    // 0 -> 0.1 -> 0 in 0.4 s, then held at 0; the first flash leaves nothing behind.
    const struct
    {
        // Frames since the restart, at 60 a second: 12 is the peak at 0.2 s, 24 the end at 0.4 s,
        // and 36 and 48 show that the light stays off.
        int frame;
        float rim;
    } marks[] = {{12, 0.1f}, {24, 0.0f}, {36, 0.0f}, {48, 0.0f}};
    // Carries on from mark to mark, so all 48 frames are compared. The first flash had 0.15 s
    // left, about 9 frames, so if it were still running it would show before the first mark.
    int frame = 0;
    for (const auto& mark : marks) {
        for (; frame < mark.frame; ++frame) {
            context.Frame();
            ASSERT_EQ(rimOf(0), rimOf(1)) << "frame " << frame + 1 << " after the restart";
        }
        // Checking the fresh flash is enough, as the loop has just held the restarted one equal to
        // it.
        EXPECT_NEAR(rimOf(1), mark.rim, 0.005f) << "frame " << frame << " after the loss";
    }
    powerOf(0).AddPowerValue(5.0f);
    // A flash would be on its way up by now, so a reading of 0 means none began.
    context.RunSeconds(0.1);
    EXPECT_EQ(rimOf(0), 0.0f) << "gains do not flash";
}

TEST_F(PlayerEffectsTest, TheWeaponTrailsShowOnlyFromTheStartOfASwingToItsEnd)
{
    engine::GameObject& player = *Build(R"([{"name": "Player", "prefab": "prefabs/Player.json"}])")[0];
    const std::vector<engine::TrailRenderer*> trails = player.GetComponentsInChildren<engine::TrailRenderer>(true);
    // Without this count, an empty list would let the loop over the trails pass with nothing
    // checked.
    ASSERT_EQ(trails.size(), 2u);
    context.Frame();
    Animators::AnimationEventHandler& relay =
        *player.GetComponent<Unit::PlayerUnit>()->BaseUnitData().AnimationEventHandler;
    const struct
    {
        // Null in the first row, which checks the state before any event.
        void (Animators::AnimationEventHandler::*event)();
        const char* name;
        // The trail time expected after the event: 0.1 during a swing, 0 outside it. An ordinary
        // punch leaves the swing running, while a punch on the boss ends it just as OnFinishAttack
        // does, so that row needs a new swing before it.
        float time;
    } steps[] = {
        {nullptr, "first frame", 0.0f},
        {&Animators::AnimationEventHandler::OnStartAttack, "swing starts", 0.1f},
        {&Animators::AnimationEventHandler::OnPunch, "a punch lands", 0.1f},
        {&Animators::AnimationEventHandler::OnFinishAttack, "swing ends", 0.0f},
        {&Animators::AnimationEventHandler::OnStartAttack, "next swing", 0.1f},
        {&Animators::AnimationEventHandler::OnPunchBoss, "punch on the boss", 0.0f},
    };
    for (const auto& step : steps) {
        if (step.event)
            (relay.*step.event)();
        for (const engine::TrailRenderer* trail : trails)
            EXPECT_FLOAT_EQ(trail->Time(), step.time) << step.name;
    }
}

TEST_F(PlayerEffectsTest, ALevelSetsItsFogColourAndItsSkyOnlyWhenItHasOne)
{
    const engine::Color fog{0.9f, 0.7f, 0.5f, 1.0f};
    // Holding the old material keeps it alive, so a new one cannot take its address and the
    // pointer comparisons below stay meaningful.
    const std::shared_ptr<engine::Material> before = engine::RenderSettings::SkyMaterial();
    Build(
        R"([{"name": "Lighting", "components": [{"type": "MyLightningSettings", "_fogColor": [0.9, 0.7, 0.5, 1]}]}])");
    EXPECT_EQ(engine::RenderSettings::FogColor(), fog);
    EXPECT_EQ(engine::RenderSettings::SkyMaterial(), before);

    // A different fog colour shows that these settings were applied too, and not only the sky.
    Build(R"([{"name": "Lighting", "components": [{"type": "MyLightningSettings", "_fogColor": [0.1, 0.2, 0.3, 1],
        "_skybox": {"shader": "Sky", "colors": {"_TopColor": [0.1, 0.3, 0.8, 1]}}}]}])");
    EXPECT_EQ(engine::RenderSettings::FogColor(), engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_NE(engine::RenderSettings::SkyMaterial(), before);
    EXPECT_EQ(engine::RenderSettings::SkyMaterial()->Shader(), engine::ShaderKind::Sky);
}

} // namespace
