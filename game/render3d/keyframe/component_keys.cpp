// The .tuv / .mil key search (linear) and the accessors of the effect scripts.
#include "render3d/keyframe/keyframe_files.h"
#include "render3d/keyframe/keyframe_keys.h"
#include "sdk/fatal.h"

namespace {

// Follows the offsets from head to group to item and wraps the component's key array in place.
// Every accessor below comes through here, so a bad group, item or component stops with a message
// before its offset is used.
KeyArray component_keys(const void* file, int32_t group, int32_t item, int32_t component) {
  keyframe_require_loaded(file);
  const auto* head = static_cast<const KeyframeFileHead*>(file);
  const auto* base = static_cast<const uint8_t*>(file);
  // The sign is tested apart from the count because a negative group cast to unsigned becomes a
  // huge number, which a large enough count would let through.
  if (group < 0 || static_cast<uint32_t>(group) >= head->count) {
    sdk_fatal_message("keyframe group %d outside %u groups", static_cast<int>(group),
                      static_cast<unsigned>(head->count));
  }
  const auto* g = reinterpret_cast<const ComponentGroup*>(base + head->offset) + group;
  if (item < 0 || static_cast<uint32_t>(item) >= g->item_count || component < 0 || component > 3) {
    sdk_fatal_message("keyframe item %d component %d outside %u items", static_cast<int>(item),
                      static_cast<int>(component), static_cast<unsigned>(g->item_count));
  }
  const auto* it = reinterpret_cast<const ComponentItem*>(base + g->items) + item;
  return {base + it->keys[component], it->key_count[component],
          (head->flags & kKeyframeShortKeys) != 0, true};
}

// Hands back the reference it was given. The callers pass a temporary, which lives to the end of
// their return expression, so the result must not be kept beyond that.
const KeyArray& require_key(const KeyArray& keys, int32_t key) {
  if (key < 0 || key >= keys.count) {
    sdk_fatal_message("keyframe key %d outside %d keys", static_cast<int>(key), static_cast<int>(keys.count));
  }
  return keys;
}

// Sets lo and hi to the keys around `time`, both to the same key on an exact hit or past the end.
// With keys at 0, 10 and 20, time 10 gives 1 and 1, 15 gives 1 and 2, 25 gives 2 and 2. Without
// keys, lo and hi stay unwritten.
bool find(const KeyArray& keys, int32_t* lo, int32_t* hi, float time) {
  if (keys.count <= 0) return false;
  const int32_t last = keys.count - 1;
  if (time >= keyframe_key_time(keys, last)) {
    *lo = *hi = last;
    return true;
  }
  // The last key is known to be later than `time`, so the scan leaves it out, and running off the
  // loop means the last pair. A single later key skips the loop and gives lo -1, hi 0.
  for (int32_t k = 0; k < last; ++k) {
    const float t = keyframe_key_time(keys, k);
    if (t == time) {
      *lo = *hi = k;
      return true;
    }
    // Before the first key k is 0 and lo becomes -1, which keyframe_between takes as "use hi
    // alone".
    if (t > time) {
      *lo = k - 1;
      *hi = k;
      return true;
    }
  }
  *lo = last - 1;
  *hi = last;
  return true;
}

}  // namespace

extern "C" {

int32_t MilFindKeys(const void* file, int32_t group, int32_t item, int32_t component, int32_t* lo,
                    int32_t* hi, float time) {
  return find(component_keys(file, group, item, component), lo, hi, time) ? 1 : 0;
}

int32_t MilKeyCount(const void* file, int32_t group, int32_t item, int32_t component) {
  return component_keys(file, group, item, component).count;
}

float MilKeyTime(const void* file, int32_t group, int32_t item, int32_t component, int32_t key) {
  return keyframe_key_time(require_key(component_keys(file, group, item, component), key), key);
}

float MilKeyValue(const void* file, int32_t group, int32_t item, int32_t component, int32_t key) {
  return keyframe_key_value(require_key(component_keys(file, group, item, component), key), key, 0);
}

int32_t TuvValue(float* out, const void* file, int32_t group, int32_t item, int32_t component,
                 float time) {
  const KeyArray keys = component_keys(file, group, item, component);
  int32_t lo = 0;
  int32_t hi = 0;
  // Without keys `out` is left as it was, so the caller must look at the result before using it.
  if (!find(keys, &lo, &hi, time)) return 0;
  const float value = keyframe_between(keys, lo, hi, 0, time);
  *out = component == 1 ? -value : value;
  return 1;
}

// Each component the material animates (flags 0x80, 0x100, 0x200, 0x400 keep components 0-3)
// as int(255 x value) into its byte: component 0 bits 24-31, then bits 0-7, 8-15, 16-23.
void MilApplyColour(uint32_t* colour, uint32_t material_flags, const void* file, int32_t group, int32_t item,
                    float time) {
  constexpr int32_t kShift[4] = {24, 0, 8, 16};
  for (int32_t c = 0; c < 4; ++c) {
    if ((material_flags & (0x80u << c)) != 0) continue;
    const KeyArray keys = component_keys(file, group, item, c);
    int32_t lo = 0;
    int32_t hi = 0;
    // A component without keys keeps the byte already in the colour.
    if (!find(keys, &lo, &hi, time)) continue;
    // The cast drops the fraction, so 0.5 gives 127 from 127.5. The mask keeps a larger number
    // from spilling into the neighbouring components.
    const auto byte = static_cast<uint32_t>(static_cast<int32_t>(255.0f * keyframe_between(keys, lo, hi, 0, time)));
    *colour = (*colour & ~(0xFFu << kShift[c])) | (byte & 0xFF) << kShift[c];
  }
}

}  // extern "C"
