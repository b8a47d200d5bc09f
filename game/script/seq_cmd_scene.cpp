// Groups 125 to 129, the shooting scene: the game record and background (125), the player
// craft (126), actors (127), items (128) and actor spawning (129). Most commands take the
// record as their operand and read their parameters as inline words behind it: frames and
// eases as words, points, angles and rates as three floats.
#include "script/seq_commands.h"
#include "sdk/string.h"
#include "ui2d/scn_scene.h"

namespace {

// Lets scripts steer a shooting scene: its game record and background, the player craft, actors,
// items and spawning. Each SeqGroupScn function hands its group's table to SeqRunSub, and the row
// found there supplies a handler and an argument that picks a variant. The handler decodes the
// operand, reads the inline words in script order through SeqInline, calls the scene code or sets
// fields, and returns where the thread goes on. The game and player commands act on the records in
// GameScn, while actor and item commands act on the operand once it has passed a type check.
// Parameters must be read even when there is no record to act on, or the thread would resume in
// the middle of them.
template <typename Record>
Record* record(uint32_t* op) { return reinterpret_cast<Record*>(*op); }

// A command without operands.
template <void (*fn)()>
uint32_t* plain(const SeqCmd& cmd) {
  fn();
  return cmd.pc + 1;
}

// Takes the operand's value as the record's address, without checking what it points to, and
// returns the position behind the operand, where inline words start if the command has them.
template <typename Record>
uint32_t* with_record(const SeqCmd& cmd, Record** out) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  *out = record<Record>(op);
  return next;
}

// ---- group 125, the game record and background

uint32_t* game_create(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, SeqWordOf(ScnGameCreate()));
  return cmd.pc + 1;
}
// Zeroes the contents but keeps the record itself, so GameScn.game stays valid; without a record
// it does nothing.
void game_clear() {
  if (GameScn.game != nullptr) memset(GameScn.game, 0, sizeof(ScnGame));
}
uint32_t* game_get(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, SeqWordOf(GameScn.game));
  return cmd.pc + 1;
}
uint32_t* add_score(const SeqCmd& cmd) {
  uint32_t* points = nullptr;
  uint32_t* next = SeqOp1(cmd, &points);
  ScnAddScore(static_cast<int32_t>(*points));
  return next;
}
// The operand is decoded only to find the next command; the bonus call gets a null point.
uint32_t* chain_bonus(const SeqCmd& cmd) {
  uint32_t* point = nullptr;
  uint32_t* next = SeqOp1(cmd, &point);
  ScnChainBonus(nullptr);
  return next;
}
// Holds the thread on this command while the flag is set. Without a game record there is nothing
// to wait for and the script goes on at once.
uint32_t* wait_script_hold(const SeqCmd& cmd) {
  if (GameScn.game != nullptr && (GameScn.game->flags & kScnGameScriptHold) != 0) return SeqHold(cmd);
  return cmd.pc + 1;
}
uint32_t* script_word(const SeqCmd& cmd) {
  uint32_t* value = nullptr;
  uint32_t* next = SeqOp1(cmd, &value);
  ScnSetScriptWord(static_cast<int32_t>(*value));
  return next;
}
uint32_t* counter(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, static_cast<uint32_t>(ScnCounterNext()));
  return cmd.pc + 1;
}
uint32_t* nothing(const SeqCmd& cmd) { return cmd.pc + 1; }

