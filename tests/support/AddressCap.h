#pragma once

// What the tests of an open that runs out of memory share: a cap on the address space makes a
// large allocation fail at once, where the machine's memory would take minutes and other processes
// with it. AddressSanitizer reserves terabytes of shadow memory and cannot run under such a cap, so
// a build under it skips them (they run in the optimised and the clang builds).

#include <fcntl.h>
#include <unistd.h>

#include <string>

#if defined(__SANITIZE_ADDRESS__)  // g++
#define ZOLT_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)  // clang
#if __has_feature(address_sanitizer)
#define ZOLT_TEST_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef ZOLT_TEST_ADDRESS_SANITIZER
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr const char* kNoCapUnderAddressSanitizer =
    "AddressSanitizer cannot run under a cap on the address space";

// A file of the size that starts with the head, the rest a hole: it takes no disk.
inline bool writeSparseFile(const std::string& path, const std::string& head, off_t size)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool bWritten =
        write(fd, head.data(), head.size()) == ssize_t(head.size()) && ftruncate(fd, size) == 0;
    return close(fd) == 0 && bWritten;
}
