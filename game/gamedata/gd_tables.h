// The character, stage and category tables of the resource paths and the menus. The code,
// class and pick tables lie at fixed guest addresses (the host reads the codes), filled at
// start-up from the built-in data.
#pragma once

#include <stdint.h>

#include "gamedata/gd_data.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Words 1-96 the host may read; 92-96 stay 0.
enum { kGdCharCodeWords = 97, kGdStages = 36, kGdCategories = 3 };

extern const char* CharCodeTable[kGdCharCodeWords];
extern uint8_t CharPickTable[kGdCharacters];

// Copies the built-in tables into their pins.
void GdTablesInit(void);

// The lookups: "---" for an id outside the table.
const char* GdCharCode(int32_t id);
// The second copy of the codes (the paths of the computer-player and voice data).
const char* GdCharCodeCopy(int32_t id);
const char* GdCharName(int32_t id);
const char* GdStageCode(int32_t id);
const char* GdCategoryCode(int32_t id);
// The class 0-3, and whether the character may be drawn at random; 0 outside 0-91.
int32_t GdCharClass(int32_t id);
int32_t GdCharPickable(int32_t id);
// The costume held to the character's 0 .. class - 1; 0 for a character of class 0.
int32_t GdClampCostume(int32_t id, int32_t costume);

SDK_EXTERN_C_END
