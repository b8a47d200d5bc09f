// The input log at its fixed address: recording, playback and the hand-over of raw words.
#include "fighters/input_log.h"

#include "battle/battle_state.h"
#include "core/base/pin.h"
#include "fighters/chr_slots.h"
#include "fighters/fighter_input.h"
#include "sdk/string.h"

// Keeps one shared log through which a fighter's input words are recorded and later fed back into
// a raw pad word. ChrInputLogKeys changes the mode from the pressed keys, ChrInputLogRecord
// appends a word per call, and ChrInputLogPlay either replaces the fighter's raw word or exchanges
// it with its partner's. The `watched` address says whose words are recorded or replaced.
GAME_PIN(CHR_INPUT_LOG) ChrInputLog GameInputLog;

namespace {

constexpr uint32_t kRemovedOrOff = 0x80080, kSetupPartner = 0x60, kMirrored = 0x200000;  // +528
constexpr uint32_t kDummyHolds = 0x2000000 | 0x8000000;                                  // +556
constexpr uint32_t kMirrorByView = 0x80;                                                 // +564
constexpr uint32_t kFacingSwap = 0x10000, kAirborne = 0x4;                               // +540
constexpr int32_t kTrainingDummy = 17, kPickPartner = 2;

// `status` begins at offset 532, so 540 is word 2 and 564 word 8; a smaller offset would wrap
// round.
uint32_t word_at(const FighterObject* f, uint32_t offset) { return f->status[(offset - 532) / 4]; }
FighterObject* object(uint32_t address) { return reinterpret_cast<FighterObject*>(address); }
bool logging_mode() { return GameBattle.game_mode == 0 || GameBattle.game_mode == 8; }

FighterObject* partner_of(const FighterObject* f) {
  if (f->input_source != kPickPartner) return object(f->target);
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    // The search ends at the first free slot, so a partner behind a gap isn't found.
    if (ChrSlotTable()[slot].in_use == 0) return nullptr;
    FighterObject* other = ChrGetBySlot(slot);
    if ((other->state_flags & kSetupPartner) != 0) return other;
  }
  return nullptr;
}

void start_playback(FighterObject* f, uint32_t key) {
  ChrInputLog& log = GameInputLog;
  // A play key pressed while recording or playing only stops it, and an empty log can't start, so
  // play() can count on at least one word.
  if (log.mode != kInputLogOff || log.count == 0) {
    log.mode = kInputLogOff;
    return;
  }
  const bool on_opponent = key == 0x10000 || key == 0x40000;
  if (on_opponent && f->target == 0) return;
  log.watched = on_opponent ? f->target : reinterpret_cast<uint32_t>(f);
  log.mode = key == 0x8000 || key == 0x10000 ? kInputLogPlayOnce : kInputLogPlayLoop;
  log.position = 0;
}

void play(FighterObject* f) {
  ChrInputLog& log = GameInputLog;
  if (f->controller == kTrainingDummy) f->status[(556 - 532) / 4] &= ~kDummyHolds;
  // The live log keys stay in the word, so the pad can still stop the playback that replaces the
  // rest of it.
  const uint32_t keys = f->input.pad_raw & kInputLogKeys;
  f->input.pad_raw = (log.words[log.position] & ~kInputLogKeys) | keys;
  if (++log.position < log.count) return;
  if (log.mode == kInputLogPlayLoop) {
    log.position = 0;
  } else {
    log.mode = kInputLogOff;
  }
}

// Tells whether left and right must be exchanged along with the words. Normally that is when just
// one of the two is mirrored; the facing swap turns this round, and a partner in the air then
// forces it.
bool swap_exchanged(const FighterObject* f, const FighterObject* p) {
  const bool same_mirror = ((f->state_flags ^ p->state_flags) & kMirrored) == 0;
  if ((word_at(f, 564) & kMirrorByView) != 0) return (word_at(f, 540) & kFacingSwap) == 0 && !same_mirror;
  if ((word_at(f, 540) & kFacingSwap) != 0) return same_mirror || (word_at(p, 540) & kAirborne) != 0;
  return !same_mirror;
}

void hand_over(FighterObject* f, FighterObject* p) {
  uint32_t& mine = f->input.pad_raw;
  uint32_t& theirs = p->input.pad_raw;
  if ((theirs & kInputForceRight) != 0) mine = (mine & ~kInputDirections) | kInputForward;
  // Applied second, so with both force bits set only up remains.
  if ((theirs & kInputForceUp) != 0) mine = (mine & ~kInputDirections) | kInputUp;
  const bool asked = f->input_source != 0 || ((mine & kInputHandedOver) != 0 && (mine & kInputLogKeys) == 0);
  if (!asked || (p->controller != 0 && p->controller != 2)) return;
  // Kept because `mine` is overwritten before the partner receives it. The mark goes with the word
  // now in `f` and is taken off the other.
  const uint32_t held = mine;
  mine = theirs | kInputHandedOver;
  theirs = held & ~kInputHandedOver;
  if (!swap_exchanged(f, p)) return;
  mine = ChrInputSwapSides(mine);
  theirs = ChrInputSwapSides(theirs);
}

}  // namespace

extern "C" {

void ChrInputLogClear(int32_t all) {
  if (all != 0) {
    memset(&GameInputLog, 0, sizeof GameInputLog);
  } else {
    // Words and count stay, so the recording can still be played.
    GameInputLog.mode = kInputLogOff;
  }
}

void ChrInputLogKeys(FighterObject* f) {
  ChrInputLog& log = GameInputLog;
  const uint32_t pressed = f->input.pressed;
  if ((pressed & kInputLogRecordKey) != 0) {
    if (log.mode != kInputLogOff) {
      log.mode = kInputLogOff;
    } else {
      log.mode = kInputLogRecording;
      log.count = 0;
      log.watched = reinterpret_cast<uint32_t>(f);
    }
  }
  const uint32_t play_keys = pressed & kInputLogPlayKeys;
  // Keeps the lowest key alone: 0x18000 becomes 0x8000, played once on the fighter itself.
  if (play_keys != 0) start_playback(f, play_keys & -play_keys);
}

void ChrInputLogRecord(void) {
  ChrInputLog& log = GameInputLog;
  if (!logging_mode() || log.mode != kInputLogRecording || log.watched == 0) return;
  const FighterObject* f = object(log.watched);
  // hand_over puts this mark on a fighter that got its partner's word, so the word it gave away is
  // looked for at the target.
  if ((f->input.held & kInputHandedOver) != 0 && f->target != 0) f = object(f->target);
  if (log.count < kInputLogWords) log.words[log.count++] = f->input.held & ~kInputLogKeys;
  // The 450th word is stored and the recording then stops by itself.
  if (log.count >= kInputLogWords) log.mode = kInputLogOff;
}

void ChrInputLogPlay(FighterObject* f) {
  if (!logging_mode() || f == nullptr) return;
  FighterObject* p = partner_of(f);
  // Hit stop holds the playback too, as the position only moves in play(). A missing partner also
  // blocks it, which lets hand_over use `p` unchecked.
  if ((f->state_flags & kRemovedOrOff) != 0 || f->hit_stop != 0 || p == nullptr) return;
  const ChrInputLog& log = GameInputLog;
  const bool playing = log.mode == kInputLogPlayOnce || log.mode == kInputLogPlayLoop;
  if (playing && log.watched == reinterpret_cast<uint32_t>(f)) {
    play(f);
  } else {
    hand_over(f, p);
  }
}

}  // extern "C"
