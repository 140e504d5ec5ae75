#include "game/flow/RandomNoRepeat.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using Infrastructure::RandomNoRepeat;

namespace {

struct PickStep
{
    int availableId;
    int expected;
    std::vector<int> availableAfter;
};

// Positional draws spell out the hold-back rule: the last index of a cycle is missing from the next refill
// and comes back right after the first draw of that cycle.
TEST(RandomNoRepeat, PositionalDrawsHoldBackTheLastIndexAcrossACycle)
{
    RandomNoRepeat random;
    random.Init(3);
    const std::vector<PickStep> steps = {
        {0, 0, {1, 2}},
        {1, 2, {1}},
        {0, 1, {}},
        // Refill without 1 (drawn last); after the first draw 1 is appended again.
        {0, 0, {2, 1}},
        {1, 1, {2}},
        {0, 2, {}},
        // Refill without 2.
        {1, 1, {0, 2}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(random.GetAvailableAtId(steps[i].availableId), steps[i].expected);
        EXPECT_EQ(random.Available(), steps[i].availableAfter);
    }
}

struct RejectCase
{
    const char* name;
    int count;
    int drawsBefore;
    int availableId;
};

TEST(RandomNoRepeat, PositionsOutsideTheListReturnMinusOneAndChangeNothing)
{
    const std::vector<RejectCase> cases = {
        {"empty generator, id 0", 0, 0, 0},
        {"empty generator, id 3", 0, 0, 3},
        {"negative id", 5, 0, -1},
        {"id equal to the count", 5, 0, 5},
        {"id past the count mid-cycle", 5, 2, 7},
        // After a full cycle the refill lacks the held-back index, so the last position does not exist.
        {"last position right after a refill", 3, 3, 2},
    };
    for (const RejectCase& c : cases) {
        SCOPED_TRACE(c.name);
        RandomNoRepeat random;
        random.Init(c.count);
        for (int i = 0; i < c.drawsBefore; ++i)
            random.GetAvailableAtId(0);
        const std::vector<int> before = random.Available();
        const bool refillDue = before.empty();
        EXPECT_EQ(random.GetAvailableAtId(c.availableId), -1);
        if (!refillDue) {
            EXPECT_EQ(random.Available(), before);
        }
    }
}

TEST(RandomNoRepeat, EmptyGeneratorDrawsMinusOne)
{
    RandomNoRepeat random;
    random.Init(0);
    EXPECT_EQ(random.GetAvailable(), -1);
    EXPECT_EQ(random.GetAvailable(), -1);
}

TEST(RandomNoRepeat, SingleIndexIsDrawnEveryTime)
{
    RandomNoRepeat random;
    random.Init(1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(random.GetAvailable(), 0) << "draw " << i;
}

// Over many seeds and sizes: every cycle is a permutation of 0..count-1, and no index comes twice in a row.
TEST(RandomNoRepeat, CyclesArePermutationsWithoutBackToBackRepeats)
{
    for (int count : {2, 3, 5, 10}) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE("count " + std::to_string(count) + " seed " + std::to_string(seed));
            engine::Random::InitState(seed);
            RandomNoRepeat random;
            random.Init(count);
            int previous = -1;
            for (int cycle = 0; cycle < 6; ++cycle) {
                std::set<int> seen;
                for (int draw = 0; draw < count; ++draw) {
                    const int value = random.GetAvailable();
                    ASSERT_GE(value, 0);
                    ASSERT_LT(value, count);
                    ASSERT_NE(value, previous);
                    seen.insert(value);
                    previous = value;
                }
                ASSERT_EQ(static_cast<int>(seen.size()), count);
            }
        }
    }
}

TEST(RandomNoRepeat, FirstCycleMayStartWithAnyIndex)
{
    std::set<int> firstDraws;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::InitState(seed);
        RandomNoRepeat random;
        random.Init(4);
        firstDraws.insert(random.GetAvailable());
    }
    EXPECT_EQ(firstDraws, (std::set<int>{0, 1, 2, 3}));
}

TEST(RandomNoRepeat, InitStartsAFreshFirstCycle)
{
    RandomNoRepeat random;
    random.Init(2);
    random.GetAvailableAtId(0);
    random.GetAvailableAtId(0);
    random.Init(2);
    EXPECT_EQ(random.Available(), (std::vector<int>{0, 1}));
}

} // namespace
