#pragma once

// The C++20 coroutine library, or the experimental one of an older standard library (the browser build's
// libc++ has only <experimental/coroutine>). Either way the names are reached as std::coroutine_handle and so on.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
// The experimental names are the only ones this library has; the compiler's notice that they will go is known.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
