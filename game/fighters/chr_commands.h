// Special-move commands: the character's command list, each command's byte code bound into
// its match state, and the per-frame matcher that records a committed command's action.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// An entry of the list at +7204 (flags -1 ends it): the command's flags, its condition word
// (low 16 bits against +620) and its byte code's offset in the package's data block.
struct CommandEntry {
  uint32_t flags;
  uint32_t condition;
  uint32_t offset;
};
static_assert(sizeof(CommandEntry) == 12);

enum { kChrBindAllKeeping = -1, kChrBindAll = -2 };

enum : uint32_t {
  kCommandGround = 0x10, kCommandAir = 0x20, kCommandMirroredTurn = 0x40, kCommandDummyShortcut = 0x800,
  kCommandStateKinds = 0x3C00, kCommandKeepsState = 0x2000000
};
// +7196 bit 0x1: a buffered button-table entry may still match.
enum : uint32_t { kCommandBuffered = 0x1 };

// start >= 0: command `start` alone; -1 every command but those that keep their state, and
// the match result cleared; -2 every command and the result cleared. Nothing without a
// command list, for a script that ignores events, or for a command past the list.
void ChrBindCommands(FighterObject* fighter, int32_t start);
// Advances every command's match state by one frame.
void ChrMatchCommands(FighterObject* fighter);
// Whether the fighter's state lets a command's gate op pass.
int32_t ChrCommandGate(const FighterObject* fighter);
void ChrClearCommandParams(CommandParams* params);

SDK_EXTERN_C_END