// The row's arg: 1 the tween starts from a given value, 0 from the current one.
uint32_t* offset_tween(const SeqCmd& cmd) {
  // The operand is only stepped over; its value is not used afterwards.
  ScnGame* game = nullptr;
  SeqInline in{with_record(cmd, &game)};
  // Declarators in one statement are initialised from left to right, so frames is surely read
  // before ease. The same two reads as arguments of one call would have no fixed order.
  const int32_t frames = in.word(), ease = in.word();
  // Sub 101 carries frames, ease, start and end, 8 inline words in all; sub 102 leaves out start
  // and has 5. Reading a start that is not there would swallow the end point and then part of the
  // next command.
  const SdkVec3 start = cmd.arg != 0 ? in.vec() : SdkVec3{};
  const SdkVec3 end = in.vec();
  ScnOffsetTween(cmd.arg != 0 ? &start : nullptr, &end, frames, ease);
  return in.at;
}
uint32_t* tilt_tween(const SeqCmd& cmd) {
  ScnGame* game = nullptr;
  SeqInline in{with_record(cmd, &game)};
  const int32_t frames = in.word(), ease = in.word();
  // The current tilt comes from GameScn.game, not from the operand, and counts as 0 when there is
  // no game record.
  const float current = GameScn.game != nullptr ? ScnTiltDegrees(GameScn.game) : 0.0f;
  const float start = cmd.arg != 0 ? in.real() : current;
  // The start was read in its own statement above, so this call holds a single read and the order
  // in which arguments are evaluated cannot swap start and end.
  ScnTiltTween(start, in.real(), frames, ease);
  return in.at;
}
// Built like tilt_tween, with the spin speed as the tweened value: sub 105 carries its start, sub
// 106 takes the record's current speed.
uint32_t* speed_tween(const SeqCmd& cmd) {
  ScnGame* game = nullptr;
  SeqInline in{with_record(cmd, &game)};
  const int32_t frames = in.word(), ease = in.word();
  const float current = GameScn.game != nullptr ? GameScn.game->spin_speed : 0.0f;
  const float start = cmd.arg != 0 ? in.real() : current;
  ScnSpinSpeedTween(start, in.real(), frames, ease);
  return in.at;
}

// Rows hold the sub number, the handler's argument and the handler. From 101 on they come in pairs
// that share a handler: the odd sub has argument 1 and an inline start value, the even one has
// argument 0 and none.
constexpr SeqSubRow kGameRows[] = {
    {0, 0, game_create},  {1, 0, plain<ScnGameDestroy>}, {2, 0, plain<game_clear>},   {3, 0, game_get},
    {4, 0, add_score},    {5, 0, chain_bonus},           {6, 0, wait_script_hold},    {7, 0, plain<ScnRoundReset>},
    {8, 0, script_word},  {9, 0, counter},               {10, 0, nothing},            {100, 0, plain<ScnBackgroundStep>},
    {101, 1, offset_tween}, {102, 0, offset_tween},      {103, 1, tilt_tween},        {104, 0, tilt_tween},
    {105, 1, speed_tween},  {106, 0, speed_tween},
};
constexpr SeqSubTable kGameTable = SeqSubTableOf(kGameRows);

// ---- group 126, the player craft

ScnPlayer* player() { return GameScn.player; }

