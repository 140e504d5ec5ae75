/*
 * Hands out memory blocks with a header in front that records their size class, and keeps freed
 * ones for reuse. PoolAllocate takes a block from the calling thread's list for the class or falls
 * back to malloc; PoolFree puts it on the freeing thread's list or returns it to the heap. The
 * lists are per thread and so need no lock. PoolFree and PoolCapacity read the header, so a
 * non-null pointer given to them must have come from this pool.
 */
#include "engine/core/BlockPool.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace engine {
namespace {

constexpr int CLASS_COUNT = 13; // 32 bytes to 128 KiB
constexpr size_t SMALLEST = 32;
constexpr size_t KEPT_BYTES_PER_CLASS = 4u << 20; // beyond this a freed block goes back to the heap
constexpr uint32_t UNPOOLED = 0xFFFFFFFFu;

// Aligned so that the memory right after it suits types up to max_align_t.
struct alignas(std::max_align_t) Header
{
    uint32_t sizeClass;
    size_t size; // usable bytes
};

// The link lies in the freed block's own memory, which the 32-byte minimum leaves room for.
struct FreeBlock
{
    FreeBlock* next;
};

// Finds the smallest class that fits: 0 to 32 bytes give 0, 33 gives 1 (64 bytes), 131072 gives
// 12, and more gives -1.
int ClassOf(size_t size)
{
    size_t capacity = SMALLEST;
    for (int sizeClass = 0; sizeClass < CLASS_COUNT; ++sizeClass, capacity *= 2)
        if (size <= capacity)
            return sizeClass;
    return -1;
}

// Trivially destructible, so a block freed after the lists of its thread are gone (a static object torn down at
// exit) still sees that and goes straight back to the heap.
thread_local bool listsGone = false;

struct FreeLists
{
    std::array<FreeBlock*, CLASS_COUNT> heads{};
    std::array<size_t, CLASS_COUNT> keptBytes{};

    ~FreeLists()
    {
        listsGone = true;
        for (FreeBlock*& head : heads)
            while (head) {
                FreeBlock* next = head->next;
                std::free(reinterpret_cast<Header*>(head) - 1);
                head = next;
            }
    }
};

thread_local FreeLists lists;

} // namespace

void* PoolAllocate(size_t size)
{
    const int sizeClass = ClassOf(size);
    if (sizeClass >= 0 && !listsGone) {
        const auto index = static_cast<size_t>(sizeClass);
        if (FreeBlock* block = lists.heads[index]) {
            lists.heads[index] = block->next;
            lists.keptBytes[index] -= SMALLEST << sizeClass;
            // Its header still holds the class and size from when it was made.
            return block;
        }
    }
    const size_t capacity = sizeClass >= 0 ? SMALLEST << sizeClass : size;
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + capacity));
    if (!header)
        return nullptr;
    header->sizeClass = sizeClass >= 0 ? static_cast<uint32_t>(sizeClass) : UNPOOLED;
    header->size = capacity;
    return header + 1;
}

void* PoolAllocateOrThrow(size_t size)
{
    if (void* memory = PoolAllocate(size))
        return memory;
    throw std::bad_alloc();
}

void PoolFree(void* memory)
{
    if (!memory)
        return;
    Header* header = static_cast<Header*>(memory) - 1;
    const uint32_t sizeClass = header->sizeClass;
    // The limit is tested before adding: the 128 KiB class keeps 32 blocks, and the next one goes
    // to the heap.
    if (sizeClass == UNPOOLED || listsGone || lists.keptBytes[sizeClass] >= KEPT_BYTES_PER_CLASS) {
        std::free(header);
        return;
    }
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = lists.heads[sizeClass];
    lists.heads[sizeClass] = block;
    lists.keptBytes[sizeClass] += header->size;
}

size_t PoolCapacity(const void* memory)
{
    return memory ? (static_cast<const Header*>(memory) - 1)->size : 0;
}

size_t PoolRoundUp(size_t size)
{
    const int sizeClass = ClassOf(size);
    return sizeClass >= 0 ? SMALLEST << sizeClass : (size + 7) & ~size_t{7};
}

} // namespace engine
