#pragma once

#include <cstddef>

namespace engine {

// Small blocks kept on free lists by power-of-two size, one set per thread, for libraries that make and free
// small blocks at every event (Bullet when objects start or stop overlapping, SQLite at each save): once play has
// warmed up they stop reaching the heap. A block may be freed on another thread than the one that made it.
void* PoolAllocate(size_t size);
void PoolFree(void* memory);
// For C++ objects: std::bad_alloc instead of null.
void* PoolAllocateOrThrow(size_t size);
// A block's usable size; the size PoolAllocate would give for a request of `size`.
size_t PoolCapacity(const void* memory);
size_t PoolRoundUp(size_t size);

// For standard containers and allocate_shared.
template <class T> struct PoolAllocator
{
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(size_t count) { return static_cast<T*>(PoolAllocateOrThrow(count * sizeof(T))); }
    void deallocate(T* memory, size_t) noexcept { PoolFree(memory); }
    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

} // namespace engine
