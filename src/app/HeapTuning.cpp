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
    execv("/proc/self/exe", argv);
#else
    (void)argv; // sanitizers bring their own allocator
#endif
}
