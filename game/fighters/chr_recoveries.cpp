// The chain's handlers that give a fighter its control back: standing up, recovering in the
// air and landing, with the preset recovery choices of computer-controlled fighters.
#include "battle/battle_state.h"
#include "core/base/game_rand.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "fighters/chr_movement.h"
#include "fighters/chr_reactions.h"
#include "fighters/chr_status.h"
#include "fighters/chr_words.h"
#include "fighters/fighter_input.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/mdl_pose.h"

namespace {

constexpr uint32_t kNoticeMessage = 0x4000, kRollOutNotice = 15;
constexpr int32_t kAirPreset = 1, kLandingPreset = 2, kRandomPreset = 4;
constexpr uint32_t kNoLandingRecovery = 0x800000;  // the battle record's flag word (+32)

bool any(uint32_t word, uint32_t bits) { return (word & bits) != 0; }
bool knocked_out(const FighterObject* f) { return (f->state_flags & kFighterKnockedOut) != 0; }
bool airborne(const FighterObject* f) { return any(ChrWordOf(f, 540), 0x4); }
bool round_stopped() { return any(GameBattle.round_flags, 0x400); }

// A preset recovery choice (4 draws one); 0 when the preset names none.
int32_t preset_choice(const FighterObject* f, int32_t preset) {
  const int32_t choice = f->team_presets[preset];
  return choice == kRandomPreset ? game_rand_range(0, 4) : choice;
}

bool landing_recovery_allowed(const FighterObject* f) {
  if (knocked_out(f) || round_stopped() || ChrStatusFlagsB(f, 0x4000) != 0) return false;
  // Word 8 of the battle record is its flag word at +32.
  if (f->battle_record != 0 && any(reinterpret_cast<const uint32_t*>(f->battle_record)[8], kNoLandingRecovery)) return false;
  if (!any(ChrWordOf(f, 532), 0x100000) || any(ChrWordOf(f, 552), 0x2000000) || any(ChrWordOf(f, 548), 0x200000)) return false;
  // A negative landing_action bars recovery; ChrSelectLanding gives -1 and -2 their own meaning.
  return f->recovery_lock < 1 && f->landing_action >= 0;
}

// -1 when no recovery is chosen.
int32_t landing_recovery(FighterObject* f) {
  const uint32_t press = f->input.long_latch;
  if (any(press, 0x10)) return 51;
  if (any(press, 0x20)) return 52;
  if (any(press, 0x40)) return 53;
  if (any(press, 0x80)) return 51;
  // The mark set below keeps a refused preset from being asked, or drawn, again. Presses still
  // count, as they were tested above.
  if (any(ChrWordOf(f, 556), 0x100000)) return -1;
  switch (preset_choice(f, kLandingPreset)) {
    case 3: return 53;
    case 2: return 52;
    case 1: return 51;
    default: ChrWord(f, 556) |= 0x100000; return -1;
  }
}

// The height is written to the model and the position read back from it, so the two agree. The
// order matters: syncing first would bring back the old height.
void put_on_ground(FighterObject* f) {
  if (f->model == 0) return;
  const SdkVec3 at = {f->position[0], f->floor_value, f->position[2]};
  MdlSetRootPos(reinterpret_cast<ModelInstance*>(f->model), &at);
  ChrSyncPositionFromModel(f);
}

}  // namespace

