#include "fighter_acting_model.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "action_program_model.h"
#include "command_model.h"
#include "input_model.h"

namespace fighter_scene {

namespace {

using namespace fighter_assets::acting;
using std::uint32_t;

constexpr uint32_t kFree = 0x1, kBusy = 0x2, kAirJumpUsed = 0x10, kTracking = 0x8000, kNewAction = 0x1000000;
constexpr uint32_t kDirections = 0xF, kJumpButton = 0x20, kCross = 0x80, kSquare = 0x10;
constexpr uint32_t kKept540 = 0x53FF3EBF;  // what survives an action change of +540
constexpr uint32_t kOutOfControl = 0x8FF3E020;  // +532: no refresh of the free state
constexpr uint32_t kLimitedTurn = 0x4000, kAttackSetOpen = 0x1;
constexpr int kStepAside = 6, kStop = 22;
constexpr uint32_t kBase = 0x10000;  // where the model's package lies
constexpr float kFrameStep = 1.0f / 60.0f;
constexpr float kTargetZ = 1.5f;         // fighter 1 stands there
constexpr uint32_t kBehind = 0x10000;    // +540: the target beyond 90 degrees, the stick mirrored
constexpr uint32_t kBeyond120 = 0x2000, kBeyond75 = 0x20000;
constexpr int kHalfTurn = 32768, kTrackStep = 1092, kTrackAhead = 28946, kTrackBehind = 29126;

int wrap16(int angle) { return static_cast<int16_t>(static_cast<uint16_t>(angle)); }
int clamp(int v, int limit) { return v < -limit ? -limit : v > limit ? limit : v; }

// The package's words as both models read them, from kBase.
std::vector<uint32_t> package_words() {
  const std::string& bytes = fighter_assets::acting_package().bytes;
  std::vector<uint32_t> words((bytes.size() + 3) / 4, 0);
  std::memcpy(words.data(), bytes.data(), bytes.size());
  return words;
}

struct Model {
  ActingFrame s;
  input_model::World world;
  input_model::Log log;
  input_model::Fighter input;
  command_model::Block commands;
  command_model::Fighter matcher;
  action_model::World programs;
  std::unique_ptr<FighterObject> host = std::make_unique<FighterObject>();

  Model() {
    for (int i = 0; i < 10; ++i) world.tables[0][i] = input_model::kPreset0[i];
    const fighter_assets::ActingPackage& p = fighter_assets::acting_package();
    commands.base = kBase;
    commands.list = kBase + p.command_list;
    commands.words = package_words();
    command_model::bind(matcher, commands, -2);
    programs.package.base = kBase;
    programs.package.words = commands.words;
    programs.package.end = kBase + static_cast<uint32_t>(p.bytes.size());
    programs.table = kBase + p.action_table;
    action_model::reset_block(programs.block);
    std::memset(host.get(), 0, sizeof(FighterObject));
    host->action_table = programs.table;
    for (ActionProgramEntry& e : host->programs) e.earliest = -1;
    action_model::bind(programs, *host, -1);
  }

  // The package script, before the passes: tracking kept, the committed action's state and
  // speeds.
  void script() {
    s.s540 |= kTracking;
    if ((s.s540 & kNewAction) == 0) return;
    s.s532 = s.action == kJump ? kJumpState : s.action == kHeavyAttack ? kAttackState : 0;
    if (s.action == kHeavyAttack) host->attack_set.state |= kAttackSetOpen;
    switch (s.action) {
      case kWalk: s.forward = kWalkSpeed; break;
      case kWalkBack: s.forward = kBackSpeed; break;
      case kDash: s.forward = kDashSpeed; break;
      case kJump:
        s.carried = s.forward;
        s.forward = 0.0f;
        s.vertical = kJumpSpeed;
        s.gravity = kGravity;
        break;
      default: s.forward = 0.0f; break;
    }
  }

  // The control pass: the pad read into the input words (mirrored while the last frame left
  // fighter 1 behind), the match and the action programs on them.
  void control_pass(uint32_t pad) {
    world.pads[0].buttons = pad;
    input.w540 = s.s540 & kBehind;
    input_model::read_pad(world, input);
    input_model::input_from_pad(world, log, input);
    s.held = input.held, s.pressed = input.pressed;
    matcher.held = input.held, matcher.pressed = input.pressed, matcher.s532 = s.s532, matcher.s540 = s.s540;
    matcher.short_latch = input.short_latch, matcher.long_latch = input.long_latch;
    command_model::match(command_model::World{}, matcher, commands);
    host->action = s.action;
    host->input.held = input.held, host->input.pressed = input.pressed;
    host->input.short_latch = input.short_latch, host->input.long_latch = input.long_latch;
    host->status[kFighterStatus532] = s.s532;
    host->status[kFighterStatus540] = s.s540;
    action_model::run(programs, *host);
  }

  void take(uint32_t bits_cleared, uint32_t bits_set) { s.s540 = (s.s540 & ~bits_cleared) | bits_set; }

  // The command decision in an attack: no command matches and no button is pressed there, so
  // the action programs' decision once it is ready, read from the ring, with the committed
  // action cleared so that the commit takes it.
  int attack_decision() {
    if (!action_model::ready(*host, 0)) return -1;
    const int action = host->decisions[host->decision_read].action;
    host->decision_read = (host->decision_read + 1) % 2;
    s.committed = -1;
    return action;
  }

