// Fighter input: the raw word read from the fighter's source (its pad, a peer's pad, pad 0 or
// the computer's pad), the input words built from it, the players' button tables and their
// presets, and the feedback requests passed to a human fighter's pad.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kButtonPresetWords = 10, kButtonPresets = 3, kButtonTablePlayers = 4 };

// Input word bits.
enum : uint32_t {
  kInputUp = 0x1, kInputDown = 0x2, kInputBack = 0x4, kInputForward = 0x8,
  kInputDirections = 0xF, kInputHorizontal = 0xC, kInputVertical = 0x3,
  kInputLogRecordKey = 0x4000, kInputLogPlayKeys = 0x78000, kInputLogKeys = 0x7C000,
  kInputHandedOver = 0x80000, kInputForceRight = 0x100000, kInputForceUp = 0x200000
};

// The presets, at their fixed address.
extern int32_t ChrButtonPresets[kButtonPresets][kButtonPresetWords];

// Chooses the fighter's source and writes its raw words (+7060, +7064): the host hooks it.
void ChrReadPadButtons(FighterObject* fighter);
// Builds the input block from the raw word and the pad record: the host hooks it.
void fighter_input_from_pad(FighterObject* fighter);
// The input word of a raw pad word through player `player`'s button table; the directions
// alone for a player outside 0-3.
uint32_t ChrMapPadButtons(int32_t player, uint32_t raw);
// The hold counter of the lowest bit of mask, minus n (-n for an empty mask or a null fighter).
int32_t ChrButtonHeldFrames(const FighterObject* fighter, uint32_t mask, int32_t n);
// The word with its two horizontal bits exchanged.
uint32_t ChrInputSwapSides(uint32_t word);
// The input word byte code and action programs name by its source: 1 held, 2 pressed, 3 the
// short latch, 4 the long latch; 0 for any other source.
static inline uint32_t ChrInputBySource(const FighterObject* fighter, uint32_t source) {
  switch (source) {
    case 1: return fighter->input.held;
    case 2: return fighter->input.pressed;
    case 3: return fighter->input.short_latch;
    case 4: return fighter->input.long_latch;
    default: return 0;
  }
}
void ChrClearInput(FighterObject* fighter);
void ChrClearInputTimers(FighterObject* fighter);
// Feedback requests to a human fighter's pad: both channels, or one.
void ChrPadFeedback(const FighterObject* fighter, int32_t a, int32_t b, int32_t c, int32_t d);
void ChrPadFeedbackB(const FighterObject* fighter, int32_t channel, int32_t a, int32_t b);

void PlayerOptSet(int32_t player, int32_t index, int32_t value);
// Copies preset n into the player's button table; a preset or player outside the tables stops
// the game.
void ChrLoadButtonPreset(int32_t player, int32_t preset);

SDK_EXTERN_C_END
