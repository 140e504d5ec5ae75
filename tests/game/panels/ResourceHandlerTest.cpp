/*
 * Checks the static resource counters, which keep a balance in memory and use Prefs as their
 * store. The fixture subscribes to the four events and writes each one as a short string into a
 * single list, so a test can compare both which events came and in what order. The tests seed the
 * store, call ResourceHandler, then look at the events, the balance and the stored value. A
 * counter reads the store on first use, so a value seeded after that takes effect only through
 * LoadAllData.
 */
#include "support/SceneTestContext.h"

#include "engine/platform/Prefs.h"
#include "game/flow/GameTypes.h"
#include "game/panels/ResourceHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Enums::ResourceType;
using UI::ResourceHandler;

class ResourceHandlerTest : public ::testing::Test
{
protected:
    ResourceHandlerTest()
    {
        game::RegisterGameTypes();
        // The handlers drop the resource type, so a string in the list does not tell which counter
        // it came from.
        ResourceHandler::OnValueAdded +=
            [this](ResourceType, int value, glm::vec3) { events.push_back("added " + std::to_string(value)); };
        ResourceHandler::OnValueSubtracted +=
            [this](ResourceType, int value) { events.push_back("subtracted " + std::to_string(value)); };
        ResourceHandler::OnValueChanged +=
            [this](ResourceType, int value) { events.push_back("changed " + std::to_string(value)); };
        ResourceHandler::OnValueSet +=
            [this](ResourceType, int value) { events.push_back("set " + std::to_string(value)); };
    }

    testing_support::SceneTestContext context;
    // Holds the strings in firing order. Tests clear it after their setup so that it lists only
    // what the call under test raised.
    std::vector<std::string> events;
};

TEST_F(ResourceHandlerTest, NegativeAmountsAreRefusedWithTheirMessagesAndChangeNothing)
{
    // With 9 stored, an amount of -1 that slipped through would show as 8 after adding or 10 after
    // subtracting.
    engine::Prefs::SetInt("IntDataValue Money", 9);
    const struct
    {
        const char* name;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"add", [] { ResourceHandler::AddResource(ResourceType::Money, -1, true); },
         "ArgumentOutOfRange_BadAddedValue"},
        {"subtract", [] { ResourceHandler::TrySubtractResource(ResourceType::Money, -1, true); },
         "ArgumentOutOfRange_BadSubtractedValue"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only when the call did not throw. The failure is recorded and the loop still
            // goes on to the next case.
            ADD_FAILURE() << c.name << " accepted a negative amount";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), c.message) << c.name;
        }
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 9);
}

TEST_F(ResourceHandlerTest, SubtractingPaysOnlyWhatTheBalanceHolds)
{
    // The price is 5 in both rows. A balance of 4 is one short, so nothing is raised and nothing
    // taken; a balance of exactly 5 is enough and leaves 0.
    const struct
    {
        int balance;
        bool paid;
        int left;
        std::vector<std::string> events;
    } cases[] = {
        {4, false, 4, {}},
        {5, true, 0, {"subtracted 5", "changed 0"}},
    };
    for (const auto& c : cases) {
        engine::Prefs::SetInt("IntDataValue Money", c.balance);
        // From the second row on the counter already exists and would keep its old balance, so the
        // new seed must be loaded. Loading raises "set" events, hence the clear that follows.
        ResourceHandler::LoadAllData();
        events.clear();
        EXPECT_EQ(ResourceHandler::TrySubtractResource(ResourceType::Money, 5, true), c.paid) << c.balance;
        EXPECT_EQ(events, c.events) << c.balance;
        EXPECT_EQ(engine::Prefs::GetInt("IntDataValue Money"), c.left) << c.balance;
    }
}

