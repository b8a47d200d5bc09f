// The attachment set table: the loadout records built from the package's source records,
// and the flag word a battle's player entries take from their set.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kAttachLoadouts = 464, kAttachLoadoutIds = 479, kAttachSlots = 10 };

// A source record of the package (28 bytes, a file format).
typedef struct AttachLoadoutSource {
  uint16_t materials[kAttachSlots];
  uint16_t value;
  uint8_t kind;
  uint8_t pad;
  uint32_t flags;
} AttachLoadoutSource;

// A built set record (68 bytes).
typedef struct AttachLoadout {
  uint16_t materials[kAttachSlots];
  uint16_t value;
  uint8_t kind;
  uint8_t pad;
  uint8_t zero_24[40];
  uint32_t flags;
} AttachLoadout;

extern AttachLoadout AttachLoadouts[kAttachLoadouts];

// Builds the 464 set records from as many source records; a source of fewer than `size`
// bytes needs is refused (0).
int32_t AttachBuildLoadouts(const AttachLoadoutSource* source, uint32_t size);
// Field 0 material of slot n, 1 name code n, 2 kind, 3 flag word, 4 materials in slots n-9,
// 5 -1. Sets 464-478 answer as an empty record, ids outside 0-478 answer 0.
int32_t AttachGetLoadoutField(int32_t id, int32_t field, int32_t n);
int32_t AttachGetLoadoutMaterial(int32_t id, int32_t n);
int32_t AttachGetLoadoutNameChar(int32_t id, int32_t n);
int32_t AttachGetLoadoutKind(int32_t id);
// The flag word of set `id`: 0 for the sets without a record (464-478) and outside 0-478.
uint32_t AttachGetLoadoutFlags(int32_t id);
int32_t AttachCountLoadoutMaterials(int32_t id, int32_t n);

SDK_EXTERN_C_END
