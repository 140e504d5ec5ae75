/*
 * Checks how events call their handlers: with duplicates, after removal, when the list changes
 * during a raise, when a component has been destroyed and after static state is reset. Listener
 * keeps the values it receives, so call counts can be read from its vector. Outside sanitizer
 * builds the global operator new is replaced by one that counts, and one test compares the counter
 * before and after raising. That replacement applies to the whole test program.
 */
#include "support/SceneTestContext.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Atomic because any thread may allocate, and initialized at compile time, so it is ready for
// allocations made by the constructors of other globals.
std::atomic<long> allocations{0};
}

// Counts every allocation in this test program, so a raise can be shown to allocate nothing.
// The sanitizers bring their own allocator, so there the count is not taken.
#if !defined(__SANITIZE_ADDRESS__)
#define TOBBLE_COUNTS_ALLOCATIONS 1
void* operator new(std::size_t size)
{
    ++allocations;
    // malloc(0) may return null, which would look like exhausted memory, so a request for zero
    // bytes asks for one.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
// Has to be replaced along with operator new, because memory from malloc must go back through
// free.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
#endif

using namespace engine;

namespace {

class Listener : public Behaviour
{
public:
    std::vector<int> received;
    void OnValue(int value) { received.push_back(value); }
    // Stores the negated value, so a call to the wrong method would show up in the same vector.
    void Other(int value) { received.push_back(-value); }
};

class EventTest : public ::testing::Test
{
protected:
    testing_support::SceneTestContext context;
    Listener& MakeListener() { return GameObject::Create("Listener").AddComponent<Listener>(); }
};

TEST_F(EventTest, DuplicatesRunTwiceAndRemovalTakesTheLastOccurrence)
{
    Listener& a = MakeListener();
    Listener& b = MakeListener();
    Event<int> event;
    event += Bind(&a, &Listener::OnValue);
    event += Bind(&b, &Listener::OnValue);
    event += Bind(&a, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(a.received, (std::vector<int>{1, 1}));
    // A freshly made Bind equals the stored one when object and method match. The list goes from
    // a, b, a to a, b.
    event -= Bind(&a, &Listener::OnValue);
    event -= Bind(&a, &Listener::Other); // never added: no effect
    event.Invoke(2);
    EXPECT_EQ(a.received, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(b.received, (std::vector<int>{1, 2}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST_F(EventTest, RaiseUsesASnapshotTakenBeforeHandlersChangeTheList)
{
    Event<int> event;
    std::vector<std::string> calls;
    // Lambdas cannot be compared with each other, so the delegate is kept in a variable through
    // which it can be removed later.
    Delegate<int> second = [&](int) { calls.push_back("second"); };
    Delegate<int> first = [&](int) {
        calls.push_back("first");
        event -= second;
        event += Delegate<int>([&](int) { calls.push_back("late"); });
    };
    event += first;
    event += second;
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // Without this the next raise would run the first handler again, and it would add another
    // "late".
    event -= first;
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(EventTest, HandlersOfDestroyedComponentsAreSkipped)
{
    Listener& alive = MakeListener();
    Listener& doomed = MakeListener();
    Event<int> event;
    event += Bind(&doomed, &Listener::OnValue);
    event += Bind(&alive, &Listener::OnValue);
    // The doomed handler comes first in the list, so a raise that stopped at it would never reach
    // the living one.
    Object::DestroyImmediate(&doomed.GetGameObject());
    event.Invoke(7);
    EXPECT_EQ(alive.received, (std::vector<int>{7}));
}

TEST_F(EventTest, RaisingAllocatesNothing)
{
#ifndef TOBBLE_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are not counted under the sanitizers";
#endif
    Listener& a = MakeListener();
    Event<int> event;
    for (int i = 0; i < 8; ++i)
        event += Bind(&a, &Listener::OnValue);
    // Makes room for the 8 * 4 = 32 values beforehand, or growth of this vector would be counted
    // against the event.
    a.received.reserve(64);
    const long before = allocations.load();
    for (int i = 0; i < 4; ++i)
        event.Invoke(i);
    EXPECT_EQ(allocations.load(), before);
    EXPECT_EQ(a.received.size(), 32u);
}

TEST_F(EventTest, StaticEventsAreClearedForAFreshRuntime)
{
    // Outlives the test, while its handler refers to the local counter; the reset has to drop that
    // handler.
    static StaticEvent<int> classWide;
    int calls = 0;
    classWide += Delegate<int>([&](int) { ++calls; });
    StaticState::ResetAll();
    classWide.Invoke(1);
    EXPECT_EQ(calls, 0);
}

} // namespace
