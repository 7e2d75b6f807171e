// C++20 coroutines, from <coroutine> or, in a standard library that has only
// that, <experimental/coroutine> (emscripten's libc++).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif
