// The set's volume array walked by kind (the stride is the kind's record size).
#pragma once

#include "shared/hit_volume_set.h"

namespace hitset {

inline uint32_t stride(const HitVolumeSet* set) {
  return set->volume_kind == 1 ? 28u : (set->volume_kind == 2 ? 44u : 36u);
}
inline void* volume(const HitVolumeSet* set, int32_t i) {
  return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(set->volumes)) + stride(set) * static_cast<uint32_t>(i);
}
inline float step(const HitVolumeSet* set) { return *reinterpret_cast<const float*>(static_cast<uintptr_t>(set->time_step)); }

}  // namespace hitset
