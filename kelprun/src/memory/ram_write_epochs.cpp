/*
 * Answers epoch questions about a GuestMemory by looking up the write map registered for its guest
 * base on each call and handing the work to that map or to the video epochs it owns. No state is
 * kept here. A memory without a map, or for video without video epochs, gets false or 0 and
 * nothing is copied.
 */
#include "kelprun/ram_write_epochs.h"

#include "memory/guest_faults.h"
#include "memory/ram_write_map.h"

namespace kelprun {
namespace {

RamWriteMap* map_of(const GuestMemory& memory) {
  return memory.guest_base() != nullptr ? RamWriteMap::of(memory.guest_base()) : nullptr;
}

VideoWriteEpochs* video_of(const GuestMemory& memory) {
  const RamWriteMap* map = map_of(memory);
  return map != nullptr ? map->video() : nullptr;
}

// The copies by epoch of either memory's epochs; nothing without them.
template <typename Epochs>
u32 copy_since(const Epochs* epochs, u8* image, u64 since) {
  return epochs != nullptr ? epochs->copy_pages_since(image, since) : 0;
}

template <typename Epochs>
u32 put_back_since(Epochs* epochs, const u8* image, u64 since) {
  return epochs != nullptr ? epochs->put_back_pages_since(image, since) : 0;
}

}  // namespace

bool keeps_ram_write_epochs(const GuestMemory& memory) { return map_of(memory) != nullptr; }

// Map ids start at 1, so 0 can only mean that there is no map.
u64 ram_write_epochs_id(const GuestMemory& memory) {
  const RamWriteMap* map = map_of(memory);
  return map != nullptr ? map->id() : 0;
}

u64 close_ram_write_epoch(GuestMemory& memory) {
  RamWriteMap* map = map_of(memory);
  if (map == nullptr) return 0;
  // The handler goes in before the close makes pages read-only; a write to one would otherwise
  // fault with nothing to make it writable.
  install_guest_fault_handler();
  return map->close_epoch();
}

// After the first close every page has an epoch of at least 1, so a since of 0 copies all of RAM.
u32 copy_ram_pages_since(const GuestMemory& memory, u8* image, u64 since) {
  return copy_since(map_of(memory), image, since);
}

u32 put_back_ram_pages_since(GuestMemory& memory, const u8* image, u64 since) {
  return put_back_since(map_of(memory), image, since);
}

bool keeps_video_write_epochs(const GuestMemory& memory) { return video_of(memory) != nullptr; }

u64 close_video_write_epoch(GuestMemory& memory) {
  VideoWriteEpochs* video = video_of(memory);
  return video != nullptr ? video->close_epoch() : 0;
}

u32 copy_video_pages_since(const GuestMemory& memory, u8* image, u64 since) {
  return copy_since(video_of(memory), image, since);
}

u32 put_back_video_pages_since(GuestMemory& memory, const u8* image, u64 since) {
  return put_back_since(video_of(memory), image, since);
}

}  // namespace kelprun
