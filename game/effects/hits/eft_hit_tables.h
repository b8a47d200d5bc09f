// The constant tables of the hit effects: what each plain hit kind writes and raises, and the
// events of each character's special hits.
#pragma once

#include <stdint.h>

namespace eft_hits {

// A word value that stands for the hit record's level.
constexpr int8_t kLevel = -128;

// What a row does beside its event.
enum HitExtra : uint8_t {
  kSignal = 0x1,        // the hit signal to task list 18
  kSwing = 0x2,         // the fighter's swing sheet, unless the caller's flag is set
  kOtherWord = 0x4,     // I4 = the other fighter's guard stun
  kSparkRule = 0x8,     // I5 = 1 when the other's hit-spark rule shows a node and the record's class is 2
  kSparkShown = 0x10,   // I5 = 1
  kLineWord = 0x20,     // I25 = 6
  kHitNode = 0x40       // the hit-node signal for the fighter at the position
};

// One plain hit kind: its event (-1 none), the integer words I0-I3 it writes (bit n for In),
// their values (kLevel for the record's level) and its extras.
struct HitKindRow {
  int16_t kind;
  int8_t event;
  uint8_t written;
  int8_t words[4];
  uint8_t extras;
};

// The row of `kind`, or null for a kind that raises nothing.
const HitKindRow* HitKindFind(int32_t kind);

// Special hits: a cell's events, sent one after the other (-1 none).
struct SpecialCell {
  int8_t first = -1, second = -1;
};
constexpr int kSpecialColumns = 9;
struct SpecialRow {
  int16_t character;
  SpecialCell cells[kSpecialColumns];
};

// The cell of `character`'s special hit `column`, or null when it does nothing.
const SpecialCell* SpecialHitFind(int32_t character, int32_t column);

}  // namespace eft_hits
