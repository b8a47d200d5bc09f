// The save data's build values, written from game/data/save_constants.csv: the savedata
// key the utility files the game's saves under, the two bytes mixed into every image's key
// and the save's description.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kSaveKeyBytes = 16, kSaveScrambleBytes = 2, kSaveDetailChars = 203 };

extern const uint8_t kSaveKey[kSaveKeyBytes];
extern const uint8_t kSaveScramble[kSaveScrambleBytes];
extern const char kSaveDetailText[kSaveDetailChars + 1];

SDK_EXTERN_C_END
