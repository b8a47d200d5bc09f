// The boost life curve: the fighter's life left as a fraction, its band, and the duration and
// power factors read off the curve over the life lost.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kChrLifeBands = 4, kChrLifeCurveRows = 2 };

// The game's table (pinned): the bands' life thresholds, then duration and power factors by
// row and band.
typedef struct ChrLifeCurveTable {
  float thresholds[kChrLifeBands];
  float duration[kChrLifeCurveRows][kChrLifeBands];
  float power[kChrLifeCurveRows][kChrLifeBands];
} ChrLifeCurveTable;

extern ChrLifeCurveTable ChrLifeCurve;

// Fills the table from the game's data (start-up).
void ChrLifeCurveInit(void);
// The life left over the maximum (the owner's; with the tag partner's when the player's entry
// has flag 0x20000000), not below 0; 0 for a maximum of 0 or null.
float ChrLifeFraction(const FighterObject* fighter);
// 0 above the second threshold, 1 above the third, 2 above the fourth, else 3; -1 for null.
int32_t ChrLifeBand(const FighterObject* fighter);
// Column 0 the threshold [band + row] (0 past the table), 1 the duration, 2 the power factor
// of [row][band]; 0 for band or row outside the table or another column.
float ChrLifeCurvePoint(const FighterObject* fighter, int32_t band, int32_t column, int32_t row);
// The column's value at the fighter's life lost, between the band's two rows; 1.0 without a band.
float ChrLifeCurveFactor(const FighterObject* fighter, int32_t column);

SDK_EXTERN_C_END
