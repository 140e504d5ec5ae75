/*
 * Checks the power label over each enemy: its text follows that enemy's own power, and its colour
 * tells whether the player would win. SetUp builds the shipped player and two enemies with powers
 * 3 and 9, together with the LevelTextColorizer that holds the two colours and watches the player.
 * The tests let the scene run, change the player's power where needed, and read the text and
 * colour from the label itself.
 */
#include "support/FlowTestScene.h"

#include "engine/ui/Label.h"
#include "game/panels/EnemyPowerView.h"
#include "game/units/EnemyUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"

using namespace flow_test;

namespace {

// These two colours repeat the ones given to the colorizer in the scene JSON, so a change in one
// place needs the same change in the other.
const engine::Color STRONGER{1.0f, 0.3f, 0.25f, 1.0f};
const engine::Color WEAKER{0.35f, 1.0f, 0.4f, 1.0f};
const engine::Color AUTHORED{1.0f, 1.0f, 1.0f, 1.0f};

// The shipped enemy prefab beside the shipped player, with a level's colouring rule.
class EnemyPowerViewTest : public FlowTest
{
protected:
    void SetUp() override
    {
        // The order of this list fixes the indexes used below: 0 is the player, 1 the weak enemy,
        // 2 the strong one.
        roots = Build(R"([
            {"name": "Player", "prefab": "prefabs/Player.json"},
            {"name": "Weak", "prefab": "prefabs/Enemy.json", "transform": {"position": [-2, 0, 20]},
             "overrides": [{"path": "", "component": "EnemyUnit", "fields": {"_baseUnitData": {"StartPowerValue": 3}}}]},
            {"name": "Strong", "prefab": "prefabs/Enemy.json", "transform": {"position": [2, 0, 20]},
             "overrides": [{"path": "", "component": "EnemyUnit", "fields": {"_baseUnitData": {"StartPowerValue": 9}}}]},
            {"name": "Colorizer", "components": [{"type": "LevelTextColorizer",
                "_highLevelTextColor": [1, 0.3, 0.25, 1], "_lowLevelTextColor": [0.35, 1, 0.4, 1],
                "_player": {"ref": "Player", "component": "PlayerUnit"}}]}
        ])");
        player = roots[0]->GetComponent<Unit::PlayerUnit>();
    }

    static UI::EnemyPowerView& LabelOf(engine::GameObject& enemy)
    {
        UI::EnemyPowerView* view = enemy.GetComponentInChildren<UI::EnemyPowerView>(true);
        // Throwing names the enemy that lacks a label, where a null dereference would end the run
        // without a reason.
        if (!view)
            throw std::runtime_error("the enemy " + enemy.Name() + " has no power label");
        return *view;
    }

    static const engine::Label& TextOf(engine::GameObject& enemy)
    {
        // Finds the text by its path in the enemy prefab, so renaming a node on that path breaks
        // the lookup.
        return *enemy.GetTransform().Find("PowerCanvas/Pop/Text")->GetGameObject().GetComponent<engine::Label>();
    }

    std::vector<engine::GameObject*> roots;
    Unit::PlayerUnit* player = nullptr;
};

TEST_F(EnemyPowerViewTest, EachEnemyShowsItsOwnPowerAsALevel)
{
    context.RunSeconds(2.0);
    for (engine::GameObject* enemy : {roots[1], roots[2]}) {
        SCOPED_TRACE(enemy->Name());
        UI::EnemyPowerView& view = LabelOf(*enemy);
        ASSERT_NE(view.Power(), nullptr);
        // Compares the pointers, not the values: the label must read the very handler its own
        // enemy uses.
        EXPECT_EQ(view.Power(), enemy->GetComponent<Unit::EnemyUnit>()->PowerHandler());
        const int power = static_cast<int>(view.Power()->CurrentPowerValue());
        EXPECT_EQ(TextOf(*enemy).Text(), "Lv." + std::to_string(power));
    }
    // The fixed texts prove that the overridden start powers arrived, which the comparison in the
    // loop cannot show by itself.
    EXPECT_EQ(TextOf(*roots[1]).Text(), "Lv.3");
    EXPECT_EQ(TextOf(*roots[2]).Text(), "Lv.9");
}

TEST_F(EnemyPowerViewTest, LabelsAreColouredByWhoWouldWinAndFollowThePlayersPower)
{
    context.RunSeconds(0.5);
    struct Step
    {
        const char* what;
        float addedToPlayer;
        engine::Color weak;
        engine::Color strong;
    };
    // The player starts at 5; labels keep their authored white until its power first changes, and equal power is a
    // win for the player.
    const Step steps[] = {
        {"at the start", 0.0f, AUTHORED, AUTHORED},
        {"raised to 6", 1.0f, WEAKER, STRONGER},
        {"raised to 9", 3.0f, WEAKER, WEAKER},
        {"cut to 2", -7.0f, STRONGER, STRONGER},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A step of zero makes no call at all, so no power change is raised and the authored
        // colour can be seen.
        if (step.addedToPlayer > 0)
            player->AddPower(step.addedToPlayer);
        else if (step.addedToPlayer < 0)
            player->RemovePower(-step.addedToPlayer);
        // Gives the new power time to reach the labels before their colours are read.
        context.Frames(2);
        EXPECT_EQ(TextOf(*roots[1]).GetColor(), step.weak);
        EXPECT_EQ(TextOf(*roots[2]).GetColor(), step.strong);
    }
}

} // namespace
