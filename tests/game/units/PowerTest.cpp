/*
 * Checks the power component alone, without a unit around it: how its value changes and which
 * events each kind of change raises. Both listeners write the event's name and the value at that
 * moment to one list, so a single comparison covers the order, the number and the timing of the
 * events.
 */
#include "UnitTestScene.h"

#include "game/units/Power.h"

#include <string>
#include <vector>

using namespace units_test;

namespace {

class PowerTest : public UnitTest
{
protected:
    PowerTest()
    {
        power = &engine::GameObject::Create("Unit").AddComponent<Unit::Power>();
        // The value is read inside the handler, so an event raised before the new value was stored
        // would record the old one and fail.
        power->OnPowerValueChangedEvent +=
            [this] { events.push_back("changed " + std::to_string(power->CurrentPowerValue())); };
        power->OnPowerSubstructEvent +=
            [this] { events.push_back("removed " + std::to_string(power->CurrentPowerValue())); };
    }

    Unit::Power* power = nullptr;
    std::vector<std::string> events;
};

TEST_F(PowerTest, TheDefaultValueIsStoredWithoutAnEvent)
{
    EXPECT_EQ(power->CurrentPowerValue(), 0.0f);
    power->SetDefaultPowerValue(5.0f);
    EXPECT_EQ(power->CurrentPowerValue(), 5.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(PowerTest, RemovalFloorsAtZeroAndRaisesTheChangeBeforeTheRemoval)
{
    struct Case
    {
        float start;
        float removed;
        float left;
    };
    // 5 - 7 stops at 0 instead of going to -2, and removing from 0 changes nothing but still
    // raises both events.
    const Case cases[] = {{5.0f, 2.0f, 3.0f}, {5.0f, 5.0f, 0.0f}, {5.0f, 7.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " - " + std::to_string(c.removed));
        power->SetDefaultPowerValue(c.start);
        // The list still holds the events of the previous case; setting the default value adds
        // none.
        events.clear();
        power->RemovePowerValue(c.removed);
        EXPECT_EQ(power->CurrentPowerValue(), c.left);
        const std::string left = std::to_string(c.left);
        EXPECT_EQ(events, (std::vector<std::string>{"changed " + left, "removed " + left}));
    }
}

TEST_F(PowerTest, AddingAndSettingRaiseOnlyTheChange)
{
    power->SetDefaultPowerValue(5.0f);
    power->AddPowerValue(2.5f);
    // Going from 7.5 down to 1 is a drop, yet only RemovePowerValue raises the removal event, so
    // this is reported as a plain change.
    power->SetCurrentPowerValue(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"changed " + std::to_string(7.5f), "changed " + std::to_string(1.0f)}));
}

} // namespace
