// A player's attachment equipment inside its player entry: the set in use, the ten slots the
// effect code reads, the active-frame counter and the set's flag word; and the equipping.
#pragma once

#include <stdint.h>

#include "battle/attach/attach_loadouts.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Slot state bits.
enum {
  kAttachArmed = 0x2,
  kAttachActive = 0x4,
  kAttachStays = 0x8,
  kAttachSpent = 0x10,
  kAttachHeld = 0x40,
  kAttachSuspend = 0x80  // slot 0 only: the player's suspend mark
};

typedef struct AttachSlot {
  uint16_t material;   // +0: 0 empty
  int16_t timer;       // +2
  int16_t uses;        // +4: at most 250
  uint16_t pad_6;
  uint32_t state;      // +8
  uint8_t extra[12];   // +12
  uint32_t word_24;    // +24
} AttachSlot;

typedef struct AttachEquipment {
  uint16_t set_in_use;              // entry +24
  uint16_t pad_26;
  AttachSlot slots[kAttachSlots];   // entry +28
  int32_t active_frames;            // entry +308
  uint32_t set_flags;               // entry +312
} AttachEquipment;

// The equipment of player 0-3, none otherwise.
AttachEquipment* AttachPlayerEquipment(int32_t player);
// Material 0-448 into the slot, its timer and state from the material; 0 refused.
int32_t AttachSlotInit(AttachSlot* slot, int32_t material);
int32_t AttachSlotMaterial(const AttachEquipment* equipment, int32_t n);
// n -1 the first empty slot; `keep` re-initialises a filled slot with its own material.
int32_t AttachSetSlot(AttachEquipment* equipment, int32_t material, int32_t n, int32_t keep);
int32_t AttachEquipLoadout(AttachEquipment* equipment, int32_t set);
// Mode 0 players 0 and 2, mode 1 players 1 and 3, others all four; -10 keeps sets 474/475.
int32_t AttachEquipPlayers(int32_t mode);
uint32_t AttachMergeLoadoutFlags(uint32_t player_flags, int32_t set);
// Battle set-up: a material that cancels others (its roster conditions holding) empties the
// slots of every player holding a cancellable one; each player's flags take its set's bits.
int32_t AttachResolveCancels(void);
void AttachResetPlayerSlots(int32_t player);
// The players' scaling inputs (entry +416..+432), outside game mode 7.
void AttachFillScaleInputs(void);

SDK_EXTERN_C_END
