/*
 * Checks a memory pool that hands out blocks in size classes, and a callable wrapper that can hold
 * small and large captures. The pool tests free a block and expect the next request of that size
 * to return the same address, also when the block came from another thread. The wrapper tests
 * count calls through a shared reference, and owners through a shared_ptr, to follow copies, moves
 * and releases.
 */
#include "engine/core/BlockPool.h"
#include "engine/core/InlineFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace {

using engine::InlineFunction;

TEST(BlockPoolTest, AFreedBlockIsTheNextOfItsSizeAndKeepsItsCapacity)
{
    struct Case
    {
        size_t size;
        size_t capacity;
    };
    // Each size is paired with the power of two it rounds up to, never below 32. 32 and 33 sit on
    // either side of a class boundary, and 131072 is the largest class.
    for (const Case c : {Case{1, 32}, Case{32, 32}, Case{33, 64}, Case{1000, 1024}, Case{131072, 131072}}) {
        void* first = engine::PoolAllocate(c.size);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(engine::PoolCapacity(first), c.capacity) << c.size;
        EXPECT_EQ(engine::PoolRoundUp(c.size), c.capacity) << c.size;
        // Fills the whole capacity and not just the requested size, since a caller may use all
        // that PoolCapacity reports.
        std::memset(first, 0xAB, c.capacity);
        engine::PoolFree(first);
        // The address can match only if nothing else takes a block of this size in between, so no
        // other pool use belongs between these lines.
        void* again = engine::PoolAllocate(c.size);
        EXPECT_EQ(again, first) << c.size;
        engine::PoolFree(again);
    }
    // Beyond the largest class a block is the heap's own, of the size asked.
    void* large = engine::PoolAllocate(200000);
    EXPECT_EQ(engine::PoolCapacity(large), 200000u);
    engine::PoolFree(large);
}

TEST(BlockPoolTest, ABlockMadeOnOneThreadIsFreedOnAnother)
{
    void* block = nullptr;
    // join() waits for the thread to end before `block` is read, so the block has also outlived
    // the thread that allocated it.
    std::thread([&] { block = engine::PoolAllocate(100); }).join();
    ASSERT_NE(block, nullptr);
    engine::PoolFree(block);
    EXPECT_EQ(engine::PoolAllocate(100), block);
    engine::PoolFree(block);
}

TEST(InlineFunctionTest, SmallAndLargeCallablesRunCopyAndMove)
{
    int calls = 0;
    // 32 ints make the second callable's capture well over 100 bytes, against a single reference
    // in the first.
    std::array<int, 32> big{};
    big[31] = 5;
    InlineFunction<int(int)> small = [&calls](int x) { return ++calls + x; };
    InlineFunction<int(int)> large = [&calls, big](int x) { return ++calls + x + big[31]; };
    // Every call raises the one shared `calls`, so the order of these lines decides the numbers: 1
    // + 10 = 11, 2 + 10 + 5 = 17, 3 + 0 + 5 = 8, then 4 + 0 = 4, 5 + 1 = 6 and 6 + 0 + 5 = 11.
    EXPECT_EQ(small(10), 11);
    EXPECT_EQ(large(10), 17);
    InlineFunction<int(int)> copy = large;
    EXPECT_EQ(copy(0), 8);
    InlineFunction<int(int)> moved = std::move(small);
    EXPECT_FALSE(small); // NOLINT: a moved-from one is empty
    EXPECT_EQ(moved(0), 4);
    copy = moved;
    EXPECT_EQ(copy(1), 6);
    EXPECT_EQ(large(0), 11); // the copy and the original share the captured reference
}

TEST(InlineFunctionTest, EmptySourcesMakeEmptyFunctionsAndCapturesAreReleased)
{
    // An empty std::function or a null function pointer must not be wrapped as if it could be
    // called: the wrapper would test true and fail only when it is used.
    EXPECT_FALSE(InlineFunction<void()>(std::function<void()>()));
    EXPECT_FALSE(InlineFunction<void()>(static_cast<void (*)()>(nullptr)));
    EXPECT_THROW(InlineFunction<void()>()(), std::bad_function_call);
    auto shared = std::make_shared<int>(1);
    {
        std::array<char, 100> padding{};
        InlineFunction<void()> holder = [shared, padding] { (void)padding; };
        InlineFunction<void()> other = holder;
        // The three owners are `shared`, the capture in `holder` and its copy in `other`.
        // Assigning nullptr destroys one capture at once, and the end of the scope destroys the
        // last.
        EXPECT_EQ(shared.use_count(), 3);
        other = nullptr;
        EXPECT_EQ(shared.use_count(), 2);
    }
    EXPECT_EQ(shared.use_count(), 1);
}

} // namespace