uint32_t* player_create(const SeqCmd& cmd) {
  LayoutPart* part = nullptr;
  uint32_t* next = with_record(cmd, &part);
  SeqSetResult(cmd.thread, SeqWordOf(ScnPlayerCreate(part)));
  return next;
}
uint32_t* player_get(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, SeqWordOf(player()));
  return cmd.pc + 1;
}
// The operand is stepped over and the player in GameScn is stopped, whichever record the script
// named.
uint32_t* player_stop(const SeqCmd& cmd) {
  ScnPlayer* ignored = nullptr;
  uint32_t* next = with_record(cmd, &ignored);
  if (player() != nullptr) player()->motion = 0;
  return next;
}
// No record operand here: the inline words begin right behind the command word. player_tween_by
// does carry one, so the two cannot share their decoding.
uint32_t* player_tween_given(const SeqCmd& cmd) {
  SeqInline in{cmd.pc + 1};
  const int32_t frames = in.word(), ease = in.word();
  const SdkVec3 from = in.vec(), to = in.vec();
  ScnPlayerTweenPos(&from, &to, frames, ease);
  return in.at;
}
uint32_t* player_tween_to(const SeqCmd& cmd) {
  SeqInline in{cmd.pc + 1};
  const int32_t frames = in.word(), ease = in.word();
  const SdkVec3 to = in.vec();
  // The words have been read by now, so a missing player skips only the tween and in.at is still
  // right.
  if (player() != nullptr) ScnPlayerTweenPos(&player()->position, &to, frames, ease);
  return in.at;
}
uint32_t* player_tween_by(const SeqCmd& cmd) {
  ScnPlayer* ignored = nullptr;
  SeqInline in{with_record(cmd, &ignored)};
  const int32_t frames = in.word(), ease = in.word();
  const SdkVec3 by = in.vec();
  if (ScnPlayer* p = player(); p != nullptr) {
    // The end point is the current position plus the offset: from (10, 0, 0) by (5, -2, 0) the
    // tween runs to (15, -2, 0).
    const SdkVec3 from = p->position;
    const SdkVec3 to = {from.x + by.x, from.y + by.y, from.z + by.z};
    ScnPlayerTweenPos(&from, &to, frames, ease);
  }
  return in.at;
}
uint32_t* player_new_path(const SeqCmd& cmd) {
  SeqInline in{cmd.pc + 1};
  ScnPlayerNewPath(in.real());
  return in.at;
}
uint32_t* player_waypoint(const SeqCmd& cmd) {
  SeqInline in{cmd.pc + 1};
  const SdkVec3 point = in.vec();
  ScnPlayerAddWaypoint(&point);
  return in.at;
}
// Adds the player's present position as a waypoint. The command is two words long; the second is
// skipped unread, with or without a player.
uint32_t* player_waypoint_here(const SeqCmd& cmd) {
  if (player() != nullptr) ScnPlayerAddWaypoint(&player()->position);
  return cmd.pc + 2;
}
uint32_t* player_path_speed(const SeqCmd& cmd) {
  uint32_t *p = nullptr, *speed = nullptr;
  uint32_t* next = SeqOp2(cmd, &p, &speed);
  // The operand word holds the bits of a float. Copying them keeps the value, 0x3F800000 being
  // 1.0, where a conversion from integer would give a huge number.
  if (player() != nullptr) memcpy(&player()->speed, speed, sizeof(float));
  return next;
}
uint32_t* player_rot_stop(const SeqCmd& cmd) {
  ScnPlayer* ignored = nullptr;
  uint32_t* next = with_record(cmd, &ignored);
  if (player() != nullptr) player()->rotation = kScnRotNone;
  return next;
}
uint32_t* player_spin(const SeqCmd& cmd) {
  SeqInline in{cmd.pc + 1};
  const int32_t frames = in.word();
  const SdkVec3 rates = in.vec();
  ScnPlayerSpin(&rates, frames);
  return in.at;
}
// With argument 1 a start rotation comes before the target; with 0 the start is passed as null and
// only the target is read.
uint32_t* player_rot_tween(const SeqCmd& cmd) {
  SeqInline in{cmd.pc + 1};
  const int32_t frames = in.word(), ease = in.word();
  const SdkVec3 from = cmd.arg != 0 ? in.vec() : SdkVec3{};
  const SdkVec3 to = in.vec();
  ScnPlayerTweenRot(cmd.arg != 0 ? &from : nullptr, &to, frames, ease);
  return in.at;
}

// Subs 14 and 15 share player_rot_tween and differ only in whether the script gives the start
// rotation.
constexpr SeqSubRow kPlayerRows[] = {
    {0, 0, player_create},      {1, 0, plain<ScnPlayerReset>}, {2, 0, player_get},         {3, 0, plain<ScnPlayerStep>},
    {4, 0, player_stop},        {5, 0, player_tween_given},    {6, 0, player_tween_to},    {7, 0, player_tween_by},
    {8, 0, player_new_path},    {9, 0, player_waypoint},       {10, 0, player_waypoint_here}, {11, 0, player_path_speed},
    {12, 0, player_rot_stop},   {13, 0, player_spin},          {14, 1, player_rot_tween},  {15, 0, player_rot_tween},
};
constexpr SeqSubTable kPlayerTable = SeqSubTableOf(kPlayerRows);

// ---- group 127, actors (A, the operand, is the actor; records that are no actor do nothing)

ScnActor* actor_of(uint32_t* op) {
  ScnActor* a = record<ScnActor>(op);
  return ScnIsActor(a) != 0 ? a : nullptr;
}

