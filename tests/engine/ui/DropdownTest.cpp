/*
 * Works a dropdown of three options by taps on the screen and by direct calls, and watches its
 * value, its caption, its open list and the changes it announces. The fixture lays a full-screen
 * button under the dropdown, so a tap that gets past the list can be seen as a click on that
 * button. Opening the list creates objects that the tests then look up to find where to tap next.
 */
#include "UiTestScene.h"

#include "engine/ui/Dropdown.h"

using namespace engine;
using namespace ui_test;

namespace {

class DropdownTest : public UiTest
{
protected:
    DropdownTest() : canvas(MakeCanvas())
    {
        // Made before the dropdown, since later siblings lie on top. In the other order this
        // button would take the taps meant for the dropdown.
        below = &MakeButton("Below", canvas, {0, 0}, {1080, 1920});
        GameObject& object = MakeElement("Levels", canvas, {100, 1500}, {400, 80});
        object.AddComponent<Image>();
        dropdown = &object.AddComponent<Dropdown>();
        GameObject& caption = MakeElement("Caption", object.GetTransform(), {0, 0}, {400, 80});
        dropdown->SetCaptionText(&caption.AddComponent<Label>());
        dropdown->AddOptions({"Level 0", "Level 1", "Level 2"});
        // Connected after the options are added, so that nothing from the setup lands in the
        // recorded changes.
        dropdown->OnValueChanged += [this](int value) { changes.push_back(value); };
    }

    // Valid only while the list is open, because the list object is used without a check. The
    // entry's child index equals its option index.
    glm::vec2 EntryCenter(int index) const
    {
        GameObject* list = dropdown->ListObject();
        return RectOf(list->GetTransform().GetChild(static_cast<size_t>(index))->GetGameObject()).ScreenRect()->Center();
    }

    // Centre of the element: 100 + 400 / 2 across and 1500 + 80 / 2 up.
    static constexpr glm::vec2 ON_DROPDOWN{300, 1540};
    Canvas& canvas;
    Button* below = nullptr;
    Dropdown* dropdown = nullptr;
    std::vector<int> changes;
};

TEST_F(DropdownTest, ChoosingAnEntrySetsTheValueAndClosesTheList)
{
    EXPECT_EQ(dropdown->CaptionText()->Text(), "Level 0");
    Tap(ON_DROPDOWN);
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(dropdown->ListObject()->GetTransform().ChildCount(), 3u);
    const glm::vec2 third = EntryCenter(2);
    EXPECT_LT(third.y, 1500.0f) << "the list opens below the element";
    Tap(third);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_EQ(dropdown->CaptionText()->Text(), "Level 2");
}

TEST_F(DropdownTest, AClickElsewhereOnlyClosesTheList)
{
    EventCounter belowClicks(below->OnClick);
    Tap(ON_DROPDOWN);
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({900, 300});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(belowClicks.Value(), 0) << "the list's blocker takes the click";
    // The list is closed now, so the same spot reaches the button underneath.
    Tap({900, 300});
    EXPECT_EQ(belowClicks.Value(), 1);
}

TEST_F(DropdownTest, ValueIsClampedAndNotifiesOnlyOnChange)
{
    // With three options 7 becomes 2 and is announced, setting 2 again is no change, and -3
    // becomes 0 and is announced. The silent call still updates the caption.
    dropdown->SetValue(7);
    dropdown->SetValue(2);
    dropdown->SetValue(-3);
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
    EXPECT_EQ(dropdown->CaptionText()->Text(), "Level 1");
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(dropdown->CaptionText()->Text(), "");
    // Clearing took the value from 1 back to 0 without announcing it.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(DropdownTest, ANonInteractableDropdownStaysClosed)
{
    // The group sits on the canvas, so the dropdown is locked by an ancestor and not by a setting
    // of its own.
    canvas.GetGameObject().AddComponent<CanvasGroup>().SetInteractable(false);
    Tap(ON_DROPDOWN);
    EXPECT_FALSE(dropdown->IsExpanded());
}

} // namespace
