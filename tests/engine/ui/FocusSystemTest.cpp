/*
 * Drives the UI focus with queued navigation keys and checks where it lands, what it presses and
 * which scope receives it. The fixture builds one panel of nine buttons under a focus scope; a
 * test queues a key, runs a frame so that the key is handled, then asks the focus system for the
 * focused button and the log for the events raised. Focus carries over from key to key within a
 * test, so the order of the keys matters.
 */
#include "UiTestScene.h"

#include "engine/platform/Input.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/FocusSystem.h"

#include <map>
#include <tuple>

using namespace engine;
using namespace ui_test;

namespace {

using Strings = std::vector<std::string>;

// A panel of six buttons in two rows and a Close button below, plus three that the focus must pass over:
//   A  (Hidden)  B  (Off)  C
//   D            E         F (not focusable)
//               Close
class FocusSystemTest : public UiTest
{
protected:
    FocusSystemTest() : canvas(MakeCanvas())
    {
        panel = &MakeElement("Panel", canvas, {0.0f, 0.0f}, {1080.0f, 1920.0f});
        scope = &panel->AddComponent<FocusScope>();
        const glm::vec2 size{200.0f, 100.0f};
        // Only the first entry spells out std::tuple; the braced ones after it take that type.
        // Each pair is the button's lower left corner, with y growing upward. Creation order is
        // hierarchy order, which makes A the starting button.
        for (const auto& [name, x, y] : {std::tuple{"A", 100.0f, 1000.0f},
                                         {"Hidden", 250.0f, 1000.0f},
                                         {"B", 400.0f, 1000.0f},
                                         {"Off", 550.0f, 1000.0f},
                                         {"C", 700.0f, 1000.0f},
                                         {"D", 100.0f, 800.0f},
                                         {"E", 400.0f, 800.0f},
                                         {"F", 700.0f, 800.0f},
                                         {"Close", 400.0f, 500.0f}})
            buttons[name] = &MakeButton(name, RectOf(*panel), {x, y}, size);
        // Each of the three is ruled out for a different reason. They sit beside usable buttons,
        // so a search that forgot one would stop there: Right from A would reach Hidden, 150 units
        // away, instead of B, 300 away.
        buttons["Hidden"]->GetGameObject().SetActive(false);
        buttons["Off"]->SetInteractable(false);
        buttons["F"]->SetFocusable(false);
        context.Frame();
    }

    void Key(NavigationKey key)
    {
        // Queued input takes effect in the next frame, so the result can be read as soon as this
        // method returns.
        Input::QueueNavigation(key);
        context.Frame();
    }

    std::string FocusedName() const
    {
        Button* focused = FocusSystem::Get().Focused();
        return focused ? focused->GetGameObject().Name() : "none";
    }

