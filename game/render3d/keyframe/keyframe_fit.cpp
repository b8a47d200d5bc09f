// The load check of a keyframe file: every record, group, item and key array inside the file
// and aligned for its reads, so that the finders and players may use it in place.
#include "render3d/keyframe/keyframe_files.h"
#include "render3d/keyframe/keyframe_keys.h"

namespace {

// The sum is 64-bit and the callers widen their products too, so nothing wraps: offset 0xFFFFFFF0
// with 0x20 bytes ends at 0x100000010 and fails, where 32 bits would give 0x10 and pass.
bool within(uint64_t begin, uint64_t bytes, uint32_t size, uint32_t align) {
  return begin % align == 0 && begin + bytes <= size;
}

bool arrays_fit(const int16_t* counts, const uint32_t* offsets, int32_t n, uint32_t key_bytes,
                uint32_t size) {
  for (int32_t i = 0; i < n; ++i) {
    // An array without keys may carry any offset, as it is not looked at. The sign test also keeps
    // a negative count from turning into a huge unsigned product.
    if (counts[i] > 0 && !within(offsets[i], uint64_t{key_bytes} * counts[i], size, 4)) return false;
  }
  return true;
}

}  // namespace

extern "C" int32_t KeyframeFileFits(const void* file, uint32_t size, int32_t kind) {
  // The head must fit before its fields are read. The base must be 4-aligned because the later
  // checks test offsets only.
  if (size < sizeof(KeyframeFileHead) || reinterpret_cast<uintptr_t>(file) % 4 != 0) return 0;
  const auto* base = static_cast<const uint8_t*>(file);
  const auto* head = static_cast<const KeyframeFileHead*>(file);
  const bool short_keys = (head->flags & kKeyframeShortKeys) != 0;
  if (kind == kKeyframeBam) {
    if (!within(head->offset, uint64_t{sizeof(BamRecord)} * head->count, size, 4)) return 0;
    const auto* records = reinterpret_cast<const BamRecord*>(base + head->offset);
    const uint32_t key_bytes = keyframe_key_bytes(false, short_keys);
    for (uint32_t r = 0; r < head->count; ++r) {
      if (!arrays_fit(records[r].key_count, records[r].keys, 3, key_bytes, size)) return 0;
    }
    return 1;
  }
  if (!within(head->offset, uint64_t{sizeof(ComponentGroup)} * head->count, size, 4)) return 0;
  const auto* groups = reinterpret_cast<const ComponentGroup*>(base + head->offset);
  const uint32_t key_bytes = keyframe_key_bytes(true, short_keys);
  for (uint32_t g = 0; g < head->count; ++g) {
    // Each table is proven inside the file before its entries are read: groups first, then a
    // group's items, then the items' key arrays.
    if (!within(groups[g].items, uint64_t{sizeof(ComponentItem)} * groups[g].item_count, size, 4)) return 0;
    const auto* items = reinterpret_cast<const ComponentItem*>(base + groups[g].items);
    for (uint32_t i = 0; i < groups[g].item_count; ++i) {
      if (!arrays_fit(items[i].key_count, items[i].keys, 4, key_bytes, size)) return 0;
    }
  }
  return 1;
}
