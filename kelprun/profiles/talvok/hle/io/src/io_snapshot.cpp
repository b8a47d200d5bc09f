#include <array>
#include <memory>

#include "kelprun/error.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/io.h"

namespace talvok {

namespace {

constexpr u32 kSnapshotSlots = 12;

// Made on first use; a slot never saved holds free descriptors only.
std::unique_ptr<std::array<DescriptorTable, kSnapshotSlots>>& slots() {
  static std::unique_ptr<std::array<DescriptorTable, kSnapshotSlots>> instance;
  return instance;
}

// An open source is copied whole; a free one frees an open destination; two free
// descriptors stay as they are.
void copy_descriptors(const DescriptorTable& from, DescriptorTable& to) {
  for (u32 n = 0; n < kDescriptorCount; ++n) {
    if (from[n].open) {
      to[n] = from[n];
    } else if (to[n].open) {
      to[n].path.clear();
      to[n].path.shrink_to_fit();
      to[n].open = false;
    }
  }
}

}  // namespace

void io_snapshot(u32 slot, bool save) {
  if (slot >= kSnapshotSlots) {
    throw kelprun::Error("IO snapshot slot " + std::to_string(slot) + " does not exist");
  }
  auto& table = slots();
  if (!table) table = std::make_unique<std::array<DescriptorTable, kSnapshotSlots>>();
  DescriptorTable& live = disc_state().descriptors;
  if (save) {
    copy_descriptors(live, (*table)[slot]);
  } else {
    copy_descriptors((*table)[slot], live);
  }
}

void reset_io_snapshots() { slots().reset(); }

}  // namespace talvok
