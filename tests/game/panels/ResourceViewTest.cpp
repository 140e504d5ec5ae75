/*
 * Checks the on-screen counter: how a gain is split over flying coins, and how the shown number
 * follows the balance. The first two tests call the split on its own; the others build a canvas
 * from JSON, add money through ResourceHandler and run frames. The balance changes at once, while
 * the number catches up as the coins land, or on a later frame when flight is off. The tests read
 * the element's count, the traced label texts and the number of active coins.
 */
#include "support/FlowTestScene.h"

#include "engine/platform/Prefs.h"
#include "game/panels/ResourceHandler.h"
#include "game/panels/ResourceView.h"
#include "game/panels/ResourceViewElement.h"

#include <string>
#include <vector>

namespace {

using namespace engine;
using Enums::ResourceType;
using UI::ResourceHandler;
using UI::ResourceView;

TEST(ResourceViewFlightShares, CoinsCarryEqualSharesAndTheLastTakesTheRest)
{
    // Split with 10 per coin and at most 15 coins. 25 goes to three coins: 25 / 3 is 8, and the
    // last takes 25 - 16 = 9. 200 would need twenty coins and is held to fifteen: 200 / 15 is 13,
    // and the last takes 200 - 14 * 13 = 18.
    const struct
    {
        int value;
        std::vector<int> shares;
    } cases[] = {
        {0, {}},
        {1, {1}},
        {10, {10}},
        {25, {8, 8, 9}},
        {200, {13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 18}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceView::FlightShares(c.value, 10, 15), c.shares) << c.value;
}

TEST(ResourceViewFlightShares, ACoinCapBelowOneStillCarriesTheWholeGain)
{
    // A cap of zero or less acts like a cap of one. Even 200 then travels as a single share, and
    // no part of the gain is lost.
    for (int cap : {0, -3})
        for (int value : {1, 25, 200})
            EXPECT_EQ(ResourceView::FlightShares(value, 10, cap), std::vector<int>{value}) << value << " cap " << cap;
}

// A counter on a screen canvas showing money only, with its placeholder element laid out in the scene.
class ResourceViewTest : public flow_test::FlowTest
{
protected:
    // The templates sit below an inactive root, so they are not shown themselves. Elements and
    // coins have separate parents, which lets the tests count the one without the other.
    std::string Objects(bool fly, bool autoHide) const
    {
        return std::string(R"([
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Counter", "components": [{"type": "RectTransform"}, {"type": "ResourceView",
                "_resourceViewElementParent": {"ref": "Canvas/Counter/Elements"},
                "_resourceParent": {"ref": "Canvas/Counter/Coins"},
                "_resourceViewElementTemplate": {"ref": "Templates/Element"},
                "_resourceFly": )") +
               (fly ? "true" : "false") + R"(, "_autoHide": )" + (autoHide ? "true" : "false") + R"(,
                "_resourceViewTemplate": {"ref": "Templates/Coin"},
                "_showResourceData": [{"ref": "Templates/Money"}]}],
             "children": [
                {"name": "Elements", "components": [{"type": "RectTransform"}],
                 "children": [{"name": "Placeholder", "components": [{"type": "RectTransform"}]}]},
                {"name": "Coins", "components": [{"type": "RectTransform"}]}]}]},
        {"name": "Templates", "active": false, "children": [
            {"name": "Money", "components": [{"type": "ResourceData", "_type": "Money", "_resourceIcon": "Circle"}]},
            {"name": "Coin", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "Element", "components": [{"type": "RectTransform"}, {"type": "ResourceViewElement",
                "_resourceCountText": {"ref": "Templates/Element/Count", "component": "Label"},
                "_resourceIcon": {"ref": "Templates/Element/Icon", "component": "Image"}}],
             "children": [
                {"name": "Icon", "transform": {"position": [300, 800, 0]}, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Label"}]}]}]}])";
    }

    // A balance that should show from the start has to be in Prefs before this call, since the
    // frame run here already puts the number on screen. The canvas is picked by name because the
    // templates are a root of their own.
    void BuildCounter(bool fly, bool autoHide = false)
    {
        for (GameObject* root : Build(Objects(fly, autoHide)))
            if (root->Name() == "Canvas")
                canvas = root;
        context.Frame();
    }

    Transform& Elements() const { return *canvas->GetTransform().Find("Counter/Elements"); }
    // The element is made at run time, so it is looked up by name on each call; the result is null
    // while there is none.
    UI::ResourceViewElement* Element() const
    {
        Transform* element = Elements().Find("Money View Element");
        return element ? element->GetComponent<UI::ResourceViewElement>() : nullptr;
    }
    // Gathers each traced text of the count label in order, which tells a number that climbed in
    // steps from one that jumped to the same end.
    std::vector<std::string> CountTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& line : context.TraceOf("label"))
            if (line["path"] == "Canvas/Counter/Elements/Money View Element/Count")
                texts.push_back(line["text"]);
        return texts;
    }
    int ActiveCoins() const
    {
        int active = 0;
        // Coins that have landed stay below this parent as inactive children, so the number of
        // children would count them too.
        for (Transform* coin : canvas->GetTransform().Find("Counter/Coins")->Children())
            active += coin->GetGameObject().ActiveSelf() ? 1 : 0;
        return active;
    }

    GameObject* canvas = nullptr;
};

TEST_F(ResourceViewTest, TheCounterShowsTheStoredBalanceFromItsFirstFrameInPlaceOfThePlaceholder)
{
    Prefs::SetInt("IntDataValue Money", 42);
    BuildCounter(true);

    ASSERT_NE(Element(), nullptr);
    EXPECT_EQ(Element()->CurrentResourceCount(), 42);
    // A single traced text means the label went straight to 42 and did not show 0 first.
    EXPECT_EQ(CountTexts(), std::vector<std::string>{"42"});
    EXPECT_EQ(Elements().Find("Placeholder"), nullptr);
    EXPECT_EQ(Elements().ChildCount(), 1u) << "one element for the one resource shown";
}

TEST_F(ResourceViewTest, AGainOfTwentyFiveFliesInAsThreeCoinsAddingEightEightAndNine)
{
    BuildCounter(true);
    ResourceHandler::AddResource(ResourceType::Money, 25, true);
    // Two frames are enough to launch the coins but too few for one to land.
    context.Frames(2);
    EXPECT_EQ(ActiveCoins(), 3);
    EXPECT_EQ(Element()->CurrentResourceCount(), 0) << "the number waits for the coins";

    context.RunSeconds(1.5);

    // The running totals of the shares 8, 8 and 9, after the "0" shown at the start.
    EXPECT_EQ(CountTexts(), (std::vector<std::string>{"0", "8", "16", "25"}));
    EXPECT_EQ(ActiveCoins(), 0);
    auto* view = canvas->GetTransform().Find("Counter")->GetComponent<ResourceView>();
    EXPECT_EQ(view->SpareFlyResourceCount(), 3u) << "the coins wait for the next flight";

    // The second gain needs three coins again and takes the three spare ones, so the child count
    // stays at three.
    ResourceHandler::AddResource(ResourceType::Money, 25, true);
    context.RunSeconds(1.5);
    EXPECT_EQ(canvas->GetTransform().Find("Counter/Coins")->ChildCount(), 3u) << "no new coins are made";
    EXPECT_EQ(Element()->CurrentResourceCount(), 50);
}

TEST_F(ResourceViewTest, TwoGainsInQuickSuccessionFlyIndependentlyAndAddUp)
{
    BuildCounter(true);
    ResourceHandler::AddResource(ResourceType::Money, 25, true);
    context.Frames(2);
    // The first three coins are still flying, so none is spare and this gain gets two more of its
    // own, 10 each.
    ResourceHandler::AddResource(ResourceType::Money, 20, true);
    context.Frames(2);
    EXPECT_EQ(ActiveCoins(), 5) << "three coins for 25 and two for 20, all in the air";
    context.RunSeconds(1.5);
    EXPECT_EQ(Element()->CurrentResourceCount(), 45);
    // Only the last text is compared, so the order in which the two flights land is left open.
    EXPECT_EQ(CountTexts().back(), "45");
    EXPECT_EQ(ActiveCoins(), 0);
}

TEST_F(ResourceViewTest, AGainWhileTheCounterIsSwitchedOffIsSavedButNotShownWhenItComesBack)
{
    BuildCounter(true);
    GameObject& counter = canvas->GetTransform().Find("Counter")->GetGameObject();
    counter.SetActive(false);
    ResourceHandler::AddResource(ResourceType::Money, 12, true);
    context.RunSeconds(1.0);
    // Switching the counter back on does not read the balance again: the store holds 12 while the
    // number stays at 0.
    counter.SetActive(true);
    context.RunSeconds(1.0);
    EXPECT_EQ(Prefs::GetInt("IntDataValue Money"), 12);
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 12);
    EXPECT_EQ(Element()->CurrentResourceCount(), 0) << "it heard nothing while switched off";
    EXPECT_EQ(ActiveCoins(), 0);
}

