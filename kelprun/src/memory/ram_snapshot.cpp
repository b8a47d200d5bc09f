/*
 * Holds a full copy of RAM from construction and writes it back on restore, whole or, when the
 * memory tracks writes, only the pages flagged since RAM and the copy last agreed.
 */
#include "kelprun/ram_snapshot.h"

#include <cstring>

namespace kelprun {

RamSnapshot::RamSnapshot(GuestMemory& memory)
    : memory_(memory), copy_(memory.ram_base(), memory.ram_base() + memory.ram_size()),
      tracked_(memory.track_writes()) {
  if (tracked_) std::memset(memory.written_pages(), 0, memory.ram_size() / GuestMemory::kWrittenPageSize);
}

void RamSnapshot::restore() {
  u8* ram = memory_.ram_base();
  const u32 pages = memory_.ram_size() / GuestMemory::kWrittenPageSize;
  if (!tracked_) {
    std::memcpy(ram, copy_.data(), copy_.size());
    pages_restored_ = pages;
    return;
  }
  u8* written = memory_.written_pages();
  pages_restored_ = 0;
  for (u32 page = 0; page < pages; ++page) {
    if (written[page] == 0) continue;
    const std::size_t at = static_cast<std::size_t>(page) * GuestMemory::kWrittenPageSize;
    std::memcpy(ram + at, copy_.data() + at, GuestMemory::kWrittenPageSize);
    // The page equals the copy again, so a second restore with no writes between copies nothing.
    written[page] = 0;
    ++pages_restored_;
  }
}

}  // namespace kelprun