// The actor and the inline words behind it.
struct ActorCmd {
  // Null when the operand did not pass ScnIsActor.
  ScnActor* actor;
  // Starts at the first inline word and moves on with each read, so after the last parameter in.at
  // is the next command.
  SeqInline in;
};
// A rejected operand still yields the position behind it. A handler can therefore read its
// parameters first and test the actor afterwards, and it must not return before all of them are
// read.
ActorCmd actor_cmd(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  return {actor_of(op), {next}};
}

uint32_t* actor_new(const SeqCmd& cmd) {
  LayoutPart* part = nullptr;
  uint32_t* next = with_record(cmd, &part);
  SeqSetResult(cmd.thread, SeqWordOf(ScnActorNew(part)));
  return next;
}
uint32_t* actor_reset(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  ScnActorReset(c.actor);
  return c.in.at;
}
// The result is set in either case; for a rejected operand ScnActorStep is called with null.
uint32_t* actor_step(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(ScnActorStep(c.actor)));
  return c.in.at;
}
uint32_t* actor_clear_volumes(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  ScnActorClearVolumes(c.actor);
  return c.in.at;
}
uint32_t* actor_add_volume(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  const SdkVec3 point = c.in.vec();
  const float radius = c.in.real();
  ScnActorAddVolume(c.actor, &point, radius);
  return c.in.at;
}
// The row's arg names the mode word: motion, velocity or rotation mode; stopped to 0.
enum ModeWord : uint8_t { kMotionWord, kVelocityWord, kRotationWord };
// This command has no inline words, so the early return already has the right address.
uint32_t* actor_stop(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  if (c.actor == nullptr) return c.in.at;
  int32_t* word = cmd.arg == kMotionWord ? &c.actor->motion
                  : cmd.arg == kVelocityWord ? &c.actor->velocity_mode : &c.actor->rotation;
  *word = 0;
  return c.in.at;
}
uint32_t* actor_velocity(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  const SdkVec3 v = c.in.vec();
  // The velocity is stored together with the motion mode that uses it, replacing whatever motion
  // the actor had before.
  if (c.actor != nullptr) c.actor->velocity = v, c.actor->motion = kScnMotionVelocity;
  return c.in.at;
}
// Speed along the part's axis n (0-3).
uint32_t* actor_axis(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  const float speed = c.in.real();
  const int32_t axis = c.in.word();
  // Axis motion borrows fields: velocity.x holds the speed and index the axis number. Path motion
  // uses index as well, so switching between the two needs it set anew, as here and in
  // actor_new_path.
  if (c.actor != nullptr) c.actor->velocity.x = speed, c.actor->index = axis, c.actor->motion = kScnMotionAxis;
  return c.in.at;
}
// The row's arg: 0 from a given point to a given point, 1 from the local position to a given
// point, 2 from the local position by a given offset.
uint32_t* actor_tween_pos(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  const int32_t frames = c.in.word(), ease = c.in.word();
  const SdkVec3 first = c.in.vec();
  // Only argument 0 has a second point, which makes 8 inline words; the other two forms have 5.
  const SdkVec3 second = cmd.arg == 0 ? c.in.vec() : SdkVec3{};
  if (c.actor == nullptr) return c.in.at;
  // A copy, so the start handed to the tween does not point into the actor that the call is given
  // to change.
  const SdkVec3 local = c.actor->local;
  if (cmd.arg == 0) {
    ScnActorTweenPos(c.actor, &first, &second, frames, ease);
  } else if (cmd.arg == 1) {
    ScnActorTweenPos(c.actor, &local, &first, frames, ease);
  } else {
    // With the local position at (1, 2, 0) and an offset of (0, 3, 0) the tween ends at (1, 5, 0).
    const SdkVec3 to = {local.x + first.x, local.y + first.y, local.z + first.z};
    ScnActorTweenPos(c.actor, &local, &to, frames, ease);
  }
  return c.in.at;
}
// Starts an empty path: old waypoints, index, count and progress are wiped before path motion is
// switched on. Scripts must therefore issue this command before the waypoint commands, since
// points added earlier are lost.
uint32_t* actor_new_path(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  const float speed = c.in.real();
  if (c.actor == nullptr) return c.in.at;
  memset(c.actor->waypoints, 0, sizeof c.actor->waypoints);
  c.actor->index = 0;
  c.actor->count = 0;
  c.actor->progress = 0.0f;
  c.actor->speed = speed;
  c.actor->motion = kScnMotionPath;
  return c.in.at;
}
// Sub 12 reads the point from the script; sub 13 has no inline words and adds the actor's local
// position.
uint32_t* actor_waypoint(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  const SdkVec3 point = cmd.arg != 0 ? c.in.vec() : SdkVec3{};
  if (c.actor != nullptr) ScnActorAddWaypoint(c.actor, cmd.arg != 0 ? &point : &c.actor->local);
  return c.in.at;
}
// Both values are operands here, not inline words, and the speed is copied as float bits, as in
// player_path_speed.
uint32_t* actor_speed(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *speed = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &speed);
  if (ScnActor* actor = actor_of(a); actor != nullptr) memcpy(&actor->speed, speed, sizeof(float));
  return next;
}
// Sub 15: centre (x, y), radii (x, y), speed, start angle. Sub 16: radii (x, y), speed, start
// angle, about the centre that puts the local position on the orbit.
uint32_t* actor_orbit(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  SdkVec3 centre = {};
  // Comma expressions run from left to right, so x is read before y. Sub 16 skips this step and
  // has 4 inline floats instead of 6.
  if (cmd.arg != 0) centre.x = c.in.real(), centre.y = c.in.real();
  SdkVec3 radii = {};
  radii.x = c.in.real();
  radii.y = c.in.real();
  const float speed = c.in.real(), start = c.in.real();
  if (c.actor != nullptr) {
    centre.z = c.actor->local.z;
    // The script gives speed before start angle, but the call takes them the other way round. The
    // last argument is true for sub 16 and asks for the centre to be worked out; only the centre's
    // z, taken from the actor, is set by then.
    ScnActorOrbit(c.actor, &centre, &radii, start, speed, cmd.arg == 0);
  }
  return c.in.at;
}
uint32_t* actor_accel(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  const SdkVec3 accel = c.in.vec();
  // The row's argument is itself the mode to store, accelerate for sub 18 and brake for sub 19, so
  // those rows must use the scene's own constants.
  if (c.actor != nullptr) c.actor->accel = accel, c.actor->velocity_mode = cmd.arg;
  return c.in.at;
}
uint32_t* actor_spin(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  const int32_t frames = c.in.word();
  const SdkVec3 rates = c.in.vec();
  // rot_tween is rewritten whole, with the frames between two zeros, so nothing of an earlier
  // rotation's state carries over.
  if (c.actor != nullptr) c.actor->spin = rates, c.actor->rot_tween = {0, frames, 0}, c.actor->rotation = kScnRotSpin;
  return c.in.at;
}
// As player_rot_tween, but for the operand's actor: sub 22 gives a start rotation, sub 23 passes
// null for it.
uint32_t* actor_rot_tween(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  const int32_t frames = c.in.word(), ease = c.in.word();
  const SdkVec3 from = cmd.arg != 0 ? c.in.vec() : SdkVec3{};
  const SdkVec3 to = c.in.vec();
  ScnActorTweenRot(c.actor, cmd.arg != 0 ? &from : nullptr, &to, frames, ease);
  return c.in.at;
}
// Turn rate (degrees per frame) and frames (0: until stopped).
uint32_t* actor_aim(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  const float rate = c.in.real();
  const int32_t frames = c.in.word();
  // Aiming uses only spin.z, as the turn rate; x and y keep what an earlier spin left there.
  if (c.actor != nullptr) c.actor->spin.z = rate, c.actor->rot_tween = {0, frames, 0}, c.actor->rotation = kScnRotAim;
  return c.in.at;
}
// Item flags, kind, muzzle offset, variant, angle.
uint32_t* actor_fire(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  // The parameters go into locals one by one because script order differs from the call's order:
  // the script has kind before offset, ScnActorFire takes offset before kind.
  const auto flags = static_cast<uint32_t>(c.in.word());
  const int32_t kind = c.in.word();
  const SdkVec3 offset = c.in.vec();
  const int32_t variant = c.in.word();
  const float angle = c.in.real();
  SeqSetResult(cmd.thread, SeqWordOf(ScnActorFire(c.actor, flags, &offset, kind, variant, angle)));
  return c.in.at;
}
uint32_t* actor_release_beams(const SeqCmd& cmd) {
  ActorCmd c = actor_cmd(cmd);
  ScnActorReleaseBeams(c.actor);
  return c.in.at;
}
// Kind, value, flags, offset, own-owner word, angle step.
uint32_t* actor_spawn_from(const SeqCmd& cmd) {
  // Eight inline words in all, the offset taking three of them. The result registers receive the
  // word of whatever ScnActorSpawnFrom returns.
  ActorCmd c = actor_cmd(cmd);
  const int32_t kind = c.in.word(), value = c.in.word();
  const auto flags = static_cast<uint32_t>(c.in.word());
  const SdkVec3 offset = c.in.vec();
  const int32_t own = c.in.word();
  const float step = c.in.real();
  SeqSetResult(cmd.thread, SeqWordOf(ScnActorSpawnFrom(c.actor, kind, value, flags, &offset, own, step)));
  return c.in.at;
}

