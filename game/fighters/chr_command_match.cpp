// The special-move matcher: every frame each bound command runs its byte code from its
// position until a step waits for input, the command fails (and is bound again) or ends.
#include "fighters/chr_commands.h"

#include "battle/battle_activity.h"
#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "fighters/chr_command_bind.h"
#include "fighters/chr_conditions.h"
#include "fighters/chr_for_each.h"
#include "fighters/fighter_input.h"
#include "fighters/chr_status.h"
#include "sdk/string.h"

namespace {

// One command's ops in one frame at most: byte code that loops ends the frame.
constexpr uint32_t kOpsPerFrame = 1024;
// A step's window with this value never runs out.
constexpr int32_t kUnlimited = -1;
constexpr int32_t kTurnedAction = 224;
constexpr int32_t kDummyController = 17;
constexpr uint32_t kMirroredStatus = 0x200;
constexpr uint32_t kRoundOver = 0x20004;

enum Op : uint32_t {
  kCommit = 0, kHeldStep = 1, kPressedStep = 2, kShortStep = 3, kLongStep = 4, kRotation = 5, kNeutralStep = 6,
  kGauge = 8, kStatusTest = 9, kNotAction = 10, kStance = 11, kStatusKind = 12, kRoundOpen = 13, kGate = 14,
  kExtra = 15, kMaskA = 16, kMaskC = 18, kGaugeMinimum = 19, kStanceValue = 20, kForbiddenKind = 22, kName = 23,
  kEnd = 27
};

// What an op leaves: go on, wait for the next frame (after moving past the op or not), fail
// (bound again), or fail and run again from the start.
enum class Next { kOn, kWait, kPastAndWait, kFail, kRestart };

// Length of an op in 32-bit words, the op itself included, so a commit takes 12 bytes. 0 marks an
// unknown op and makes run_command stop. A name counts 1 because after_name skips its text.
uint32_t op_words(uint32_t op) {
  switch (op) {
    case kCommit: case kMaskA: case kMaskA + 1: case kMaskC: case kStatusKind: return 3;
    case kHeldStep: case kPressedStep: case kShortStep: case kLongStep: case kNeutralStep: return 6;
    case kStatusTest: return 4;
    case kRoundOpen: case kGate: case kName: case kEnd: return 1;
    case kRotation: case kGauge: case kNotAction: case kStance: case kExtra: case kGaugeMinimum:
    case kStanceValue: case kStanceValue + 1: case kForbiddenKind: return 2;
    default: return 0;
  }
}

Next pass_if(bool passes) { return passes ? Next::kOn : Next::kFail; }

bool grounded(const FighterObject* f) {
  return (f->status[kFighterStatus532] & 0x8) == 0 && (f->status[kFighterStatus540] & 0x4) == 0;
}

// The commit's ground/air and state-kind conditions on the command's flags.
bool commit_allowed(const FighterObject* f, uint32_t flags) {
  // A command with neither ground nor air flag is not tested for either; with both, either place
  // will do.
  const bool ground = grounded(f);
  if ((flags & (kCommandGround | kCommandAir)) != 0 && !((flags & kCommandGround) != 0 && ground) &&
      !((flags & kCommandAir) != 0 && !ground)) {
    return false;
  }
  // The state kinds are alternatives: one named kind that holds is enough.
  if ((flags & kCommandStateKinds) == 0) return true;
  const uint32_t s = f->status[kFighterStatus532];
  return ((flags & 0x400) != 0 && (s & 0x4000) != 0) || ((flags & 0x800) != 0 && (s & 0x20000) != 0) ||
         ((flags & 0x1000) != 0 && (s & 0x100000) != 0 && (s & 0x600000) == 0) ||
         ((flags & 0x2000) != 0 && (s & 0x800000) != 0);
}

// The directions turned to the other side: 8 -> 1, 4 -> 2, 1 -> 8, 2 -> 4.
uint32_t turned(uint32_t word) {
  // Built up from the untouched input word, so that one swap cannot undo another: 0xA becomes 0x5.
  // Bits other than directions pass through.
  uint32_t out = word & ~kInputDirections;
  if ((word & 0x8) != 0) out |= 0x1;
  if ((word & 0x4) != 0) out |= 0x2;
  if ((word & 0x1) != 0) out |= 0x8;
  if ((word & 0x2) != 0) out |= 0x4;
  return out;
}


// Keeps the inputs of the last two completed steps, which rotation_step needs to know which way
// the stick is turning.
void complete(CommandMatchState& s, uint32_t word) {
  s.window = s.hold = 0;
  s.earlier_input = s.last_input;
  s.last_input = word;
}

// The window used up: fail, and with a window of 2 or more run again at once.
Next window_spent(int32_t window) { return window >= 2 ? Next::kRestart : Next::kFail; }

// The words after the op are window, count, source, mask and value. A count of 1 completes on the
// first matching frame. A count of 3 gathers three matching frames and completes on the fourth, so
// its window must be at least 4: with 3 it is used up on the third frame.
Next input_step(const FighterObject* f, CommandMatchState& s, const uint32_t* code) {
  const uint32_t op = code[0], source = code[3];
  const int32_t window = static_cast<int32_t>(code[1]), count = static_cast<int32_t>(code[2]);
  uint32_t mask = code[4], value = code[5];
  // Only the pressed and long steps are turned for a mirrored fighter; the other steps compare
  // their directions as written.
  if ((op == kPressedStep || op == kLongStep) && ChrStatusFlagsA(f, kMirroredStatus) != 0) {
    mask = turned(mask);
    value = turned(value);
  }
  const uint32_t w = ChrFilterInput(f, ChrInputBySource(f, source)) & mask;
  // For controller 17 with first preset 1, a flagged command gets past a source 1 step for 0x4
  // without any input.
  if (f->controller == kDummyController && f->team_presets[0] == 1 && (s.flags & kCommandDummyShortcut) != 0 &&
      source == 1 && value == 0x4) {
    complete(s, w);
    return Next::kOn;
  }
  // Held and pressed steps need exactly the value under the mask; the short and long ones are
  // content with one shared bit.
  const bool match = op == kNeutralStep ? (w & kInputDirections) == 0
                   : op == kHeldStep || op == kPressedStep ? w == value
                                                           : (w & value) != 0;
  // The hold is full. A neutral step now completes on any input, another step only if it still
  // matches. A count of 0 always ends up here, so such a step waits without using its window.
  if (s.hold >= count) {
    if (op == kNeutralStep || match) {
      complete(s, w);
      return Next::kOn;
    }
    s.hold = 0;
    return Next::kWait;
  }
  // A window of 0 fails here, before the match is looked at.
  if (window != kUnlimited && s.window >= window) return Next::kFail;
  if (match) {
    if (++s.hold == 1 && s.hold >= count) {
      complete(s, w);
      return Next::kOn;
    }
  } else {
    s.hold = 0;
  }
  if (window == kUnlimited) return Next::kWait;
  return ++s.window < window ? Next::kWait : window_spent(window);
}

// A diagonal has a bit of the other axis and is refused.
bool only(uint32_t w, uint32_t direction) {
  const uint32_t across = (direction & kInputVertical) != 0 ? kInputHorizontal : kInputVertical;
  return (w & direction) != 0 && (w & across) == 0;
}

// The stick turns on from the last step's direction (the way the step before it came from).
Next rotation_step(const FighterObject* f, CommandMatchState& s, int32_t window) {
  const uint32_t w = ChrFilterInput(f, f->input.held);
  const uint32_t last = s.last_input & kInputDirections, before = s.earlier_input & kInputDirections;
  const bool across = last == 0x4 || last == 0x8, along = last == 0x1 || last == 0x2;
  bool match = false;
  // With no earlier direction the turn may go either way. After that it must go on round the
  // circle 2, 4, 1, 8: having come from 2 to 4 the stick has to reach 1, and coming from 1 to 4 it
  // has to reach 2. A diagonal as the last input matches nothing.
  if (before == 0) {
    match = across ? only(w, kInputVertical) : along && only(w, kInputHorizontal);
  } else if (across) {
    match = before == 0x2 ? only(w, 0x1) : before == 0x1 && only(w, 0x2);
  } else if (along) {
    match = before == 0x4 ? only(w, 0x8) : before == 0x8 && only(w, 0x4);
  }
  if (window != kUnlimited) ++s.window;
  if (match) {
    complete(s, w);
    // The next op waits a frame, so one frame's stick position cannot serve two steps.
    return Next::kPastAndWait;
  }
  if (window != kUnlimited && s.window >= window) return window_spent(window);
  return Next::kWait;
}

// Commands run in list order and each commit overwrites the match, so the last one to commit in a
// frame wins.
Next commit(FighterObject* f, const CommandMatchState& s, const uint32_t* code) {
  if (!commit_allowed(f, s.flags)) return Next::kFail;
  int32_t action = static_cast<int32_t>(code[1]);
  if ((s.flags & kCommandMirroredTurn) != 0 && ChrStatusFlagsA(f, kMirroredStatus) != 0) action = kTurnedAction;
  f->matched_action = action;
  // With 5 here the match is dropped by the fifth unstopped ChrMatchCommands after this one,
  // unless a start spends it sooner.
  f->matched_frames = static_cast<int32_t>(code[2]);
  f->matched_flags = s.flags;
  // Parameter ops must come after the commit, since whatever was set earlier is wiped here.
  ChrClearCommandParams(&f->command_params);
  return Next::kOn;
}

// The mask triple a selector fills: +532, +540, +548, +560, +564, status flags A and B.
int32_t triple_of(uint32_t selector) {
  constexpr uint32_t kSelectors[] = {0, 2, 4, 7, 8, 10, 11};
  for (int32_t k = 0; k < 7; ++k) {
    if (kSelectors[k] == selector) return k;
  }
  return -1;
}

Next status_test(const FighterObject* f, const uint32_t* code) {
  const uint32_t mode = code[1], selector = code[2], mask = code[3];
  const uint32_t v = selector == kChrWord544 ? 0 : ChrFlagWord(f, static_cast<int32_t>(selector), mask);
  // Mode 0 wants none of the mask's bits, 1 some and 2 not all; an unknown mode passes.
  if (mode == 0) return pass_if(v == 0);
  if (mode == 1) return pass_if(v != 0);
  if (mode == 2) return pass_if(v != mask);
  return Next::kOn;
}

Next parameter(FighterObject* f, const uint32_t* code) {
  CommandParams& p = f->command_params;
  const uint32_t op = code[0];
  if (op == kExtra) {
    p.extra = code[1];
  } else if (op == kGaugeMinimum) {
    // The operand holds the bits of a float, so it is copied and not converted.
    memcpy(&p.gauge_minimum, &code[1], 4);
  } else if (op == kStanceValue) {
    p.stance = static_cast<int32_t>(code[1]);
  } else if (op == kStanceValue + 1) {
    p.required_kind = static_cast<int32_t>(code[1]);
  } else if (op == kForbiddenKind) {
    p.forbidden_kind = static_cast<int32_t>(code[1]);
  } else {
    const int32_t k = triple_of(code[1]);
    // Ops 16, 17 and 18 fill columns 0, 1 and 2, the order triple_passes tests them in. An unknown
    // selector is ignored.
    if (k >= 0) p.masks[k][op - kMaskA] = code[2];
  }
  return Next::kOn;
}

// An op's operand; read only by the ops that have one (an op of one word may be the block's last).
int32_t operand(const uint32_t* code) { return static_cast<int32_t>(code[1]); }

Next run_op(FighterObject* f, CommandMatchState& s, const uint32_t* code) {
  switch (code[0]) {
    case kCommit: return commit(f, s, code);
    case kRotation: return rotation_step(f, s, operand(code));
    case kGauge:
      // The operand is a percentage and the gauge is cut to a whole number: 0.499 gives 49 and
      // fails against 50.
      return pass_if((f->status[kFighterStatus560] & 0x18000) != 0 ||
                     static_cast<int32_t>(BtlGetGauge(f) * 100.0f) >= operand(code));
    case kStatusTest: return status_test(f, code);
    case kNotAction: return pass_if(f->action != operand(code));
    case kStance: return pass_if(f->stance == operand(code));
    // A third word of 0 wants the status kind present, another value wants it absent.
    case kStatusKind: return pass_if((ChrStatusFind(f, operand(code)) != nullptr) == (code[2] == 0));
    case kRoundOpen: return pass_if((GameBattle.round_flags & kRoundOver) == 0);
    case kGate: return pass_if(ChrCommandGate(f) != 0);
    // Failing at the end binds the command again, ready for its next attempt.
    case kEnd: return Next::kFail;
    case kExtra: case kMaskA: case kMaskA + 1: case kMaskC: case kGaugeMinimum: case kStanceValue:
    case kStanceValue + 1: case kForbiddenKind:
      return parameter(f, code);
    default: return input_step(f, s, code);
  }
}

// The word after a name's text (the word holding its terminating zero); 0 past the block.
uint32_t after_name(const PackageBlock& block, uint32_t text) {
  for (; PackageBlockHolds(&block, text, 4); text += 4) {
    const uint32_t word = *reinterpret_cast<const uint32_t*>(text);
    // Four letters fill a word, so their zero lies in the next one and the code goes on 8 bytes
    // after the text's start.
    if ((word & 0xFF) == 0 || (word & 0xFF00) == 0 || (word & 0xFF0000) == 0 || (word & 0xFF000000u) == 0) {
      return text + 4;
    }
  }
  return 0;
}

void run_command(FighterObject* f, const PackageBlock& block, int32_t index) {
  CommandMatchState& s = f->command_states[index];
  for (uint32_t ops = 0; s.position != 0 && ops < kOpsPerFrame; ++ops) {
    // The op word is checked before it is read and the whole op before it runs. On a return here
    // the position stays put, so the command is stuck until it is bound again.
    const uint32_t words = PackageBlockHolds(&block, s.position, 4) ? op_words(*reinterpret_cast<const uint32_t*>(s.position)) : 0;
    if (words == 0 || !PackageBlockHolds(&block, s.position, 4 * words)) return;
    const auto* code = reinterpret_cast<const uint32_t*>(s.position);
    if (code[0] == kName) {
      const uint32_t next = after_name(block, s.position + 4);
      if (next == 0) return;
      s.position = next;
      continue;
    }
    switch (run_op(f, s, code)) {
      case Next::kOn: s.position += 4 * words; break;
      case Next::kWait: return;
      case Next::kPastAndWait: s.position += 4 * words; return;
      case Next::kFail: ChrBindCommandIn(f, block, index); return;
      // The fresh attempt runs in the same frame, so the input that ended the old one can count as
      // its first step.
      case Next::kRestart: ChrBindCommandIn(f, block, index); break;
    }
  }
}

}  // namespace

