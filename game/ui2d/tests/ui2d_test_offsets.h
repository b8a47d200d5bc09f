#pragma once
#include "ui2d_guest.h"

// Offsets and addresses that several 2D tests read: the queue's front list, the scratch
// records, a queued sprite's words, a layout part's fields and the battle records' sizes.
namespace ui2d_test {

constexpr u32 kFront = 2;
constexpr u32 kData = GuestCall::kInput + 0x20000;  // records the tests write for the entries
// Words of a queued sprite.
constexpr u32 kSpriteWords = 29, kOffset = 2, kPositions = 4, kUvs = 12, kScale = 20, kColours = 22, kMode = 27,
              kImage = 28;
// Layout part offsets.
constexpr u32 kPartFlags = 0, kImageWord = 4, kPosTargetX = 152, kPosX = 156, kPosY = 200;
// FighterObject and BattleState sizes and fields.
constexpr u32 kObjectBytes = 11712;
constexpr u32 kSlotRecords = 3168, kSlotBytes = 372;
constexpr u32 kGameMode = 12, kRoundFlags = 32;

}  // namespace ui2d_test
