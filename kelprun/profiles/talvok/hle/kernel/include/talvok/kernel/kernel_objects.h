#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;

// Records of the synchronisation, pool and module calls; the calls that keep them
// live with those services, the kernel holds and snapshots them.

struct Semaphore {
  std::string name;
  i32 count = 0;
  i32 max_count = 0;
};

struct EventFlag {
  std::string name;
  u32 attributes = 0;
  u32 bits = 0;
};

// The live state of a lightweight mutex is in the game's work area, not here.
struct LwMutex {
  std::string name;
  u32 attributes = 0;
  u32 work_address = 0;
};

struct KernelCallback {
  std::string name;
  u32 function = 0;
  u32 argument = 0;
};

struct MemoryBlock {
  std::string name;
  u32 address = 0;
  u32 size = 0;
};

struct FixedPool {
  std::string name;
  u32 attributes = 0;
  u32 base = 0;
  u32 block_size = 0;
  std::vector<bool> used;  // one per block; its length is the block count
  u32 next_index = 0;
};

struct VariablePool {
  std::string name;
  u32 attributes = 0;
  u32 heap_address = 0;
  u32 max_allocation = 0;
};

struct ModuleRecord {
  std::string path;
  std::string name;
  u32 address = 0;
  u32 size = 0;
  u32 start_count = 0;
  u32 stop_count = 0;
};

}  // namespace talvok
