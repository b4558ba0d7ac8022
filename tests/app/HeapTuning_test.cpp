/*
 * Checks HugePageTunables, which takes the current tunables value, or nullptr when it is unset,
 * and returns the value to set or nullopt to leave the environment unchanged once hugetlb is
 * already present.
 */
#include "app/HeapTuning.h"

#include <gtest/gtest.h>

TEST(HeapTuning, AddsHugePagesToWhatTheEnvironmentHolds)
{
    struct Case
    {
        const char *current;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.check=3", "glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
        // The user's own choice, and the value the restarted process sees.
        {"glibc.malloc.hugetlb=0", std::nullopt},
        {"glibc.malloc.check=3:glibc.malloc.hugetlb=1", std::nullopt},
    };
    // An unset value and an empty one give the same result, and any existing entries are kept
    // before the appended hugetlb entry.
    for (const Case &c : cases)
        EXPECT_EQ(HugePageTunables(c.current), c.expected) << (c.current ? c.current : "(unset)");
}