TEST_F(ResourceHandlerTest, AddingAnnouncesBeforeAndAfterAndSavesOnlyWhenAsked)
{
    // Runs after the fixture's own handler for the same event and reads the balance from inside
    // it, which shows whether the change has been applied yet.
    ResourceHandler::OnValueAdded += [this](ResourceType type, int, glm::vec3) {
        events.push_back("balance " + std::to_string(ResourceHandler::GetResourceCount(type)));
    };
    ResourceHandler::AddResource(ResourceType::Money, 3, false);
    EXPECT_EQ(events, (std::vector<std::string>{"added 3", "balance 0", "changed 3"}))
        << "the gain is announced while the balance is still the old one";
    events.clear();
    EXPECT_FALSE(engine::Prefs::HasKey("IntDataValue Money"));
    // The unsaved 3 is still in memory, so this gain starts from 3, and saving writes the whole
    // balance of 5, not just the 2 added.
    ResourceHandler::AddResource(ResourceType::Money, 2, true);
    EXPECT_EQ(events, (std::vector<std::string>{"added 2", "balance 3", "changed 5"}));
    EXPECT_EQ(engine::Prefs::GetInt("IntDataValue Money"), 5);
    EXPECT_FALSE(engine::Prefs::HasKey("IntDataValue Resource2")) << "only the counter that changed is written";
}

TEST_F(ResourceHandlerTest, AGainStopsAtTheLargestBalanceAndAStoredNegativeOneCountsAsNothing)
{
    constexpr int LARGEST = std::numeric_limits<int>::max();
    // Counts the matching lines of the whole log, so the loop below compares the count before and
    // after each load.
    auto warnings = [this] {
        return std::count_if(context.LogLines().begin(), context.LogLines().end(),
                             [](const std::string& line) { return line.find("below zero") != std::string::npos; });
    };
    // A counter made on first use reads the store the same way.
    engine::Prefs::SetInt("IntDataValue Money", -7);
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 0);
    EXPECT_EQ(warnings(), 1);
    // In the third row there is room for 40 but 47 is added: the balance stops at the largest int
    // instead of wrapping round. A stored -20 counts as 0, so adding 3 gives 3 and not -17.
    const struct
    {
        int stored;
        int added;
        int balance;
    } cases[] = {
        {5, 3, 8},
        {LARGEST - 40, 40, LARGEST},
        {LARGEST - 40, 47, LARGEST},
        {LARGEST, LARGEST, LARGEST},
        {-20, 3, 3},
        {std::numeric_limits<int>::min(), 0, 0},
    };
    for (const auto& c : cases) {
        engine::Prefs::SetInt("IntDataValue Money", c.stored);
        const auto warnedBefore = warnings();
        ResourceHandler::LoadAllData();
        EXPECT_EQ(warnings() - warnedBefore, c.stored < 0 ? 1 : 0) << c.stored;
        events.clear();
        ResourceHandler::AddResource(ResourceType::Money, c.added, true);
        EXPECT_EQ(engine::Prefs::GetInt("IntDataValue Money"), c.balance) << c.stored << " + " << c.added;
        EXPECT_EQ(events.back(), "changed " + std::to_string(c.balance)) << c.stored << " + " << c.added;
    }
}

TEST_F(ResourceHandlerTest, LoadingDropsAnUnsavedChangeAndAnnouncesTheStoredValue)
{
    engine::Prefs::SetInt("IntDataValue Money", 7);
    ResourceHandler::AddResource(ResourceType::Money, 10, false);
    events.clear();

    ResourceHandler::LoadAllData();

    // Loading announces the three counters one by one, Money first. The other two have nothing
    // stored and report 0, and the unsaved 17 is replaced by 7.
    EXPECT_EQ(events, (std::vector<std::string>{"set 7", "set 0", "set 0"}));
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 7);
}

TEST_F(ResourceHandlerTest, SaveDataWritesEveryCounterMadeSoFar)
{
    ResourceHandler::AddResource(ResourceType::Money, 4, false);
    ResourceHandler::AddResource(ResourceType::Resource3, 2, false);
    ResourceHandler::SaveData();
    EXPECT_EQ(engine::Prefs::GetInt("IntDataValue Money"), 4);
    EXPECT_EQ(engine::Prefs::GetInt("IntDataValue Resource3"), 2);
    // Resource2 was not used in this test, so no counter exists for it and saving leaves its key
    // out.
    EXPECT_FALSE(engine::Prefs::HasKey("IntDataValue Resource2"));

    ResourceHandler::ResetAllData();
    // The default of -1 tells a stored 0 from a missing key: resetting writes zeros and does not
    // remove the entries.
    EXPECT_EQ(engine::Prefs::GetInt("IntDataValue Money", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("IntDataValue Resource3", -1), 0);
}

} // namespace