  // The command decision of a free fighter: the matched command when its condition tests
  // pass (for this ground command of start kind 1: on the ground and free), the commands and
  // the action programs rebound; else the button table's cross or square, the programs
  // rebound. Either leaves the fighter busy.
  int command_decision(uint32_t pressed) {
    if ((s.s532 & kAttackState) != 0) return attack_decision();
    if (matcher.matched_action != -1 && !aloft() && (s.s540 & kFree) != 0) {
      take(kFree, kBusy);
      const int action = matcher.matched_action;
      command_model::bind(matcher, commands, -1);
      action_model::bind(programs, *host, -1);
      return action;
    }
    const int button = (pressed & kCross) != 0 ? kAttack : (pressed & kSquare) != 0 ? kHeavyAttack : -1;
    if (button == -1) return -1;
    action_model::bind(programs, *host, -1);
    take(kFree, kBusy);
    return button;
  }

  int stick_move(uint32_t held) const {
    switch (held & kDirections) {
      case 1: case 5: case 9: return 7;
      case 2: case 6: case 10: return kStepAside;
      case 4: return kWalkBack;
      case 8: return kWalk;
      default: return s.action == kWalk || s.action == kWalkBack || s.action == 16 || s.action == 17 ? kStop : kStand;
    }
  }

  // In the air or in an airborne action.
  bool aloft() const { return s.airborne || (s.s532 & kJumpState) != 0; }

  // The motion clock, the free state's refresh and the handlers in their order: the landing,
  // the command decision, the jump (a press or the long latch of one, on the ground) and the
  // stick's moves on the ground.
  int chain(uint32_t held, uint32_t pressed) {
    s.action_time = s.action_time + kFrameStep;
    s.s540 = (s.s532 & kOutOfControl) == 0 ? (s.s540 | kFree) & ~kBusy : s.s540 & ~kFree;
    if (s.landed) {
      stand_on_ground(s);
      take(kFree | kAirJumpUsed, kBusy);
      return kLanding;
    }
    const int decided = command_decision(pressed);
    if (decided != -1) return decided;
    if (((pressed | input.long_latch) & kJumpButton) != 0 && !aloft()) {
      s.s540 |= kFree;
      s.carried = 0.0f;
      return kJump;
    }
    return aloft() ? -1 : stick_move(held);
  }

  // Fighter 1's direction from fighter 0, both on the z axis (straight ahead when they meet).
  int target_direction() const { return s.z > kTargetZ ? -kHalfTurn : 0; }

  // The tracking turn toward fighter 1, at most 1092 a frame, toward its back when it is
  // nearly behind; an open attack set stops the tracking (the package leaves +556 0x8000
  // clear).
  void track() {
    if ((s.s540 & kTracking) == 0) return;
    if ((host->attack_set.state & kAttackSetOpen) != 0) {
      s.s540 &= ~(kLimitedTurn | kTracking);
      return;
    }
    const int d = wrap16(target_direction() - s.facing), size = std::abs(d);
    if (size < kTrackAhead) s.facing = wrap16(s.facing + clamp(d, kTrackStep));
    if (size > kTrackBehind) s.facing = wrap16(s.facing + clamp(wrap16(d - kHalfTurn), kTrackStep));
  }

  // The frame step's relative-direction bits of where fighter 1 stands now.
  void relative_direction() {
    const int d = std::abs(wrap16(target_direction() - s.facing));
    s.s540 &= ~(kBeyond120 | kBehind | kBeyond75);
    if (d >= 16385) s.s540 |= kBehind;
    if (d >= 21846) s.s540 |= kBeyond120;
    if (d >= 13654) s.s540 |= kBeyond75;
  }

  void control_step() {
    s.s540 &= ~kNewAction;
    track();
    s.chain_answer = chain(s.held, s.pressed);
    if (s.chain_answer == -1 || s.chain_answer == s.action) return;
    s.previous = s.action;
    s.action = s.chain_answer;
    s.s540 |= kNewAction;
  }

  // The commit of a new action: its clock restarted, +540 masked, the attack set reset, the
  // action programs rebound.
  void commit() {
    if (s.action == s.committed) return;
    s.committed = s.action;
    s.action_time = 0.0f;
    s.s540 = (s.s540 & kKept540) | kNewAction;
    host->attack_set.state = 0;
    action_model::bind(programs, *host, -1);
  }

  void frame(const HarnessFighterFrame& in) {
    begin_frame(s);
    script();
    control_pass(in.pad_buttons);
    control_step();
    apply_speeds(s);
    ground_step(s);
    s.s540 = (s.s540 & ~(0x4u | 0x8u)) | (s.airborne ? 0x4u : 0) | (s.descending ? 0x8u : 0);
    relative_direction();
    commit();
    s.matched_action = matcher.matched_action;
    s.matched_frames = matcher.matched_frames;
    for (int i = 0; i < 2; ++i) s.decision_actions[i] = host->decisions[i].action;
    s.decision_write = host->decision_write;
  }
};

}  // namespace

std::vector<ActingFrame> acting_frames(const std::vector<HarnessFrame>& recorded) {
  std::vector<ActingFrame> out;
  Model m;
  for (const HarnessFrame& frame : recorded) {
    m.frame(frame.fighters[0]);
    out.push_back(m.s);
  }
  return out;
}

}  // namespace fighter_scene
