// The 400 numbered texture slots: dictionary textures named "000" to "399", and the blank
// 8-bit indexed textures the 2D text code draws into.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct ImgTexture;

enum : uint32_t { kTexSlots = 400, kTexSlotNameBytes = 4, kTexBlankVramFlags = 0x44000000 };

struct TexSlotNamePair {
  const char* name;
  ImgTexture* texture;
};

struct TexSlotTable {
  uint32_t init_word;  // the table is set up only while this is not 1
  uint32_t capacity;
  uint32_t blank_count;
  uint32_t used[kTexSlots];  // 1: taken by a dictionary texture or a blank
  TexSlotNamePair pairs[kTexSlots];
  ImgTexture* blank[kTexSlots];
  void* blank_block[kTexSlots];
  char names[kTexSlots][kTexSlotNameBytes];  // "%03d"
};
static_assert(sizeof(TexSlotTable) == 9612);

extern TexSlotTable GameTexSlots;

// Set-up with `count` slots (more than 400 stops the game).
void TexSlotInit(uint32_t count);
// The first free slot of all 400, marked used; -1 when none.
int TexSlotAlloc(void);
// -1 and numbers outside the table are ignored.
void TexSlotRelease(int slot);
// A blank width x height texture of 8-bit indices in the lowest free slot at or above the blank
// count (in video memory for flags with any of 0x44000000); its number, or -1.
int TexCreateBlank(uint32_t width, uint32_t height, uint32_t flags);
// With no name blank[index]; else blank[i] of the first slot below the capacity whose pair
// has that name. Null when none.
ImgTexture* TexSlotTexture(const char* name, int index);
TexSlotNamePair* TexSlotPair(const char* name, int index);

SDK_EXTERN_C_END
