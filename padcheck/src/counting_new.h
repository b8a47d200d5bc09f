#pragma once
#include <atomic>
#include <cstdint>

namespace padcheck {

// Allocations made through every form of operator new since the start; it only grows.
// Atomic: the pad library's reader thread allocates too.
extern std::atomic<std::uint64_t> allocations;

}  // namespace padcheck
