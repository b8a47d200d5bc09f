#pragma once
#include <vector>

#include "kelprun/guest_memory.h"
#include "kelprun/types.h"

namespace kelprun {

// A copy of guest RAM to go back to. A fuzzer takes one once its guest is set up and restores
// it before every input, so that no input sees what an earlier one left and the set-up is not
// run again. In the checked layout only the pages written since the copy (or the last
// restore) are copied back; in the reserved layout, whose generated stores are not seen, all
// of RAM is. Video memory is not kept.
class RamSnapshot {
 public:
  explicit RamSnapshot(GuestMemory& memory);
  void restore();
  // Pages copied back by the last restore.
  u32 pages_restored() const { return pages_restored_; }

 private:
  GuestMemory& memory_;
  std::vector<u8> copy_;
  bool tracked_;
  u32 pages_restored_ = 0;
};

}  // namespace kelprun
