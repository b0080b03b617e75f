// The kernel services of the terminal backend: sleeping through the system, and the named
// system semaphore as a POSIX named semaphore. Owns the open semaphore.
#pragma once

#include <cstdint>
#include <string>

namespace ts::platform::terminal::kernel {

// Suspends the caller for `ms` milliseconds, resuming the sleep after signals.
void sleep_ms(uint32_t ms) noexcept;

// The POSIX name of a system semaphore name: "\SEM\TSSEMSYS" is "/TSSEMSYS"; further
// backslashes become dots.
std::string semaphore_name(const char *name) noexcept;

// Opens (creating it when needed, readable and writable by its owner only) the named
// semaphore; the handle is 1, or 0 when it could not be opened.
uint32_t open_semaphore(const char *name) noexcept;
// Clears (releases) it: it becomes available, once, however often it is cleared.
void clear_semaphore(uint32_t handle) noexcept;
// Closes it; the semaphore itself stays for the other processes.
void close_semaphore() noexcept;

}  // namespace ts::platform::terminal::kernel