// The argument's meaning changes with the handler: a ModeWord for actor_stop, a form number for
// actor_tween_pos, a velocity mode for actor_accel, and elsewhere whether optional inline values
// are present.
constexpr SeqSubRow kActorRows[] = {
    {0, 0, actor_new},           {1, 0, actor_reset},        {2, 0, actor_step},
    {3, 0, actor_clear_volumes}, {4, 0, actor_add_volume},   {5, kMotionWord, actor_stop},
    {6, 0, actor_velocity},      {7, 0, actor_axis},         {8, 0, actor_tween_pos},
    {9, 1, actor_tween_pos},     {10, 2, actor_tween_pos},   {11, 0, actor_new_path},
    {12, 1, actor_waypoint},     {13, 0, actor_waypoint},    {14, 0, actor_speed},
    {15, 1, actor_orbit},        {16, 0, actor_orbit},       {17, kVelocityWord, actor_stop},
    {18, kScnVelocityAccelerate, actor_accel},               {19, kScnVelocityBrake, actor_accel},
    {20, kRotationWord, actor_stop}, {21, 0, actor_spin},    {22, 1, actor_rot_tween},
    {23, 0, actor_rot_tween},    {24, 0, actor_aim},         {25, 0, actor_fire},
    {26, 0, actor_release_beams}, {27, 0, actor_spawn_from},
};
constexpr SeqSubTable kActorTable = SeqSubTableOf(kActorRows);

