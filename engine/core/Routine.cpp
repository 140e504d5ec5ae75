/*
 * Runs started routines from one wait to the next and frees them when they end or are stopped.
 * Start gives a routine a task record that the routines it awaits share; the awaiters write into
 * it what is waited for and which innermost frame to resume. The two Resume...Waits passes read
 * that record once per frame and resume what is due. Stopping just sets a flag, and Sweep frees
 * flagged entries once no routine is being resumed.
 */
#include "engine/core/Routine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
// Game seconds compared with a little slack, so that 0.2 s waits end on the frame a person would expect.
constexpr double TIME_EPSILON = 1e-9;
} // namespace

// An awaited routine passes control straight back to its parent, which becomes the leaf again. Its
// error stays in its own promise for ChildAwaiter::await_resume to rethrow. Only the outermost
// routine, which has no continuation, marks the task done and hands its error to Finish.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle handle) noexcept
{
    promise_type& promise = handle.promise();
    if (promise.continuation) {
        promise.task->leaf = promise.continuation;
        return promise.continuation;
    }
    promise.task->done = true;
    promise.task->error = promise.error;
    return std::noop_coroutine();
}

// Records the wait in the shared task and leaves the frame suspended. WaitForSeconds of 0.2 begun
// at time 1.0 in frame 10 stores until 1.2 and frame 11, so even a wait of 0 seconds lasts until
// the next frame.
template <class Wait> void Routine::WaitAwaiter<Wait>::await_suspend(std::coroutine_handle<>) noexcept
{
    task->predicate = nullptr;
    if constexpr (std::is_same_v<Wait, WaitForSeconds>) {
        task->kind = detail::WaitKind::Seconds;
        task->until = Time::CurrentTime() + wait.seconds;
        task->frame = Time::FrameCount() + 1;
    } else if constexpr (std::is_same_v<Wait, NextFrame>) {
        task->kind = detail::WaitKind::NextFrame;
        task->frame = Time::FrameCount() + 1;
    } else if constexpr (std::is_same_v<Wait, WaitForEndOfFrame>) {
        task->kind = detail::WaitKind::EndOfFrame;
    } else {
        task->kind = detail::WaitKind::Until;
        task->frame = Time::FrameCount() + 1;
        task->predicate = std::move(wait.predicate);
    }
}

// The member template is defined in this file, so each wait type used by promise_type must be
// instantiated here to link.
template struct Routine::WaitAwaiter<WaitForSeconds>;
template struct Routine::WaitAwaiter<NextFrame>;
template struct Routine::WaitAwaiter<WaitForEndOfFrame>;
template struct Routine::WaitAwaiter<WaitUntil>;

// The child is still at its initial suspend, so it has its task before its first await reads it.
// Sharing the parent's task puts a wait at any depth where the scheduler looks.
std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept
{
    promise_type& childPromise = child._handle.promise();
    childPromise.task = parent.promise().task;
    childPromise.continuation = parent;
    childPromise.task->leaf = child._handle;
    childPromise.task->kind = detail::WaitKind::None;
    return child._handle;
}

void Routine::ChildAwaiter::await_resume()
{
    // Rethrowing here lets the parent catch a child's exception around its co_await.
    if (child._handle && child._handle.promise().error)
        std::rethrow_exception(child._handle.promise().error);
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (_handle)
            _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (_handle)
        _handle.destroy();
}

RoutineScheduler::~RoutineScheduler()
{
    StopAll();
}

// Runs the routine up to its first wait before returning. Entries sit behind unique_ptr, so the
// task's address holds when a routine starts another and the vector grows.
Coroutine RoutineScheduler::Start(Behaviour& owner, Routine routine)
{
    if (!routine._handle)
        return {};
    auto entry = std::make_unique<Entry>();
    entry->id = ++_nextId;
    entry->owner = &owner;
    entry->ownerKey = &owner;
    entry->routine = std::move(routine);
    entry->routine._handle.promise().task = &entry->task;
    entry->task.leaf = entry->routine._handle;
    Entry& started = *entry;
    _entries.push_back(std::move(entry));
    Resume(started);
    // The id is copied before Sweep, which frees the entry if the routine has already ended.
    Coroutine handle{started.id};
    Sweep();
    return handle;
}

// _depth counts nested resumes: it is 2 while a running routine starts another, and Sweep frees
// nothing until it is back to 0.
void RoutineScheduler::Resume(Entry& entry)
{
    entry.running = true;
    entry.task.kind = detail::WaitKind::None;
    ++_depth;
    entry.task.leaf.resume();
    --_depth;
    entry.running = false;
    if (entry.task.done)
        Finish(entry);
}

// An exception that leaves the outermost routine is logged here and goes no further, so the other
// routines carry on.
void RoutineScheduler::Finish(Entry& entry)
{
    if (entry.task.error) {
        try {
            std::rethrow_exception(entry.task.error);
        } catch (const std::exception& error) {
            Log::Error(error.what());
        } catch (...) {
            Log::Error("a routine ended with an unknown exception");
        }
        entry.task.error = nullptr;
    }
    entry.stopRequested = true;
}

void RoutineScheduler::Stop(Coroutine handle)
{
    for (auto& entry : _entries)
        if (entry && entry->id == handle.id)
            entry->stopRequested = true;
    Sweep();
}

void RoutineScheduler::StopAllOwnedBy(const Component& owner)
{
    for (auto& entry : _entries)
        if (entry && entry->ownerKey == &owner)
            entry->stopRequested = true;
    Sweep();
}

void RoutineScheduler::StopAll()
{
    for (auto& entry : _entries)
        if (entry)
            entry->stopRequested = true;
    Sweep();
}

// Frees stopped routines; a running one (and the chain that resumed it) is freed once it suspends.
void RoutineScheduler::Sweep()
{
    if (_depth > 0)
        return;
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& entry) { return !entry || entry->stopRequested; });
}

void RoutineScheduler::ResumeFrameWaits()
{
    const int64_t frame = Time::FrameCount();
    const double now = Time::CurrentTime();
    // Routines started during this pass lie beyond count; they already ran to their first wait in
    // Start.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count && i < _entries.size(); ++i) {
        Entry& entry = *_entries[i];
        if (entry.stopRequested || frame < entry.task.frame)
            continue;
        bool due = false;
        switch (entry.task.kind) {
        case detail::WaitKind::NextFrame:
            due = true;
            break;
        case detail::WaitKind::Seconds:
            // Ten additions of 0.1 give 0.9999999999999999, so without the slack a wait of 1 s
            // from time 0 would take an extra frame.
            due = now + TIME_EPSILON >= entry.task.until;
            break;
        case detail::WaitKind::Until:
            due = entry.task.predicate && entry.task.predicate();
            break;
        default:
            break;
        }
        if (due && !entry.stopRequested)
            Resume(entry);
    }
    Sweep();
}

// There is no frame test, so a wait begun in Update ends in the same frame. A routine that waits
// for the end of frame again during this pass resumes in the next one, since each index is visited
// once.
void RoutineScheduler::ResumeEndOfFrameWaits()
{
    const size_t count = _entries.size();
    for (size_t i = 0; i < count && i < _entries.size(); ++i) {
        Entry& entry = *_entries[i];
        if (!entry.stopRequested && entry.task.kind == detail::WaitKind::EndOfFrame)
            Resume(entry);
    }
    Sweep();
}

size_t RoutineScheduler::ActiveCount() const
{
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(),
                                             [](const auto& entry) { return entry && !entry->stopRequested; }));
}

} // namespace engine
