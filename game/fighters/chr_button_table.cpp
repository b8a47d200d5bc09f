// The button table: plain presses mapped to actions, the last matching entry winning, and the
// default table of the characters that jump by it.
#include "battle/btl_vitals.h"
#include "battle/char_info.h"
#include "core/base/pin.h"
#include "fighters/chr_commands.h"
#include "fighters/chr_conditions.h"
#include "fighters/package_block.h"
#include "fighters/chr_partner_switch.h"
#include "fighters/chr_status.h"

namespace {

constexpr int16_t kTableEnd = -1, kBufferedSource = 7;
constexpr int32_t kNoMatch = -1;

// Sources 6 and 7 read the same latch; they differ in that 7 marks the entry as buffered for
// counts and match_table. An unknown source gives 0, which matches rejects.
uint32_t source_word(const FighterObject* f, int32_t source) {
  const FighterInput& in = f->input;
  switch (source) {
    case 0: return in.held_previous;
    case 1: return in.held;
    case 2: return in.pressed;
    case 3: return in.changed;
    case 4: return in.released;
    case 5: return in.repeat;
    case 6: case kBufferedSource: return in.short_latch;
    default: return 0;
  }
}

// Whether the entry's source counts in this mode and frame.
bool counts(const FighterObject* f, const ButtonTableEntry& e, int32_t mode) {
  const bool buffered = e.source == kBufferedSource;
  const int32_t frames = f->motion_frame / 256;
  // Frames are motion_frame / 256, so a buffered entry still counts here at 511 (frame 1) and no
  // longer at 512 (frame 2).
  if (mode == 0 && (f->status[kFighterStatus532] & 0x20) != 0) return buffered && frames < 2;
  if (mode == 1) {
    return buffered && (f->status[kFighterStatus540] & 0x40000) == 0 &&
           (f->status[kFighterStatus532] & 0x1000000) == 0 && (f->command_flags & kCommandBuffered) != 0;
  }
  return true;
}

bool matches(const FighterObject* f, const ButtonTableEntry& e) {
  const uint32_t word = ChrFilterInput(f, source_word(f, e.source)), s532 = f->status[kFighterStatus532];
  // All of the entry's buttons must be in the word and extra ones do no harm, while a single
  // shared bit is enough for the directions below.
  if (word == 0 || (word & e.buttons) != e.buttons) return false;
  if (e.directions != 0 && (ChrFilterInput(f, f->input.held) & e.directions) == 0) return false;
  if (e.state_any != 0 && (s532 & e.state_any) == 0) return false;
  return e.state_none == 0 || (s532 & e.state_none) == 0;
}

// The entries from `table` while they lie inside [begin, end).
int32_t match_table(FighterObject* f, uint32_t table, uint32_t begin, uint64_t end, int32_t fallback, int32_t mode) {
  if (table == 0 || (f->status[kFighterStatus552] & 0x40000) != 0 || ChrStatusFlagsB(f, 0x400) != 0 ||
      (f->status[kFighterStatus556] & 0x2000000) != 0) {
    return fallback;
  }
  if (f->motion_frame / 256 > 1) f->command_flags &= ~kCommandBuffered;
  int32_t answer = fallback;
  bool matched = false, buffered = false;
  // The end is summed in 64 bits, so an entry near the top of the address space cannot wrap round
  // to a small address and pass the check.
  for (uint32_t at = table; at >= begin && uint64_t{at} + sizeof(ButtonTableEntry) <= end; at += sizeof(ButtonTableEntry)) {
    const auto& e = *reinterpret_cast<const ButtonTableEntry*>(at);
    if (e.source == kTableEnd) break;
    if (ChrTestCondBits(f, static_cast<uint16_t>(e.condition_mask)) != 0 || !counts(f, e, mode) || !matches(f, e)) continue;
    // The walk goes on after a match, so a later matching entry replaces both the action and the
    // buffered mark.
    answer = e.action;
    matched = true;
    buffered = e.source == kBufferedSource;
  }
  // A buffered winner spends kCommandBuffered, another winner sets it for a later buffered entry,
  // and no match leaves it as it is.
  if (matched) f->command_flags = buffered ? f->command_flags & ~kCommandBuffered : f->command_flags | kCommandBuffered;
  return answer;
}

}  // namespace

extern "C" {

GAME_PIN(DEFAULT_BUTTON_TABLE) ButtonTableEntry ChrDefaultButtonTable[kDefaultButtonEntries];

void ChrDefaultButtonTableInit(void) {
  ChrDefaultButtonTable[0] = {6, 1, 0, 0x20, 0, 0, 9};
  ChrDefaultButtonTable[1] = {kTableEnd, 0, 0, 0, 0, 0, 0};
}

int32_t ChrMatchButtonTable(FighterObject* f, int32_t fallback, int32_t mode) {
  if (f == nullptr) return fallback;
  const PackageBlock block = ChrPackageBlock(f);
  return match_table(f, f->button_table, block.base, block.end, fallback, mode);
}

int32_t ChrSelectButtonMove(FighterObject* f, int32_t fallback, int32_t mode) {
  const int32_t answer = ChrMatchButtonTable(f, fallback, mode);
  // The default table is tried just for an answer of -1. The null test has to stay first, since
  // the later tests read the fighter.
  if (f == nullptr || answer != kNoMatch || ChrPartnerSwitchOn(f) != 0 || ProgCharHasFlag(f->character, 1) == 0) return answer;
  const auto table = reinterpret_cast<uint32_t>(ChrDefaultButtonTable);
  // This table is not in the package block, so its own address and size serve as the bounds.
  return match_table(f, table, table, uint64_t{table} + sizeof ChrDefaultButtonTable, fallback, mode);
}

}  // extern "C"
