/*
 * Checks how typed global event channels deliver data and how they enter the shared maintenance
 * list. Each data type has its own channel, and subscribing puts that channel in the list once,
 * where it stays after its handlers are removed.
 */
#include "support/SceneTestContext.h"

#include "game/services/GlobalEvents.h"
#include "game/services/GlobalEventsMaitenance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using Common::GlobalEvents;
using Common::GlobalEventsMaitenance;

namespace {

struct LevelWon
{
    int level = 0;
};
struct CoinTaken
{
    int amount = 0;
};

// Counts entries by address, so 0 means not registered and 2 would mean a duplicate. Channels of
// different data types fit in one list because they convert to GlobalEvents<>.
size_t Registrations(const GlobalEvents<>& channel)
{
    const auto& list = GlobalEventsMaitenance::GlobalEventsList();
    return static_cast<size_t>(std::count(list.begin(), list.end(), &channel));
}

class GlobalEventsTest : public ::testing::Test
{
protected:
    testing_support::SceneTestContext context;
};

TEST_F(GlobalEventsTest, CallingAChannelWithoutSubscribersDoesNothingAndRegistersNothing)
{
    GlobalEvents<LevelWon>::Call({3});
    EXPECT_TRUE(GlobalEventsMaitenance::GlobalEventsList().empty());
}

TEST_F(GlobalEventsTest, SubscribersReceiveTheDataOfTheirOwnTypeOnly)
{
    std::vector<int> wins;
    std::vector<int> coins;
    // Held in a variable because the same delegate is needed again to unsubscribe.
    engine::Delegate<LevelWon> onWin = [&](LevelWon data) { wins.push_back(data.level); };
    GlobalEvents<LevelWon>::Happened += onWin;
    GlobalEvents<CoinTaken>::Happened += [&](CoinTaken data) { coins.push_back(data.amount); };

    GlobalEvents<LevelWon>::Call({2});
    GlobalEvents<CoinTaken>::Call({10});
    GlobalEvents<LevelWon>::Happened -= onWin;
    // Sent after the handler was removed, so 3 must not appear in wins.
    GlobalEvents<LevelWon>::Call({3});

    EXPECT_EQ(wins, std::vector<int>{2});
    EXPECT_EQ(coins, std::vector<int>{10});
}

TEST_F(GlobalEventsTest, AChannelIsRegisteredOnceHoweverOftenItIsSubscribedAgain)
{
    engine::Delegate<LevelWon> first = [](LevelWon) {};
    engine::Delegate<LevelWon> second = [](LevelWon) {};
    GlobalEvents<LevelWon>& channel = GlobalEvents<LevelWon>::EventSystemInstance();

    GlobalEvents<LevelWon>::Happened += first;
    GlobalEvents<LevelWon>::Happened += second;
    GlobalEvents<LevelWon>::Happened -= first;
    GlobalEvents<LevelWon>::Happened -= second;
    EXPECT_EQ(Registrations(channel), 1u) << "unsubscribing keeps the channel registered";
    // Subscribes to a channel that had become empty, which must not add a second entry.
    GlobalEvents<LevelWon>::Happened += first;

    EXPECT_EQ(Registrations(channel), 1u);
    GlobalEvents<CoinTaken>::Happened += [](CoinTaken) {};
    EXPECT_EQ(GlobalEventsMaitenance::GlobalEventsList().size(), 2u);
}

} // namespace
