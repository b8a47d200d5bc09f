// Reading keys of either form: 16-bit keys hold a whole-number (.bam) or half (.tuv, .mil) time
// with halves (.bam) or 8.8 fixed-point values (.tuv, .mil); float keys hold floats.
#include "render3d/keyframe/keyframe_keys.h"

#include "render3d/keyframe/keyframe_files.h"
#include "render3d/motion/float_halves.h"
#include "sdk/fatal.h"

namespace {

// The load check keeps key arrays 4-aligned, so each field lies at a multiple of its size.
template <typename T>
T read(const uint8_t* p) {
  T value;
  __builtin_memcpy(&value, __builtin_assume_aligned(p, sizeof value), sizeof value);
  return value;
}

float absolute(float v) { return v < 0.0f ? -v : v; }

}  // namespace

uint32_t keyframe_key_bytes(bool components, bool short_keys) {
  if (components) return short_keys ? 4 : 8;
  return short_keys ? 8 : 16;
}

float keyframe_key_time(const KeyArray& array, int32_t key) {
  const uint8_t* p = array.keys + keyframe_key_bytes(array.components, array.short_keys) * key;
  if (!array.short_keys) return read<float>(p);
  if (array.components) return FloatFromUpperHalf(read<uint16_t>(p));
  return static_cast<float>(read<int16_t>(p));
}

float keyframe_key_value(const KeyArray& array, int32_t key, int32_t component) {
  const uint8_t* p = array.keys + keyframe_key_bytes(array.components, array.short_keys) * key;
  if (!array.short_keys) return read<float>(p + 4 + 4 * component);
  if (array.components) return static_cast<float>(read<uint16_t>(p + 2)) / 256.0f;
  return FloatFromUpperHalf(read<uint16_t>(p + 2 + 2 * component));
}

float keyframe_between(const KeyArray& array, int32_t lo, int32_t hi, int32_t component, float time) {
  if (lo == hi || hi == -1) return keyframe_key_value(array, lo, component);
  if (lo == -1) return keyframe_key_value(array, hi, component);
  const float a = keyframe_key_value(array, lo, component);
  const float b = keyframe_key_value(array, hi, component);
  if (a == b) return a;
  const float t_lo = keyframe_key_time(array, lo);
  const float span = absolute(keyframe_key_time(array, hi) - t_lo);
  // Two keys at one time: the lower key's value rather than a division by zero.
  if (span == 0.0f) return a;
  return a - absolute(time - t_lo) / span * (a - b);
}

void keyframe_require_loaded(const void* file) {
  if ((static_cast<const KeyframeFileHead*>(file)->flags & kKeyframeUnloaded) != 0) {
    sdk_fatal_message("keyframe file not loaded (flag 0x1 set)");
  }
}
