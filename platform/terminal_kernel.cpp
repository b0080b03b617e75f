// Sleep and the system semaphore on POSIX.
#include "platform/terminal_kernel.h"

#include <fcntl.h>
#include <semaphore.h>
#include <strings.h>
#include <time.h>

#include <cerrno>
#include <cstring>

namespace ts::platform::terminal::kernel {

namespace {

constexpr const char *kSystemPrefix = "\\SEM\\";
constexpr mode_t kOwnerOnly = 0600;
constexpr uint32_t kHandle = 1;

sem_t *semaphore = nullptr;

}  // namespace

void sleep_ms(uint32_t ms) noexcept {
    // The nanosecond field must stay below one second, so 1500 ms becomes 1 s and 500000000 ns.
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // An interrupted nanosleep stores the time still left in its second argument, so the retry
    // sleeps only the remainder.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

std::string semaphore_name(const char *name) noexcept {
    std::string posix = "/";
    if (!name) return posix;
    size_t prefix = std::strlen(kSystemPrefix);
    if (strncasecmp(name, kSystemPrefix, prefix) == 0) name += prefix;
    // Slashes are replaced too, leaving just the leading one: "\sem\A/B" gives "/A.B".
    for (; *name; ++name) posix += *name == '\\' || *name == '/' ? '.' : *name;
    return posix;
}

uint32_t open_semaphore(const char *name) noexcept {
    close_semaphore();
    // The count of 1 applies only on creation; an existing semaphore keeps its own.
    semaphore = sem_open(semaphore_name(name).c_str(), O_CREAT, kOwnerOnly, 1u);
    if (semaphore == SEM_FAILED) semaphore = nullptr;
    return semaphore ? kHandle : 0;
}

void clear_semaphore(uint32_t handle) noexcept {
    if (handle != kHandle || !semaphore) return;
    int value = 0;
    // Some systems report waiters as a negative value, hence below 1 rather than equal to 0.
    if (sem_getvalue(semaphore, &value) == 0 && value < 1) sem_post(semaphore);
}

void close_semaphore() noexcept {
    if (semaphore) sem_close(semaphore);
    // Null makes a second close, or a later clear, do nothing.
    semaphore = nullptr;
}

}  // namespace ts::platform::terminal::kernel
