// The attachment tables at their fixed addresses: the effect values by channel and level, and
// the material records; both are copied in from tables of a loaded package.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kAttachChannels = 19, kAttachLevels = 12, kAttachMaterials = 449, kAttachMaterialMax = 448 };

// A material (76 bytes): effect levels by channel, flags, conditions and its slot timer.
typedef struct AttachMaterial {
  int8_t levels[kAttachChannels];  // +0: level of channel 0-18 (1..6, -1..-6; 0 none)
  uint8_t byte_19;                 // +19
  uint32_t effect_flags;           // +20
  uint16_t conditions[16];         // +24: roster, stage, life and counter ranges
  uint32_t condition_flags;        // +56
  int16_t first_delay;             // +60
  int16_t active_frames;           // +62: -1 stays active
  int16_t rearm_delay;             // +64
  uint8_t chance;                  // +66: percent
  uint8_t use_limit;               // +67: 255 unlimited, 254 never re-arms
  int8_t rank_points;              // +68
  uint8_t byte_69;                 // +69
  uint16_t pad_70;                 // +70: not copied
  uint32_t target_flags;           // +72: 1 owner, 4 partner, 0x0A opponents, 0x20 held, scaling terms
} AttachMaterial;

extern int16_t AttachValueTable[kAttachChannels][kAttachLevels];
extern AttachMaterial AttachMaterials[kAttachMaterials];

// Copy the package's tables; a source shorter than the whole table is refused (0).
int32_t AttachLoadValueTable(const void* source, uint32_t size);
int32_t AttachLoadMaterials(const void* source, uint32_t size);
// The material record of id 0-448, none otherwise.
const AttachMaterial* AttachGetMaterial(int32_t id);
// Level 1..6 gives index 5..0, -1..-6 index 6..11, any other level -1.
int32_t AttachLevelIndex(int32_t level);
// The table's entry; 0 for a channel outside 0-18 or an index outside 0-11.
int32_t AttachLevelValue(int32_t channel, int32_t index);

SDK_EXTERN_C_END