TEST_F(ResourceViewTest, AGainOfZeroShowsAHiddenCounterWithoutCoinsOrChange)
{
    BuildCounter(true, true);
    ASSERT_NE(Element(), nullptr);
    EXPECT_FALSE(Element()->GetGameObject().ActiveSelf()) << "hidden at 0";

    // A gain of 0 splits into no coins at all, so nothing will land later; the announcement alone
    // has to bring the element into view.
    ResourceHandler::AddResource(ResourceType::Money, 0, true);
    context.Frames(3);

    EXPECT_TRUE(Element()->GetGameObject().ActiveSelf());
    EXPECT_EQ(ActiveCoins(), 0);
    EXPECT_EQ(Element()->CurrentResourceCount(), 0);
}

TEST_F(ResourceViewTest, TheNumberStopsAtTheLargestBalanceAsTheStoredOneDoes)
{
    // Leaves room for only 5. The gain of 25 flies as 8, 8 and 9, so the first coin already passes
    // the limit, and without the stop the int sum would overflow.
    Prefs::SetInt("IntDataValue Money", 2147483647 - 5);
    BuildCounter(true);
    ResourceHandler::AddResource(ResourceType::Money, 25, true);
    context.RunSeconds(1.5);
    EXPECT_EQ(Element()->CurrentResourceCount(), 2147483647);
    EXPECT_EQ(CountTexts().back(), "2147483647");
}

TEST_F(ResourceViewTest, WithoutFlightTheNumberJumpsOneFrameLater)
{
    BuildCounter(false);
    ResourceHandler::AddResource(ResourceType::Money, 7, true);
    // Read before any frame has run: the new balance is not on screen yet even without coins.
    EXPECT_EQ(Element()->CurrentResourceCount(), 0);
    context.Frames(2);
    EXPECT_EQ(Element()->CurrentResourceCount(), 7);
    EXPECT_EQ(ActiveCoins(), 0);
}

} // namespace
