#pragma once
#include "kelprun/types.h"
#include "talvok_guest_addresses.h"

// The game's words and routines the replay module reads, writes and hooks.
namespace talvok::replay_words {

using kelprun::u32;

inline constexpr u32 kFighterInput = TALVOK_GUEST_PAD_ROUTINE;  // fighter_input_from_pad, a0 = fighter
inline constexpr u32 kReadPadButtons = TALVOK_GUEST_CHR_READ_PAD_BUTTONS;
inline constexpr u32 kPadUpdate = TALVOK_GUEST_PAD_UPDATE;
inline constexpr u32 kSeqFetch2 = TALVOK_GUEST_SEQ_FETCH2;  // script target in t0
inline constexpr u32 kSeqFetch1 = TALVOK_GUEST_SEQ_FETCH1;  // script target in a3

inline constexpr u32 kObjectSlots = TALVOK_GUEST_OBJECT_SLOT_TABLE;  // in-use word, fighter pointer
inline constexpr u32 kPlayerEntries = TALVOK_GUEST_PLAYER_ENTRIES;
inline constexpr u32 kPlayerEntryBytes = 440;
inline constexpr u32 kCharacterNames = TALVOK_GUEST_CHAR_CODE_TABLE;  // pointer per index
inline constexpr u32 kStageWord = TALVOK_GUEST_STAGE_WORD;
inline constexpr u32 kModeWord = 0x08A41454;       // the battle state's game mode
inline constexpr u32 kRuleFlags = TALVOK_GUEST_MATCH_FLAGS;  // bit 3: the match is decided
inline constexpr u32 kDecidedBit = 0x8;
inline constexpr u32 kRandomSeed = 0x08BB5D88;
inline constexpr u32 kPadArea = TALVOK_GUEST_PAD_AREA;
inline constexpr u32 kPadRecordBytes = 104;
inline constexpr u32 kDamageSetting = 0x08BB90A8;
inline constexpr u32 kDamageFactor = 0x08BB9120;
inline constexpr u32 kMarkerWord = 0x08A409F8;  // where the RPLY marker launches a battle
inline constexpr u32 kMenuWordCleared = 0x08BB7170;
inline constexpr u32 kMenuWordSet = 0x08BB7150;
inline constexpr u32 kReplayMarker = 0x52504C59;  // "RPLY" as a little-endian word

// Fighter object fields.
inline constexpr u32 kButtons = 7064;
inline constexpr u32 kExtra = 7068;
inline constexpr u32 kInPlay = 544;
inline constexpr u32 kPositionX = 1280;

// Guest RAM pointers, which set-up memory lines never overwrite.
inline constexpr bool is_ram_pointer(u32 word) { return word >= 0x08800000 && word <= 0x09FFFFFF; }

}  // namespace talvok::replay_words