extern "C" {

// Bit 0x800 of +540 asks for the stand-up and is cleared here, so one request gives one action.
int32_t ChrSelectStandUp(FighterObject* f) {
  uint32_t& s540 = ChrWord(f, 540);
  uint32_t& s560 = ChrWord(f, 560);
  if (!any(s540, 0x800)) return -1;
  ChrKeepLandedMark(f);
  s560 &= ~(0x2u | 0x8u | 0x200000u);
  s540 = (s540 & ~(0x1u | 0x800u)) | 0x2u;
  ChrMarkDownedByHit(f);
  // A one-time request that overrides the choices below: action 37 now, with 38 buffered behind
  // it. The message is filled in before the broadcast that announces it.
  if (any(s540, 0x40000000)) {
    s540 &= ~0x40000000u;
    GameSysWork.task_message.code = kRollOutNotice;
    GameSysWork.task_message.value = static_cast<uint32_t>(f->player);
    TaskBroadcast(kNoticeMessage);
    f->buffered_move = 38;
    return 37;
  }
  const uint32_t s548 = ChrWordOf(f, 548);
  int32_t action;
  // Airborne wins over the hit bits. On the ground, 0x10 alone gives 33, 0x30 gives 34, and with
  // neither bit +532 decides between 32 and 34.
  if (airborne(f)) action = 39;
  else if (any(s548, 0x10) && !any(s548, 0x20)) action = 33;
  else if (any(s548, 0x20) || !any(ChrWordOf(f, 532), 0x1)) action = 34;
  else action = 32;
  f->committed_action = -1;
  return action;
}

int32_t ChrSelectAirRecovery(FighterObject* f) {
  if (!airborne(f)) return -1;
  if (f->model != 0) {
    MdlNodePos(reinterpret_cast<ModelInstance*>(f->model), 18);
    MdlNodePos(reinterpret_cast<ModelInstance*>(f->model), 21);
  }
  // Both 0x8 and 0x100000 must be set in +532; either one alone is refused.
  if (knocked_out(f) || round_stopped() || (ChrWordOf(f, 532) & 0x100008) != 0x100008) return -1;
  if (any(ChrWordOf(f, 552), 0x4000000) || ChrStatusFlagsB(f, 0x4000) != 0 || f->recovery_lock >= 1) return -1;
  const bool pressed = any(f->input.long_latch, 0xF0);
  // The preset is asked before the press, so preset 2 answers 49 even with a button down. One that
  // names no recovery sets 0x80000, and from then on just a press can recover.
  if (!any(ChrWordOf(f, 556), 0x80000)) {
    switch (preset_choice(f, kAirPreset)) {
      case 3: return 50;
      case 2: return 49;
      case 1: return 48;
      default: ChrWord(f, 556) |= 0x80000;
    }
  }
  if (!pressed) return -1;
  ChrWord(f, 540) &= ~0x10u;
  return 48;
}

// Bit 0x8 of +560 reports the landing and is cleared below, so a landing is handled once.
int32_t ChrSelectLanding(FighterObject* f) {
  uint32_t& s540 = ChrWord(f, 540);
  uint32_t& s560 = ChrWord(f, 560);
  if (!any(s560, 0x8) || (f->state_flags & 0x400000) != 0 || any(ChrWordOf(f, 544), 0x8)) return -1;
  put_on_ground(f);
  // This reads 0x200000 of +560, so it has to stay above the line that clears it.
  if (!any(s560, 0x200000) && !any(s540, 0x40 | 0x100) && f->landing_lock > 0) ChrWord(f, 556) |= 0x80;
  if (!any(ChrWordOf(f, 532), 0x100000)) ChrClearInputTimers(f);
  if (!any(s540, 0x200)) s560 |= 0x10;
  ChrWord(f, 552) &= ~0x80000000u;
  s560 &= ~(0x2u | 0x8u | 0x200000u);
  ChrMarkDownedByHit(f);
  // In a stopped round a fighter still standing in the match has been put on the floor and its
  // landing bits cleared, but it gets no action. A knocked-out one goes on.
  if (!knocked_out(f) && round_stopped()) return -1;
  s560 &= ~(0x20u | 0x40u);
  s540 = (s540 & ~(0x1u | 0x10u)) | 0x2u;
  if (landing_recovery_allowed(f)) {
    const int32_t action = landing_recovery(f);
    if (action != -1) return action;
  }
  // Without a recovery, -1 stands for the default landing 13 and -2 for no action; other values
  // are the action itself.
  if (f->landing_action == -1) return 13;
  return f->landing_action == -2 ? -1 : f->landing_action;
}

}  // extern "C"
