// Which sanitizer a build runs under, named the same with GCC and clang:
// GCC defines __SANITIZE_ADDRESS__, clang only answers __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TV_ADDRESS_SANITIZER 1
#endif
#if defined(__SANITIZE_THREAD__)
#define TV_THREAD_SANITIZER 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) && !defined(TV_ADDRESS_SANITIZER)
#define TV_ADDRESS_SANITIZER 1
#endif
#if __has_feature(thread_sanitizer) && !defined(TV_THREAD_SANITIZER)
#define TV_THREAD_SANITIZER 1
#endif
#endif
