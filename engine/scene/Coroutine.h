#pragma once
// The coroutine library types in std, whichever standard library builds the game: the
// native one has <coroutine>; the browser toolchain's libc++ 13 only has the older
// <experimental/coroutine> with the same types under std::experimental, which clang 14
// accepts as the coroutine library once std names them. Include this, never <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
// clang 14 notes at every coroutine that the experimental names go away in LLVM 15; this
// toolchain is pinned with its own libc++, so the notice says nothing here.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