// ---- group 128, items

struct ItemCmd {
  // Null when the operand did not pass ScnIsItem.
  ScnItem* item;
  SeqInline in;
};
// The counterpart of actor_cmd: the operand is checked, and the inline position is valid whether
// or not it passes.
ItemCmd item_cmd(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  ScnItem* item = record<ScnItem>(op);
  return {ScnIsItem(item) != 0 ? item : nullptr, {next}};
}

uint32_t* item_new(const SeqCmd& cmd) {
  LayoutPart* part = nullptr;
  uint32_t* next = with_record(cmd, &part);
  SeqSetResult(cmd.thread, SeqWordOf(ScnItemNew(part)));
  return next;
}
// Wraps an item function that needs no parameters. The null test is made here, so the function may
// use the item at once, as beam_ends does.
template <void (*fn)(ScnItem*)>
uint32_t* item_op(const SeqCmd& cmd) {
  ItemCmd c = item_cmd(cmd);
  if (c.item != nullptr) fn(c.item);
  return c.in.at;
}
// Unlike item_op this calls the step even for a rejected operand, with null, and stores its
// result.
uint32_t* item_step(const SeqCmd& cmd) {
  ItemCmd c = item_cmd(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(ScnItemStep(c.item)));
  return c.in.at;
}
// A beam's far end: the start of its capsule plus its direction times its reach.
void beam_ends(ScnItem* item) {
  // For an item that is not a beam the position is left alone.
  if ((item->flags & kScnItemBeam) == 0) return;
  for (const ScnVolume& v : item->volumes) {
    // The first active capsule decides and the loop ends there. If there is none, neither the
    // position nor the part changes.
    if (v.capsule.kind != kColCapsule || VolIsActive(&v) == 0) continue;
    SdkVec3 start;
    // Only the start is wanted, so null is passed for the segment's end.
    VolGetWorldSegment(&start, nullptr, &v);
    const SdkVec3& d = item->direction;
    // A start of (0, 10, 0), direction (0, 1, 0) and reach 50 put the position at (0, 60, 0).
    item->position = {start.x + d.x * item->reach, start.y + d.y * item->reach, start.z + d.z * item->reach};
    // Must follow the new position, as the part is brought in line with the item here.
    ScnItemSyncPart(item);
    return;
  }
}
uint32_t* item_add_volume(const SeqCmd& cmd) {
  ItemCmd c = item_cmd(cmd);
  const SdkVec3 point = c.in.vec();
  const float radius = c.in.real();
  ScnItemAddVolume(c.item, &point, radius);
  return c.in.at;
}
// Selector and point of each end (0 the item's part, 1 its owner's), then the radius.
uint32_t* item_add_capsule(const SeqCmd& cmd) {
  ItemCmd c = item_cmd(cmd);
  // Each selector stands directly before its own point, so the reads alternate: 1, 3, 1 and 3
  // words, then one for the radius, 9 in all.
  const int32_t sa = c.in.word();
  const SdkVec3 a = c.in.vec();
  const int32_t sb = c.in.word();
  const SdkVec3 b = c.in.vec();
  const float radius = c.in.real();
  ScnItemAddCapsule(c.item, sa, &a, sb, &b, radius);
  return c.in.at;
}

