/*
 * Wraps one callable of a fixed signature behind a table of four functions: invoke, copy, move and
 * destroy. The converting constructor chooses where the callable lives, in the object's own bytes
 * or in a pool block whose pointer sits in those bytes, and records the table for its type. From
 * then on calls, copies, moves and destruction go through that table, as the stored type is no
 * longer known. A null table means empty, and the storage is then not read.
 */
#pragma once

#include "engine/core/BlockPool.h"

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, size_t Capacity = 48> class InlineFunction;

// Tells the converting constructor which class types have an empty state to test, since a lambda
// cannot be compared with null.
template <class T> struct IsStdFunction : std::false_type
{
};
template <class Signature> struct IsStdFunction<std::function<Signature>> : std::true_type
{
};

// A copyable callable like std::function, holding callables of up to Capacity bytes in place and larger ones in a
// block of the kept pool: a tween's callbacks, made at every coin and hit, do not reach the heap.
template <class Result, class... Args, size_t Capacity> class InlineFunction<Result(Args...), Capacity>
{
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    // Shutting out InlineFunction itself matters: for a non-const source this template would match
    // better than the copy constructor and wrap the function inside another.
    template <class F, class Stored = std::decay_t<F>>
        requires(!std::is_same_v<Stored, InlineFunction> && std::is_invocable_r_v<Result, Stored&, Args...>)
    InlineFunction(F&& callable)
    {
        // An empty std::function or a null function pointer makes an empty one, as std::function does.
        if constexpr (std::is_pointer_v<Stored> || std::is_member_pointer_v<Stored> || IsStdFunction<Stored>::value)
            if (!callable)
                return;
        if constexpr (Fits<Stored>)
            ::new (static_cast<void*>(_storage)) Stored(std::forward<F>(callable));
        else
            *reinterpret_cast<Stored**>(_storage) = ::new (PoolAllocateOrThrow(sizeof(Stored)))
                Stored(std::forward<F>(callable));
        // Set last, once the callable exists, because a non-null table promises that the storage
        // holds one.
        _operations = &OPERATIONS<Stored>;
    }

    InlineFunction(const InlineFunction& other)
    {
        if (other._operations)
            other._operations->copy(other._storage, _storage);
        _operations = other._operations;
    }
    InlineFunction(InlineFunction&& other) noexcept
    {
        if (other._operations)
            other._operations->move(other._storage, _storage);
        // The move has already ended or handed over the source's callable, so its table must go to
        // null or its destructor would destroy the callable again.
        _operations = std::exchange(other._operations, nullptr);
    }
    InlineFunction& operator=(const InlineFunction& other)
    {
        // The copy that may throw is made first, aside; the move that follows cannot throw, so a
        // failed copy leaves this function as it was.
        if (this != &other) {
            InlineFunction copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept
    {
        // Without this test a self-move would destroy the callable in Reset and then find nothing
        // to move.
        if (this != &other) {
            Reset();
            if (other._operations)
                other._operations->move(other._storage, _storage);
            _operations = std::exchange(other._operations, nullptr);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept
    {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return _operations != nullptr; }

    // The callable runs as a non-const object even through a const InlineFunction, so a mutable
    // lambda keeps its changes from one call to the next.
    Result operator()(Args... args) const
    {
        if (!_operations)
            throw std::bad_function_call();
        return _operations->invoke(const_cast<std::byte*>(_storage), std::forward<Args>(args)...);
    }

private:
    // Moving must not throw because the table's move is noexcept. With the default Capacity of 48,
    // a lambda holding six 8-byte pointers stays in place; a seventh makes 56 bytes and sends it
    // to the pool.
    template <class Stored>
    static constexpr bool Fits = sizeof(Stored) <= Capacity && alignof(Stored) <= alignof(std::max_align_t) &&
                                 std::is_nothrow_move_constructible_v<Stored>;

    struct Operations
    {
        Result (*invoke)(std::byte*, Args&&...);
        void (*copy)(const std::byte*, std::byte*);
        void (*move)(std::byte*, std::byte*) noexcept; // leaves the source empty of its callable
        void (*destroy)(std::byte*) noexcept;
    };

    template <class Stored> static Stored& Held(std::byte* storage)
    {
        if constexpr (Fits<Stored>)
            return *std::launder(reinterpret_cast<Stored*>(storage));
        else
            return **reinterpret_cast<Stored**>(storage);
    }

    // One constant table per stored type. Each entry repeats the Fits test, so all of them agree
    // with the constructor on whether the bytes hold the callable or a pointer to it.
    template <class Stored>
    static constexpr Operations OPERATIONS = {
        [](std::byte* storage, Args&&... args) -> Result {
            return std::invoke(Held<Stored>(storage), std::forward<Args>(args)...);
        },
        [](const std::byte* from, std::byte* to) {
            const Stored& source = Held<Stored>(const_cast<std::byte*>(from));
            if constexpr (Fits<Stored>)
                ::new (static_cast<void*>(to)) Stored(source);
            else
                *reinterpret_cast<Stored**>(to) = ::new (PoolAllocateOrThrow(sizeof(Stored))) Stored(source);
        },
        [](std::byte* from, std::byte* to) noexcept {
            // An in-place callable is moved and its old self destroyed here; a pooled one only
            // changes owner by its pointer, with no allocation.
            if constexpr (Fits<Stored>) {
                Stored& source = Held<Stored>(from);
                ::new (static_cast<void*>(to)) Stored(std::move(source));
                source.~Stored();
            } else {
                *reinterpret_cast<Stored**>(to) = *reinterpret_cast<Stored**>(from);
            }
        },
        [](std::byte* storage) noexcept {
            if constexpr (Fits<Stored>) {
                Held<Stored>(storage).~Stored();
            } else {
                Stored* held = *reinterpret_cast<Stored**>(storage);
                held->~Stored();
                PoolFree(held);
            }
        },
    };

    void Reset() noexcept
    {
        // The table is cleared before the callable is destroyed, so code run by that destructor
        // already sees this function as empty.
        if (_operations)
            std::exchange(_operations, nullptr)->destroy(_storage);
    }

    // Never smaller than a pointer, which the pooled form needs: a Capacity of 4 still gives 8
    // bytes where pointers take 8.
    alignas(std::max_align_t) std::byte _storage[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
    const Operations* _operations = nullptr;
};

} // namespace engine