    Canvas& canvas;
    GameObject* panel = nullptr;
    FocusScope* scope = nullptr;
    // Sorted by name, not by hierarchy, so it serves for lookup only.
    std::map<std::string, Button*> buttons;
};

// All buttons have the same size, so offsets can be read off their corners. From C, E is 300 aside
// and 200 down, while Close is 300 aside and 500 down. From Close, D is 300 left and 300 up,
// exactly on the diagonal, and the focus must still stay: the 45 degree limit itself is excluded.
TEST_F(FocusSystemTest, ArrowsMoveToTheNearestSelectableAheadAndStopAtTheEdge)
{
    // Each row starts from the button named in the row above, so inserting or moving a row changes
    // what the later rows must expect.
    struct Step
    {
        NavigationKey key;
        const char* focused;
    };
    // The first arrow only shows the focus where it starts (the first button in hierarchy order). Down from C passes
    // over F (not focusable) and E (more aside than ahead) to Close; Left from Close finds nothing within 45 degrees.
    const Step steps[] = {
        {NavigationKey::Right, "A"},    {NavigationKey::Right, "B"},    {NavigationKey::Right, "C"},
        {NavigationKey::Right, "C"},    {NavigationKey::Down, "Close"}, {NavigationKey::Down, "Close"},
        {NavigationKey::Down, "Close"}, {NavigationKey::Left, "Close"}, {NavigationKey::Up, "E"},
        {NavigationKey::Left, "D"},     {NavigationKey::Up, "A"},       {NavigationKey::Left, "A"},
        {NavigationKey::Up, "A"},       {NavigationKey::Down, "D"},     {NavigationKey::Right, "E"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        Key(steps[i].key);
        EXPECT_EQ(FocusedName(), steps[i].focused) << "step " << i << ": " << NavigationKeyName(steps[i].key);
    }
    EXPECT_TRUE(log.empty()) << "arrows press nothing";
}

TEST_F(FocusSystemTest, EnterPressesTheFocusedButtonOnceThroughThePointerEvents)
{
    EventCounter clicks(buttons["B"]->OnClick);
    Key(NavigationKey::Right);
    Key(NavigationKey::Right);
    log.clear();
    Key(NavigationKey::Submit);
    EXPECT_EQ(clicks.Value(), 1);
    EXPECT_EQ(log, (Strings{"B:Down", "B:Up", "B:Click"}));
    context.Frames(3);
    EXPECT_EQ(clicks.Value(), 1) << "one Enter, one press";
}

TEST_F(FocusSystemTest, EnterBeforeAnyArrowPressesTheFirstSelected)
{
    // The first selected counts from when the scope opens.
    scope->SetFirstSelected(buttons["Close"]);
    // A frame with the panel off closes its scope, and switching it on opens it again. No extra
    // frame is needed after that, since Key runs one.
    panel->SetActive(false);
    context.Frame();
    panel->SetActive(true);
    EventCounter clicks(buttons["Close"]->OnClick);
    Key(NavigationKey::Submit);
    EXPECT_EQ(clicks.Value(), 1);
    EXPECT_EQ(FocusedName(), "Close");
}

TEST_F(FocusSystemTest, TheOutlineFramesTheFocusedButtonUntilThePointerPresses)
{
    EXPECT_EQ(FocusSystem::Get().Outline(), nullptr) << "no outline before the keys are used";
    // The first Down shows the focus at A, the second moves it to D.
    Key(NavigationKey::Down);
    Key(NavigationKey::Down);
    GameObject* outline = FocusSystem::Get().Outline();
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->ActiveInHierarchy());
    EXPECT_EQ(outline->GetTransform().Parent(), &buttons["D"]->GetTransform());
    const std::optional<Rect> frame = RectOf(*outline).ScreenRect();
    ASSERT_TRUE(frame);
    // The bars lie outside the button beyond a gap, so each side moves out by gap plus width, and
    // the full size grows by twice that.
    const float reach = FocusSystem::OUTLINE_GAP + FocusSystem::OUTLINE_WIDTH;
    EXPECT_EQ(*frame, Rect::FromMinSize(glm::vec2(100.0f - reach, 800.0f - reach),
                                        glm::vec2(200.0f + 2 * reach, 100.0f + 2 * reach)));
    // The left edge's bar: the outline's full height, OUTLINE_WIDTH wide.
    const std::optional<Rect> edge = RectOf(outline->GetTransform().GetChild(0)->GetGameObject()).ScreenRect();
    ASSERT_TRUE(edge);
    EXPECT_EQ(*edge, Rect::FromMinSize(frame->min, glm::vec2(FocusSystem::OUTLINE_WIDTH, frame->Height())));
    // This point lies outside all the buttons, so the press alone must hide the focus. The outline
    // is only deactivated, which keeps the pointer usable below.
    Input::QueuePointer(PointerPhase::Down, {10.0f, 10.0f});
    context.Frame();
    EXPECT_FALSE(FocusSystem::Get().IsShown());
    EXPECT_FALSE(outline->ActiveInHierarchy());
}

TEST_F(FocusSystemTest, AFocusedButtonThatGoesAwayPassesTheFocusToTheNearest)
{
    Key(NavigationKey::Down);
    Key(NavigationKey::Right);
    ASSERT_EQ(FocusedName(), "B");
    // With B gone, E is 200 below while A and C are 300 to the sides. Hidden and Off are 150 away
    // but can't take the focus.
    buttons["B"]->GetGameObject().SetActive(false);
    context.Frame();
    EXPECT_EQ(FocusedName(), "E");
}

TEST_F(FocusSystemTest, KeysGoToTheTopmostOpenScopeAndOnlyAModalOneTakesLeftAndRight)
{
    Canvas& overlay = MakeCanvas("Overlay", 1);
    CanvasGroup& group = overlay.GetGameObject().AddComponent<CanvasGroup>();
    FocusScope& top = overlay.GetGameObject().AddComponent<FocusScope>();
    Button& ok = MakeButton("Ok", overlay, {400.0f, 200.0f}, {200.0f, 100.0f});
    context.Frame();
    EXPECT_EQ(FocusSystem::Get().TopmostOpenScope(), &top);
    // SetModal hasn't been called yet, so this also pins down that a new scope is modal.
    EXPECT_TRUE(Input::SidewaysKeysNavigate());
    Key(NavigationKey::Submit);
    EXPECT_EQ(FocusedName(), "Ok");

    struct Case
    {
        const char* name;
        bool overlayInteractable;
        bool overlayModal;
        bool panelModal;
        FocusScope* expected;
        bool sideways;
    };
    // The sideways value follows the modal flag of the expected scope alone. In the last case the
    // overlay is still modal, but it isn't interactable, so it is skipped and the panel's false
    // decides.
    const Case cases[] = {
        {"overlay open", true, true, true, &top, true},
        {"overlay not modal", true, false, false, &top, false},
        {"overlay fading, panel below", false, true, true, scope, true},
        {"overlay fading, panel not modal", false, true, false, scope, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group.SetInteractable(c.overlayInteractable);
        top.SetModal(c.overlayModal);
        scope->SetModal(c.panelModal);
        context.Frame();
        EXPECT_EQ(FocusSystem::Get().TopmostOpenScope(), c.expected);
        EXPECT_EQ(Input::SidewaysKeysNavigate(), c.sideways);
    }
    // Back in the panel the focus starts over at its first button.
    EXPECT_EQ(FocusedName(), "A");
    (void)ok;

    // The two scopes close in different ways: the panel by going inactive, the overlay through its
    // group.
    panel->SetActive(false);
    group.SetInteractable(false);
    context.Frame();
    EXPECT_EQ(FocusSystem::Get().TopmostOpenScope(), nullptr);
    EXPECT_FALSE(Input::SidewaysKeysNavigate()) << "with nothing open the arrows steer";
    log.clear();
    Key(NavigationKey::Submit);
    EXPECT_TRUE(log.empty());
}

} // namespace
