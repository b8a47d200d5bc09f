// The motion bank (.mot): numbered motions, each a set of keyframe tracks of model nodes. The
// file is big-endian as loaded; MotConvert turns it native in place, offsets into pointers.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum MotionTrackFlags : uint32_t {
  kMotTrackTranslation = 0x1,
  kMotTrackScale = 0x2,
  kMotTrackRotation = 0x1C,
  kMotTrackLinear = 0x2000000,
  kMotTrackWide = 0x4000000,  // 40-byte values, no in-between evaluation
};

enum { kMotKeyBytes = 8, kMotWideKeyBytes = 40 };

// One key value: four halves (the upper 16 bits of a float each): x, y, z, w.
struct MotionKey {
  uint16_t half[4];
};

struct MotionTrack {
  uint32_t flags;
  int16_t node;       // negative: not bound, values left as they are
  int16_t key_count;
  uint32_t reserved_8[2];
  float* times;       // ascending seconds
  uint8_t* values;    // key_count values of the track's stride
  uint32_t reserved_24[2];
};

struct MotionHeader {
  uint16_t reserved_0;
  int16_t track_count;
  MotionTrack* tracks;
  float blend_in;     // seconds
  float end_time;     // seconds
};

struct MotionFile {
  uint16_t reserved_0;
  uint16_t converted;
  int16_t first;      // number of table entry 0
  int16_t count;
  MotionHeader** table;  // null entries: no motion with that number
  uint32_t reserved_12;
};

static_assert(sizeof(MotionTrack) == 32);
static_assert(sizeof(MotionHeader) == 16);
static_assert(sizeof(MotionFile) == 16);

// The value stride of a track (8, or 40 for wide values).
inline uint32_t MotTrackStride(uint32_t flags) {
  return (flags & kMotTrackWide) != 0 ? kMotWideKeyBytes : kMotKeyBytes;
}

// Converts a loaded bank of `size` bytes in place: 0 when converted, 1 when it already was (a
// file fresh from disc marked converted reads so too), -1 when a table entry, header, track,
// key time or value lies outside the file or off its alignment (nothing changed then).
int32_t MotConvert(MotionFile* file, uint32_t size);

SDK_EXTERN_C_END
