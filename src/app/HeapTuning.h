#pragma once

#include <optional>
#include <string>

// The GLIBC_TUNABLES value that gives the heap transparent huge pages, built
// on what the environment already holds; nothing when the caller's value
// already decides about huge pages.
std::optional<std::string> HugePageTunables(const char *current);

// A million-row conversion touches about a gigabyte in small allocations;
// with huge pages that costs far fewer page faults and TLB misses. glibc
// reads the choice only when a process starts, so the process starts itself
// once more with it set. Returns (and runs on as it is) when that cannot be.
void RestartWithHugePageHeap(char *argv[]);
