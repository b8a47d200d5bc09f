// MotConvert: the bank's check over the big-endian file, then its conversion in place.
//
// Every pointer the conversion makes must be made once and stay inside the file, so a bank is
// taken only in the layout the tools write: the file header, the table, then each motion in
// table order as its header, its track array and its key arrays, before the next motion's
// header. Key arrays that share bytes only swap values twice; no record is touched twice.
#include "render3d/motion/float_halves.h"
#include "render3d/motion/motion_file.h"
#include "sdk/string.h"

namespace {

constexpr float kTranslationScale = 0.1f;

uint32_t be16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return be16(p) << 16 | be16(p + 2); }
int32_t be16s(const uint8_t* p) { return static_cast<int16_t>(be16(p)); }

// [begin, begin + bytes) within [low, high) and `begin` a multiple of `align`.
bool within(uint64_t begin, uint64_t bytes, uint64_t low, uint64_t high, uint32_t align) {
  return begin % align == 0 && begin >= low && begin + bytes <= high;
}

// The motion whose header is at `header` with everything it names before `end`.
bool check_motion(const uint8_t* file, uint64_t header, uint64_t end) {
  if (!within(header, sizeof(MotionHeader), 0, end, 4)) return false;
  const uint8_t* h = file + header;
  const int32_t tracks = be16s(h + 2);
  const uint64_t track_array = header + be32(h + 4);
  if (tracks < 0) return false;
  const uint64_t keys_from = track_array + uint64_t{sizeof(MotionTrack)} * tracks;
  if (!within(track_array, keys_from - track_array, header + sizeof(MotionHeader), end, 4)) return false;
  for (int32_t i = 0; i < tracks; ++i) {
    const uint8_t* t = file + track_array + sizeof(MotionTrack) * i;
    const int32_t keys = be16s(t + 6);
    if (keys <= 0) continue;
    if (!within(header + be32(t + 16), uint64_t{4} * keys, keys_from, end, 4)) return false;
    const uint64_t stride = MotTrackStride(be32(t));
    if (be16s(t + 4) >= 0 && !within(header + be32(t + 20), stride * keys, keys_from, end, 2)) {
      return false;
    }
  }
  return true;
}

bool check(const uint8_t* file, uint32_t size) {
  const int32_t count = be16s(file + 6);
  const uint64_t table = be32(file + 8);
  if (count < 0 || !within(table, uint64_t{4} * count, sizeof(MotionFile), size, 4)) return false;
  uint64_t low = table + uint64_t{4} * count;
  uint64_t header = 0;
  for (int32_t i = 0; i <= count; ++i) {
    const uint64_t next = i < count ? be32(file + table + 4 * i) : size;
    if (next == 0) continue;
    if (next < low || next > size) return false;
    if (header != 0 && !check_motion(file, header, next)) return false;
    header = next;
    low = next + sizeof(MotionHeader);
  }
  return true;
}

// The field's bytes read big-endian and stored native.
void swap16(void* p) {
  const uint16_t v = static_cast<uint16_t>(be16(static_cast<uint8_t*>(p)));
  memcpy(p, &v, 2);
}
void swap32(void* p) {
  const uint32_t v = be32(static_cast<uint8_t*>(p));
  memcpy(p, &v, 4);
}

template <typename T>
T* pointer(void* base, T* offset) {
  return reinterpret_cast<T*>(static_cast<uint8_t*>(base) + reinterpret_cast<uintptr_t>(offset));
}

// One translation half times 0.1, kept as the upper half of the product.
uint16_t scaled(uint16_t half) {
  return UpperHalfOfFloat(FloatFromUpperHalf(half) * kTranslationScale);
}

void convert_track(MotionHeader* header, MotionTrack* track) {
  swap32(&track->flags);
  swap16(&track->node);
  swap16(&track->key_count);
  for (uint32_t& word : track->reserved_8) swap32(&word);
  swap32(&track->times);
  swap32(&track->values);
  for (uint32_t& word : track->reserved_24) swap32(&word);
  track->times = pointer(header, track->times);
  track->values = pointer(header, track->values);
  const uint32_t stride = MotTrackStride(track->flags);
  for (int32_t k = 0; k < track->key_count; ++k) {
    swap32(&track->times[k]);
    if (track->node < 0) continue;
    auto* key = reinterpret_cast<MotionKey*>(track->values + stride * k);
    for (uint16_t& half : key->half) {
      swap16(&half);
      if ((track->flags & kMotTrackTranslation) != 0) half = scaled(half);
    }
  }
}

void convert_motion(MotionHeader* header) {
  swap16(&header->reserved_0);
  swap16(&header->track_count);
  swap32(&header->tracks);
  swap32(&header->blend_in);
  swap32(&header->end_time);
  header->tracks = pointer(header, header->tracks);
  for (int32_t i = 0; i < header->track_count; ++i) convert_track(header, &header->tracks[i]);
}

}  // namespace

extern "C" int32_t MotConvert(MotionFile* file, uint32_t size) {
  if (size < sizeof(MotionFile) || reinterpret_cast<uintptr_t>(file) % 4 != 0) return -1;
  if (file->converted == 1) return 1;
  const auto* bytes = reinterpret_cast<const uint8_t*>(file);
  if (be16(bytes + 2) != 0) return 1;
  if (!check(bytes, size)) return -1;
  swap16(&file->reserved_0);
  swap16(&file->first);
  swap16(&file->count);
  swap32(&file->table);
  swap32(&file->reserved_12);
  file->converted = 1;
  file->table = pointer(file, file->table);
  for (int32_t i = 0; i < file->count; ++i) {
    swap32(&file->table[i]);
    if (file->table[i] == nullptr) continue;
    file->table[i] = pointer(file, file->table[i]);
    convert_motion(file->table[i]);
  }
  return 0;
}
