// One key array of a keyframe file, its keys' times and values by form, and the in-between
// value both file kinds share.
#pragma once

#include <stdint.h>

struct KeyArray {
  const uint8_t* keys;
  int32_t count;
  bool short_keys;
  bool components;   // .tuv / .mil keys (one value) rather than .bam keys (three)
};

// Key bytes of one kind and form.
uint32_t keyframe_key_bytes(bool components, bool short_keys);
float keyframe_key_time(const KeyArray& array, int32_t key);
float keyframe_key_value(const KeyArray& array, int32_t key, int32_t component);
// The value between keys lo and hi at `time`; one key alone when either is -1 or both agree.
float keyframe_between(const KeyArray& array, int32_t lo, int32_t hi, int32_t component, float time);
// The file's fatal stop when flag 0x1 is set.
void keyframe_require_loaded(const void* file);
