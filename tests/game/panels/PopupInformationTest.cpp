/*
 * Checks the floating popups that a power change or a collected coin raises. The fixture builds
 * one scene from JSON, with two inactive popup templates and a player, and runs one frame. The
 * tests then change the player's power or raise the events directly, and read the outcome from the
 * two view pools. A pool element counts as showing while it is active in the hierarchy, so each
 * test runs the context short of the fade's end or past it, depending on what it wants to see.
 */
#include "PanelsTestScene.h"

#include "engine/core/Color.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/panels/CoinEvents.h"
#include "game/panels/PopupInformation.h"
#include "game/panels/PopupView.h"
#include "game/units/PlayerUnit.h"

#include <fmt/format.h>

#include <algorithm>

using namespace panels_test;

namespace {

// A popup template as the game scene holds one: inactive, a world canvas whose group fades and whose "Pop" child
// rises with the text.
std::string PopupTemplate(const std::string& name, const std::string& suffix)
{
    // fmt takes a single brace as a placeholder, so each literal JSON brace is doubled; {0} is the
    // template's name and {1} its suffix. The refs are paths that start at "Popups", so the
    // template has to be a child of an object with that name.
    return fmt::format(R"({{"name": "{0}", "active": false, "transform": {{"scale": [0.01, 0.01, 0.01]}},
        "components": [{{"type": "RectTransform", "_sizeDelta": [300, 100]}},
            {{"type": "Canvas", "_renderMode": "WorldSpace"}}, {{"type": "CanvasGroup"}}, {{"type": "WorldSpaceCanvas"}},
            {{"type": "PopupView", "_powerCanvasGroup": {{"ref": "Popups/{0}", "component": "CanvasGroup"}},
             "_powerValueText": {{"ref": "Popups/{0}/Pop", "component": "Label"}},
             "_popTransform": {{"ref": "Popups/{0}/Pop", "component": "RectTransform"}},
             "_addText": "{1}", "_offset": [0, 2.2, 0], "_upPosition": 120}}],
        "children": [{{"name": "Pop", "components": [{{"type": "RectTransform", "_sizeDelta": [300, 100]}},
            {{"type": "Label", "_text": "", "_fontSize": 64}}]}}]}})",
                       name, suffix);
}

// Builds its scene in the constructor, so a derived fixture can alter the popup settings by
// passing more JSON fields.
class PopupInformationTest : public PanelsTest
{
protected:
    // `fields`: more fields of the PopupInformation, each led by a comma.
    explicit PopupInformationTest(const std::string& fields = "")
    {
        // `fields` lands right behind the last template ref inside the component's object, which
        // is why it brings its own leading comma; an empty string leaves the JSON valid.
        const std::string popups = R"({"name": "Popups", "components": [{"type": "PopupInformation",
            "_addPowerViewTemplate": {"ref": "Popups/AddPower", "component": "PopupView"},
            "_addMoneyViewTemplate": {"ref": "Popups/AddMoney", "component": "PopupView"})" +
                                   fields + R"(}], "children": [)" +
                                   PopupTemplate("AddPower", "") + ", " + PopupTemplate("AddMoney", "$") + "]}";
        // The player stands away from the origin, so a popup left at the world origin would fail
        // the position checks. The Collector child gives coin popups an anchor other than the
        // player's own transform.
        const std::string playerObject = R"({"name": "Player", "transform": {"position": [1, 0, 5]}, "components": [
            {"type": "Rigidbody", "_isKinematic": true}, {"type": "Power"}, {"type": "PlayerUnit"}],
            "children": [{"name": "Collector", "transform": {"position": [0, 0.9, 0]}}]})";
        // The two indexes below rely on the popups coming before the player in this array.
        std::vector<engine::GameObject*> roots = Build("[" + popups + ", " + playerObject + "]");
        information = roots[0]->GetComponent<UI::PopupInformation>();
        player = roots[1]->GetComponent<Unit::PlayerUnit>();
        context.Frame();
    }

    // The pool's elements that are showing a popup now.
    static std::vector<UI::PopupView*> Busy(const Common::PoolMono<UI::PopupView>& pool)
    {
        // Asks for activity in the hierarchy and not for the element's own flag, so an element
        // below an inactive parent does not count as showing.
        std::vector<UI::PopupView*> busy;
        for (UI::PopupView* view : pool.GetAllElements())
            if (view->GetGameObject().ActiveInHierarchy())
                busy.push_back(view);
        return busy;
    }

    UI::PopupInformation* information = nullptr;
    Unit::PlayerUnit* player = nullptr;
};

