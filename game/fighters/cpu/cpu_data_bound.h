// How far a walk over a behaviour's package data may go: to the end of the fighter's package
// block when the data lies in it, and never past 256 entries.
#pragma once

#include <stdint.h>

#include "fighters/cpu/cpu_state.h"
#include "fighters/package_block.h"

// The number of `entry_bytes` entries from `data` that lie inside the fighter's package
// block (when it holds `data`), at most kCpuCandidateLimit.
static inline uint32_t CpuDataEntries(const FighterObject* fighter, const void* data, uint32_t entry_bytes) {
  const PackageBlock block = ChrPackageBlock(fighter);
  const uint32_t at = reinterpret_cast<uint32_t>(data);
  const uint32_t limit = kCpuCandidateLimit;
  if (block.end == block.base || !PackageBlockHolds(&block, at, 0)) return limit;
  const uint32_t inside = (block.end - at) / entry_bytes;
  return inside < limit ? inside : limit;
}