// Subs with item_op have no inline words; a function that needs parameters or returns a result
// gets a handler of its own.
constexpr SeqSubRow kItemRows[] = {
    {0, 0, item_new},     {1, 0, item_op<ScnItemReset>},        {2, 0, item_step},
    {3, 0, item_op<ScnItemSyncPart>}, {4, 0, item_op<beam_ends>}, {5, 0, item_op<ScnItemClearVolumes>},
    {6, 0, item_add_volume}, {7, 0, item_add_capsule},          {8, 0, item_op<ScnItemAimAtOrigin>},
};
constexpr SeqSubTable kItemTable = SeqSubTableOf(kItemRows);

// ---- group 129, actor spawning: kind as the operand, then value, flags, point (and angles).

uint32_t* spawn_actor(const SeqCmd& cmd) {
  uint32_t* kind = nullptr;
  SeqInline in{SeqOp1(cmd, &kind)};
  const int32_t value = in.word();
  const auto flags = static_cast<uint32_t>(in.word());
  const SdkVec3 point = in.vec();
  // Sub 0 has no angles in the script and uses a half turn about y; sub 1 reads three more floats,
  // which makes 8 inline words instead of 5.
  const SdkVec3 angles = cmd.arg != 0 ? in.vec() : SdkVec3{0.0f, 180.0f, 0.0f};
  SeqSetResult(cmd.thread, SeqWordOf(ScnActorSpawn(static_cast<int32_t>(*kind), value, flags, nullptr, &point, &angles)));
  return in.at;
}
// Holds the thread as long as ScnActorsInUse reports anything but 0, so a script can wait for the
// scene to empty before it goes on.
uint32_t* wait_actors(const SeqCmd& cmd) { return ScnActorsInUse() != 0 ? SeqHold(cmd) : cmd.pc + 1; }

constexpr SeqSubRow kSpawnRows[] = {{0, 0, spawn_actor}, {1, 1, spawn_actor}, {2, 0, wait_actors}};
constexpr SeqSubTable kSpawnTable = SeqSubTableOf(kSpawnRows);

}  // namespace

extern "C" {

// The entry functions have C linkage and differ only in the table they pass on; a new command
// needs a row in its group's table and no change here.
uint32_t* SeqGroupScnGame(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kGameTable, context, thread, pc);
}
uint32_t* SeqGroupScnPlayer(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kPlayerTable, context, thread, pc);
}
uint32_t* SeqGroupScnActors(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kActorTable, context, thread, pc);
}
uint32_t* SeqGroupScnItems(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kItemTable, context, thread, pc);
}
uint32_t* SeqGroupScnSpawn(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kSpawnTable, context, thread, pc);
}

}  // extern "C"
