#pragma once

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Waits game seconds (scaled by the time scale).
struct WaitForSeconds
{
    double seconds;
};
// Resumes in the next frame, after Update.
struct NextFrame
{
};
// Resumes at the end of this frame.
struct WaitForEndOfFrame
{
};
// Resumes in the first later frame in which the predicate holds.
struct WaitUntil
{
    std::function<bool()> predicate;
};

namespace detail {
enum class WaitKind
{
    None,
    NextFrame,
    Seconds,
    EndOfFrame,
    Until
};

// What the innermost running routine of one started routine waits for.
struct RoutineTask
{
    std::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::None;
    int64_t frame = 0;
    double until = 0.0;
    std::function<bool()> predicate;
    bool done = false;
    std::exception_ptr error;
};
} // namespace detail

// A resumable routine (a C++20 coroutine). Owns its frame; started with Behaviour::StartCoroutine
// or awaited by another routine, which then waits for it to end.
class [[nodiscard]] Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter
    {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle handle) noexcept;
        void await_resume() noexcept {}
    };

    template <class Wait> struct WaitAwaiter
    {
        detail::RoutineTask* task;
        Wait wait;
        bool await_ready() noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() noexcept {}
    };

    struct ChildAwaiter
    {
        Routine& child;
        bool await_ready() noexcept { return !child._handle || child._handle.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };

    struct promise_type
    {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        WaitAwaiter<WaitForSeconds> await_transform(WaitForSeconds wait) { return {task, wait}; }
        WaitAwaiter<NextFrame> await_transform(NextFrame wait) { return {task, wait}; }
        WaitAwaiter<WaitForEndOfFrame> await_transform(WaitForEndOfFrame wait) { return {task, wait}; }
        WaitAwaiter<WaitUntil> await_transform(WaitUntil wait) { return {task, std::move(wait)}; }
        ChildAwaiter await_transform(Routine& child) { return {child}; }
        ChildAwaiter await_transform(Routine&& child) { return {child}; }

        // Frames come from the kept block pool: starting a routine in play (a coin's flight, a popup's fade)
        // does not reach the heap once warm.
        static void* operator new(size_t size) { return PoolAllocateOrThrow(size); }
        static void operator delete(void* memory) noexcept { PoolFree(memory); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool Done() const { return !_handle || _handle.done(); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

// Runs started routines: step 4 resumes frame and time waits, step 9 end-of-frame waits.
class RoutineScheduler
{
public:
    ~RoutineScheduler();
    Coroutine Start(Behaviour& owner, Routine routine);
    void Stop(Coroutine handle);
    void StopAllOwnedBy(const Component& owner);
    void ResumeFrameWaits();
    void ResumeEndOfFrameWaits();
    void StopAll();
    size_t ActiveCount() const;

private:
    struct Entry
    {
        uint64_t id = 0;
        Ref<Behaviour> owner;
        const Component* ownerKey = nullptr;
        Routine routine;
        detail::RoutineTask task;
        bool running = false;
        bool stopRequested = false;

        static void* operator new(size_t size) { return PoolAllocateOrThrow(size); }
        static void operator delete(void* memory) noexcept { PoolFree(memory); }
    };
    void Resume(Entry& entry);
    void Finish(Entry& entry);
    void Sweep();

    std::vector<std::unique_ptr<Entry>> _entries;
    uint64_t _nextId = 0;
    int _depth = 0;
};

} // namespace engine
