/*
 * Reads and writes the title menu's and select screens' words, and sorts script positions into
 * address ranges. Work on a record starts at screen_work_record, which goes from the current
 * screen word to a task and on to its record. The record accessors then add fixed offsets without
 * checking, so they need an address obtained that way. Words at fixed addresses are checked on
 * each access.
 */
#include "talvok/game_state/versus_screens.h"

#include <array>

#include "kelprun/guest_memory.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u32;

constexpr u32 kTaskType = 32;
constexpr u32 kTaskRecord = 28;
constexpr u32 kSelectionCode = 448;
constexpr u32 kCurrentSlot = 380;
constexpr u32 kRow = 384;
constexpr u32 kPickingSlot = 456;
constexpr u32 kRoyalePickingSlot = 804;
constexpr u32 kRoyaleRowStride = 372;

// The stage and team signatures differ only in their fourth and sixth words, so comparing just the
// first three would take one script for the other.
constexpr std::array<u32, 6> kStageSignature = {0x00720304, 20, 63, 0x00080020, 0x3401, 0x000E99A8};
constexpr std::array<u32, 6> kTeamSignature = {0x00720304, 20, 63, 0x00010010, 0x3401, 0x0004DDD0};
// The ends here are the last positions that still belong, hence the <= in the tests below.
constexpr u32 kStageScriptEnd = 0x0901560B;
constexpr u32 kStageRegionEnd = 0x09019C7F;
constexpr u32 kTeamScriptEnd = 0x08F7998F;

bool signature_at(const kelprun::GuestMemory& memory, u32 address, const std::array<u32, 6>& words) {
  if (!memory.in_range(address, 24)) return false;
  for (u32 i = 0; i < words.size(); ++i) {
    if (memory.load32(address + 4 * i) != words[i]) return false;
  }
  return true;
}

// Keeps the bits and changes only the reading: 0xFFFFFFFF becomes -1.
i32 signed_word(const kelprun::GuestMemory& memory, u32 address) {
  return static_cast<i32>(memory.load32(address));
}

}  // namespace

std::optional<u32> title_mailbox(const kelprun::GuestMemory& memory) {
  if (!memory.in_range(TALVOK_GUEST_TITLE_MAILBOX, 4)) return std::nullopt;
  return memory.load32(TALVOK_GUEST_TITLE_MAILBOX);
}

void write_title_mailbox(kelprun::GuestMemory& memory, u32 value) {
  if (memory.in_range(TALVOK_GUEST_TITLE_MAILBOX, 4)) memory.store32(TALVOK_GUEST_TITLE_MAILBOX, value);
}

bool screen_pointer_readable(const kelprun::GuestMemory& memory) {
  return memory.in_range(TALVOK_GUEST_CURRENT_SCREEN, 4);
}

std::optional<u32> screen_work_record(const kelprun::GuestMemory& memory, u32 type, u32 bytes) {
  if (!screen_pointer_readable(memory)) return std::nullopt;
  const u32 task = memory.load32(TALVOK_GUEST_CURRENT_SCREEN);
  // The 36 bytes cover both words used, the record's address at +28 and the type at +32. The type
  // is tested before that address is followed, so another screen's record is not returned.
  if (!memory.in_range(task, kTaskType + 4) || memory.load32(task + kTaskType) != type) return std::nullopt;
  const u32 record = memory.load32(task + kTaskRecord);
  // This size check is what the unchecked accessors rely on: 1408 bytes take in the select
  // record's +804, and 2048 take in the title record's +448.
  if (!memory.in_range(record, bytes)) return std::nullopt;
  return record;
}

u32 title_selection_code(const kelprun::GuestMemory& memory, u32 record) {
  return memory.load32(record + kSelectionCode);
}

void set_title_selection_code(kelprun::GuestMemory& memory, u32 record, u32 code) {
  memory.store32(record + kSelectionCode, code);
}

i32 select_picking_slot(const kelprun::GuestMemory& memory, u32 record) {
  return signed_word(memory, record + kPickingSlot);
}

i32 royale_picking_slot(const kelprun::GuestMemory& memory, u32 record) {
  return signed_word(memory, record + kRoyalePickingSlot);
}

i32 select_row(const kelprun::GuestMemory& memory, u32 record) { return signed_word(memory, record + kRow); }

// Both words change together, so select_row afterwards agrees with the current slot.
void set_select_slot(kelprun::GuestMemory& memory, u32 record, i32 slot) {
  memory.store32(record + kRow, static_cast<u32>(slot));
  memory.store32(record + kCurrentSlot, static_cast<u32>(slot));
}

bool stage_select_script_loaded(const kelprun::GuestMemory& memory) {
  return signature_at(memory, TALVOK_GUEST_STAGE_SELECT_SCRIPT, kStageSignature);
}

bool team_screen_script_loaded(const kelprun::GuestMemory& memory) {
  return signature_at(memory, TALVOK_GUEST_TEAM_SCREEN_SCRIPT, kTeamSignature);
}

bool in_stage_select_script(u32 position) {
  return position >= TALVOK_GUEST_STAGE_SELECT_SCRIPT && position <= kStageScriptEnd;
}

bool in_stage_script_region(u32 position) {
  return position >= TALVOK_GUEST_STAGE_SCRIPT_REGION && position <= kStageRegionEnd;
}

// The end is exclusive, so a position at the very start of the stage region belongs to that region
// and not to this range.
bool in_scripts_before_stage(u32 position) {
  return position >= TALVOK_GUEST_MENU_SCRIPTS_BEFORE_STAGE && position < TALVOK_GUEST_STAGE_SCRIPT_REGION;
}

bool in_team_screen_script(u32 position) {
  return position >= TALVOK_GUEST_TEAM_SCREEN_SCRIPT && position <= kTeamScriptEnd;
}

u32 battle_mode(const kelprun::GuestMemory& memory) {
  if (!memory.in_range(TALVOK_GUEST_BATTLE_MODE_WORD, 4)) return 0;
  return memory.load32(TALVOK_GUEST_BATTLE_MODE_WORD);
}

bool battle_royale(const kelprun::GuestMemory& memory) {
  // The sign bit decides: 0x80000000 is a battle royale, while 0 and positive values are not.
  return memory.in_range(TALVOK_GUEST_BATTLE_ROYALE_WORD, 4) && signed_word(memory, TALVOK_GUEST_BATTLE_ROYALE_WORD) < 0;
}

u32 tag_pair_bits(const kelprun::GuestMemory& memory) {
  if (!memory.in_range(TALVOK_GUEST_TAG_PAIR_BITS, 4)) return 0;
  return memory.load32(TALVOK_GUEST_TAG_PAIR_BITS);
}

std::optional<u32> royale_row_word(const kelprun::GuestMemory& memory, u32 row) {
  const u32 address = TALVOK_GUEST_ROYALE_COLOUR_ROWS + kRoyaleRowStride * row;
  // A large row may wrap the address above, but is refused before the read. Row 3, the last, lies
  // at 3 * 372 = +1116.
  if (row > 3 || !memory.in_range(address, 4)) return std::nullopt;
  const u32 word = memory.load32(address);
  // Row 3 drops the low half: 0x00120003 gives character 18. The other rows return the whole word.
  return row == 3 ? word >> 16 : word;
}

}  // namespace talvok
