// The character layer of the model-part presets (game/data/part_presets.csv): per character and
// layer its remap and finish kinds, and the part rows its steps show and hide.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum ChrPartLayer : uint8_t { kPartLayerA = 0, kPartLayerB = 1 };
enum ChrPartStep : uint8_t { kPartRemap = 0, kPartFinish = 1, kPartSub = 2, kPartOnly = 3, kPartAfter = 4 };
enum ChrPartKind : uint8_t {
  kPartKindNone = 0, kPartCommon, kPartOne, kPartKeep2, kPartKeep3, kPartSame, kPartSwap01, kPartReady1,
  kPartBits600, kPartChar67, kPartZero, kPartReadyCommon, kPartWide70, kPartHide4, kPartRows
};

// A rule: the kind of a character's remap, finish or after step (character -1 ends the table).
struct ChrPartRule {
  int16_t character;
  uint8_t layer, step, kind, pad;
};
static_assert(sizeof(ChrPartRule) == 6);

// A part row: in mode `mode` (-1 any) and costume `costume` (-1 any), the codes of the `show`
// bits shown and of the `hide` bits hidden among the parts of the class (character -1 ends).
struct ChrPartRow {
  int16_t character;
  uint8_t layer, step;
  int8_t mode, costume;
  uint16_t part_class, show, hide;
  uint16_t pad;
};
static_assert(sizeof(ChrPartRow) == 14);

extern const ChrPartRule kGdPartRules[];
extern const ChrPartRow kGdPartRows[];

SDK_EXTERN_C_END