extern "C" {

// Used both by the gate op while matching and by may_start for commands with extra bit 0x2.
int32_t ChrCommandGate(const FighterObject* f) {
  const uint32_t s532 = f->status[kFighterStatus532];
  if ((s532 & 0x5008000) != 0 || (f->status[kFighterStatus552] & 0xC00000) != 0 || f->command_lock > 0) return 0;
  // Action 56 is let through despite the bits of 0x2120000.
  if ((f->status[kFighterStatus540] & 0xA00) != 0 || ((s532 & 0x2120000) != 0 && f->action != 56)) return 0;
  return f->character == 72 ? 0 : 1;
}

void ChrMatchCommands(FighterObject* f) {
  if (f == nullptr) return;
  // The match does not age while the fighter is stopped, so a command entered during a stop is
  // still there after it.
  if (BtlIsStopped(f, 1) == 0 && f->matched_frames != 0) --f->matched_frames;
  if (f->matched_frames == 0) {
    f->matched_action = -1;
    f->matched_flags = 0;
  }
  // The flag lasts through frame 3 here: 1023 gives 1 and 1024 gives 2. The button table drops it
  // from frame 2.
  if (f->motion_frame / 256 / 2 >= 2) f->command_flags &= ~kCommandBuffered;
  const PackageBlock block = ChrPackageBlock(f);
  for (int32_t i = 0; i < kCommandStates; ++i) {
    const CommandMatchState& s = f->command_states[i];
    // Leaves the whole pass, so the commands after this one do not advance this frame either.
    if ((f->command_conditions & s.condition & 0xFFFF) != 0) return;
    if (s.position != 0) run_command(f, block, i);
  }
}

}  // extern "C"
