// The opcodes of the action programs and their lengths in words (the action list and the
// label have lengths of their own).
#pragma once

#include <stdint.h>

enum ActionOp : uint32_t {
  kOpFire = 0,
  kOpFireThrow = 1,
  kOpWindow = 2,
  kOpInputAll = 3,
  kOpInputAny = 4,
  kOpInputAnyHeld = 5,
  kOpActionList = 6,
  kOpActionIs = 7,
  kOpStanceIs = 8,
  kOpGaugeAtLeast = 9,
  kOpFlagTest = 10,
  kOpFiredIs = 11,
  kOpConditionsReset = 12,
  kOpAny540 = 13,
  kOpNone540 = 14,
  kOpGaugeWaivable = 15,
  kOpGaugeMinimum = 16,
  kOpStance = 17,
  kOpHeldKind = 18,
  kOpAbsentKind = 19,
  kOpLabel = 20,
  kOpEnd = 24,
};

// The fixed length of an opcode; 0 for the two of their own length and for an opcode
// without a meaning.
constexpr uint32_t ActionOpWords(uint32_t op) {
  constexpr uint8_t kWords[] = {2, 3, 4, 4, 4, 6, 0, 2, 2, 2, 4, 3, 1, 2, 2, 2, 2, 2, 3, 3, 0, 0, 0, 0, 1};
  return op < sizeof kWords ? kWords[op] : 0;
}