TEST_F(PopupInformationTest, PowerChangesRiseAboveThePlayerSignedAndColoured)
{
    const engine::Color green{0, 1, 0, 1};
    const engine::Color red{1, 0, 0, 1};
    // The text is the rounded change with its sign: 0.4 rounds to 0 but is still a gain and gives
    // a green "+0", and -2.7 gives a red "-3". A change of exactly 0 raises no popup at all.
    const struct
    {
        float change;
        const char* text; // null: no popup
        engine::Color color;
    } cases[] = {{0.4f, "+0", green}, {-2.7f, "-3", red}, {7.0f, "+7", green}, {0.0f, nullptr, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // RemovePower takes the loss as a positive amount, so the sign is flipped; zero goes
        // through AddPower.
        if (c.change >= 0.0f)
            player->AddPower(c.change);
        else
            player->RemovePower(-c.change);
        const std::vector<UI::PopupView*> busy = Busy(*information->AddPowerViewPool());
        if (!c.text) {
            EXPECT_TRUE(busy.empty());
            continue;
        }
        ASSERT_EQ(busy.size(), 1u);
        UI::PopupView& view = *busy[0];
        EXPECT_EQ(view.Text()->Text(), c.text);
        EXPECT_EQ(view.Text()->GetColor(), c.color);
        EXPECT_EQ(view.GetTransform().Parent(), &player->GetTransform());
        // The 2.2 is the template's `_offset`: a player at (1, 0, 5) gets its popup at (1, 2.2,
        // 5).
        EXPECT_EQ(view.GetTransform().Position(), player->GetTransform().Position() + glm::vec3(0, 2.2f, 0));
        // The next row counts the showing popups again, so this one has to be gone by then. Its
        // parent changes from the player back to the popup owner on the way.
        context.RunSeconds(0.55);
        EXPECT_FALSE(view.GetGameObject().ActiveInHierarchy()) << "back in its pool after the fade";
        EXPECT_EQ(view.GetTransform().Parent(), &information->GetTransform());
    }
}

TEST_F(PopupInformationTest, TheTextRisesShrinksAndFadesThenComesBackAtRest)
{
    player->AddPower(3.0f);
    UI::PopupView& view = *Busy(*information->AddPowerViewPool()).at(0);
    engine::Transform& pop = *view.GetTransform().Find("Pop");
    // Read before any frame has run since the gain, so the shrinking has not begun.
    const glm::vec3 restScale = pop.LocalScale();
    // At 0.45 s the popup is near its end but still showing: more than 100 of its 120 units up,
    // under 0.6 of its scale and under half its alpha. Another 0.1 s takes it past the end, which
    // frees the element for the next gain.
    context.RunSeconds(0.45);
    EXPECT_GT(pop.LocalPosition().y, 100.0f);
    EXPECT_LT(pop.LocalScale().x, restScale.x * 0.6f);
    EXPECT_LT(view.GetComponent<engine::CanvasGroup>()->Alpha(), 0.5f);
    context.RunSeconds(0.1);
    player->AddPower(1.0f); // the same element again
    ASSERT_EQ(Busy(*information->AddPowerViewPool()).at(0), &view);
    EXPECT_EQ(pop.LocalScale(), restScale);
    EXPECT_EQ(pop.LocalPosition().y, 0.0f);
    EXPECT_EQ(view.GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f);
}

TEST_F(PopupInformationTest, CoinsShowTheirValueWithTheSuffixAndOverlappingCoinsGrowThePool)
{
    engine::Transform& collector = *player->GetTransform().Find("Collector");
    UI::CoinEvents::OnCollectItem.Invoke(collector, 1.0f);
    // The first popup is still showing after 0.2 s, so the second coin finds no free element and
    // the pool grows to two.
    context.RunSeconds(0.2);
    UI::CoinEvents::OnCollectItem.Invoke(collector, 1.0f);
    const Common::PoolMono<UI::PopupView>& pool = *information->AddMoneyViewPool();
    EXPECT_EQ(pool.GetAllElements().size(), 2u);
    const std::vector<UI::PopupView*> busy = Busy(pool);
    ASSERT_EQ(busy.size(), 2u);
    for (UI::PopupView* view : busy) {
        EXPECT_EQ(view->Text()->Text(), "+1$");
        // The parent is the transform handed to the event, not the player's root.
        EXPECT_EQ(view->GetTransform().Parent(), &collector);
    }
    context.RunSeconds(0.6);
    EXPECT_TRUE(Busy(pool).empty());
    EXPECT_TRUE(Busy(*information->AddPowerViewPool()).empty()) << "coins never use the power popups";
}

TEST_F(PopupInformationTest, APopupFollowsItsAnchor)
{
    player->AddPower(2.0f);
    UI::PopupView& view = *Busy(*information->AddPowerViewPool()).at(0);
    // No frame runs between the move and the check: the popup follows because it is a child of the
    // player, not because an update moves it.
    player->GetTransform().SetPosition({-1.0f, 0.0f, 9.0f});
    EXPECT_EQ(view.GetTransform().Position(), glm::vec3(-1.0f, 2.2f, 9.0f));
}

class StackedPopupsTest : public PopupInformationTest
{
protected:
    // One step is 1.2 units along y; the rest of the scene is unchanged.
    StackedPopupsTest() : PopupInformationTest(R"(, "_stackStep": [0, 1.2, 0])") {}
};

// Gains in quick succession stand one step above another instead of on top of each other; once the earlier ones
// are gone, a new one starts from the anchor again.
TEST_F(StackedPopupsTest, QuickGainsStackAboveTheOnesStillRising)
{
    const glm::vec3 base = player->GetTransform().Position() + glm::vec3(0.0f, 2.2f, 0.0f);
    const Common::PoolMono<UI::PopupView>& pool = *information->AddPowerViewPool();
    std::vector<float> heights;
    for (int gain = 0; gain < 4; ++gain) {
        Unit::PlayerUnit::OnChangePower.Invoke(*player, 3.0f);
        // Lists each height once. Exact comparison works because the rise happens on the "Pop"
        // child, while the view's own transform keeps its height.
        for (UI::PopupView* view : Busy(pool))
            if (std::find(heights.begin(), heights.end(), view->GetTransform().Position().y) == heights.end())
                heights.push_back(view->GetTransform().Position().y);
        // Four gains 0.05 s apart all fall within the life of the first popup, so none has left
        // the stack when the last one arrives.
        context.RunSeconds(0.05);
    }
    // The first at the anchor, then one and two steps up; the fourth no higher than the third.
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_NEAR(heights[0], base.y, 1e-4f);
    EXPECT_NEAR(heights[1], base.y + 1.2f, 1e-4f);
    EXPECT_NEAR(heights[2], base.y + 2.4f, 1e-4f);
    context.RunSeconds(0.6);
    ASSERT_TRUE(Busy(pool).empty());
    Unit::PlayerUnit::OnChangePower.Invoke(*player, 4.0f);
    ASSERT_EQ(Busy(pool).size(), 1u);
    EXPECT_NEAR(Busy(pool)[0]->GetTransform().Position().y, base.y, 1e-4f);
}

} // namespace
