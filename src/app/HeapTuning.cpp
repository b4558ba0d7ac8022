/*
 * Sets glibc's malloc huge-page tunable in GLIBC_TUNABLES and starts the running binary again,
 * because the allocator reads the variable only at process start. HugePageTunables builds the new
 * value from the current one, and RestartWithHugePageHeap sets it and re-executes.
 */
#include "app/HeapTuning.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

constexpr const char *kTunablesVariable = "GLIBC_TUNABLES";
constexpr const char *kHugePageTunable = "glibc.malloc.hugetlb";

} // namespace

std::optional<std::string> HugePageTunables(const char *current)
{
    const std::string setting = std::string(kHugePageTunable) + "=1";
    if (!current || !*current)
        return setting;
    // A value that already names the tunable gives nothing. The restarted process inherits the
    // variable, so this is also what keeps it from restarting again.
    if (std::strstr(current, kHugePageTunable))
        return std::nullopt;
    return std::string(current) + ':' + setting;
}

void RestartWithHugePageHeap(char *argv[])
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    const std::optional<std::string> tunables = HugePageTunables(std::getenv(kTunablesVariable));
    if (!tunables || setenv(kTunablesVariable, tunables->c_str(), 1) != 0)
        return;
    // The program's own path rather than /proc/self/exe, so process lists
    // still show its name.
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return;
    path[length] = '\0';
    // execv returns only when it fails; the process then runs on with the variable set.
    execv(path, argv);
#else
    (void)argv; // sanitizers bring their own allocator
#endif
}
