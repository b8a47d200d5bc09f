// Group 72: placing and moving fighters. Placement on the ground or at points, the model
// root moved by the move forms, turns, the walking, jumping and dashing velocities, the turn
// toward the aim target, the ballistic jump onto another fighter's bone and the entry beside
// the partner.
#include "battle/chr_aim_target.h"
#include "battle/motion_rate.h"
#include "core/base/math_curves.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "fighters/chr_facing.h"
#include "fighters/chr_movement.h"
#include "fighters/chr_placement.h"
#include "fighters/chr_props.h"
#include "fighters/chr_slots.h"
#include "fighters/stage_col_ray.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "render3d/view/battle_camera.h"
#include "render3d/view/view_camera.h"
#include "script/seq_commands.h"
#include "sdk/math.h"

namespace {

// The handlers here decode their operands and inline words from the command at cmd.pc, work on the
// fighter those name and return the address where the script goes on. Placement, move and turn act
// on the fighter or its model at once, while the walk, move, jump, dash and aim commands only
// store speeds, limits and frame counts in the fighter. An early return must still step past the
// command's words, or the script would resume inside its own data. Positions and the model's root
// are kept in step through after_move. kRows ties the sub-command numbers to the handlers, and
// SeqGroupFighterMotion runs that table.
constexpr float kFixed = 1.0f / 256.0f;         // script positions are n/256
// Angles are 16-bit, a full turn being 65536 units, so 0x4000 * kUnitToDegrees gives 90 degrees.
constexpr float kUnitToDegrees = 0.0054931640625f;  // 360 / 65536
constexpr int32_t kQuarterTurn = 0x4000;
constexpr uint32_t kTurnedAround = 0x200000;  // +528
constexpr uint32_t kTurning = 0x4000;         // +540
constexpr uint32_t kDirectionButtons = 0x0F;
// jump_to_bone stores this as the per-frame change of the vertical speed and also solves the
// starting speed with it, so both uses must keep the same value.
constexpr float kGravity = -0.0098f;
// In enter_beside_partner this is both the horizontal range within which the partner's target is
// the base point and the distance ahead of the partner used otherwise.
constexpr float kEntryReach = 3.5f;
constexpr float kBehindTarget = 0.03125f;
constexpr int32_t kRootNode = 0, kBodyNode = 3, kFootNodes[2] = {18, 21};

// The operand word is itself the object's address, so a zero word gives null. place_on_ground,
// distance_to, jump_to_bone and enter_beside_partner test for that, while face_toward hands it on.
FighterObject* fighter_of(const uint32_t* operand) { return reinterpret_cast<FighterObject*>(*operand); }
FighterObject* linked(uint32_t word) { return reinterpret_cast<FighterObject*>(word); }
ModelInstance* model_of(const FighterObject* f) { return reinterpret_cast<ModelInstance*>(f->model); }

// A fighter the command moves: it and its model must be there.
FighterObject* mover(const SeqCmd& cmd, const uint32_t* operand) {
  // The model is checked here once, so handlers that start with mover can use model_of(f) without
  // a test of their own.
  auto* f = SeqObject<FighterObject>(cmd, operand);
  if (f->model == 0) SeqFatal(cmd.context, cmd.pc, "fighter without a model");
  return f;
}

SdkVec3 position_of(const FighterObject* f) { return {f->position[0], f->position[1], f->position[2]}; }
void set_position(FighterObject* f, const SdkVec3& p) {
  f->position[0] = p.x;
  f->position[1] = p.y;
  f->position[2] = p.z;
}
// The translation is read from elements 12 to 14 of the node's matrix. A node without a matrix
// gives the origin and no error, so a form that measures from it computes with zeros.
SdkVec3 node_pos(ModelInstance* model, int32_t node) {
  const float* m = MdlNodeMatrix3(model, node);
  return m != nullptr ? SdkVec3{m[12], m[13], m[14]} : SdkVec3{0.0f, 0.0f, 0.0f};
}
float degrees_of(int32_t angle) { return static_cast<float>(angle) * kUnitToDegrees; }
// The operand is signed: 128 gives 0.5 and -256 gives -1.0.
float fixed(const uint32_t* operand) { return static_cast<float>(SeqInt(operand)) * kFixed; }
float horizontal_length(float x, float z) { return sqrtf(x * x + z * z); }

// The model moved: the previous position kept, the position and the props resynced.
void after_move(FighterObject* f) {
  ModelInstMovedHook(model_of(f));
  // This copy has to come before ChrSyncPositionFromModel, which renews position. After the
  // kPositionAt forms of move, position already holds the new point, so previous_position receives
  // that point as well.
  for (int i = 0; i < 3; ++i) f->previous_position[i] = f->position[i];
  ChrSyncPositionFromModel(f);
  ChrPropsFollowBones(f);
}

uint32_t* place_on_ground(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  FighterObject* f = fighter_of(ops.op[0]);
  if (f == nullptr) {
    cmd.thread->r[kSeqCondition] = 0;
    return ops.next;
  }
  const SdkVec3 origin = {0.0f, 0.0f, 0.0f};
  // The ground is probed at the world origin, so the fighter ends at x 0 and z 0 with angle 0.
  // Only the condition register tells the script whether there was a fighter; the result register
  // is left alone.
  const SdkVec3 ground = {0.0f, StgColGroundHeight(&origin), 0.0f};
  ChrPlaceAt(f, &ground, 0, 1);
  cmd.thread->r[kSeqCondition] = 1;
  return ops.next;
}

// Shared by the team and player forms, which need a fighter with a model. place calls ChrPlaceAt
// directly instead and leaves the model update out.
void place_and_update(FighterObject* f, const SdkVec3* point, int32_t angle) {
  ChrPlaceAt(f, point, angle, 1);
  ModelInstUpdateGmo(model_of(f));
}
uint32_t* place_team(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const int32_t angle = in.word();
  const int32_t team = SeqInt(ops.op[0]);
  // The team number is checked before it is used to look up a list; a number outside 0 to
  // kTeamLists - 1 stops the game.
  if (team < 0 || team >= kTeamLists) SeqFatal(cmd.context, cmd.pc, "team outside the four lists");
  // All fighters of the list receive the same point and angle. The next link is read after a
  // fighter has been placed, so placing must not unlink its node.
  for (TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
    place_and_update(node->object, SeqVecAt(ops.op[1]), angle);
  }
  return in.at;
}
uint32_t* place_player(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const int32_t angle = in.word();
  // An absent player is skipped without an error. The angle was already read, so in.at is right in
  // both cases.
  if (FighterObject* f = ChrGetByPlayer(SeqInt(ops.op[0]))) place_and_update(f, SeqVecAt(ops.op[1]), angle);
  return in.at;
}
uint32_t* place(const SeqCmd& cmd) {
  const SeqOperands<4> ops(cmd);
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  const SdkVec3* point = SeqVecAt(ops.op[1]);
  ChrPlaceAt(f, point, SeqInt(ops.op[2]), *ops.op[3] != 0 ? 1 : 0);
  // The point's height becomes the fighter's floor, from which forms 0, 1 and 14 of move measure.
  f->floor_value = point->y;
  return ops.next;
}

// The offset of C forward and E sideways (n/256) along the angle, D/256 up.
SdkVec3 along(int32_t angle, float forward, float up, float side) {
  // Forward at angle 0 is +z and sideways is +x, a quarter turn on: angle 0, forward 2 and side 1
  // give x 1 and z 2. The lengths must already be scaled by the caller.
  return {forward * MathSin16(angle) + side * MathSin16(angle + kQuarterTurn), up,
          forward * MathCos16(angle) + side * MathCos16(angle + kQuarterTurn)};
}
SdkVec3 plus(const SdkVec3& a, const SdkVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// Whether the fighter counts as turned around: a retired fighter asks its partner.
bool counts_turned(const FighterObject* f, const FighterObject* partner) {
  // The partner must not be null when f is off the field. Form 20, the only caller, returns before
  // this when there is no partner.
  const FighterObject* asked = (f->state_flags & kFighterOffField) != 0 ? partner : f;
  return (asked->state_flags & kTurnedAround) != 0;
}

// The last three operands stay as raw pointers because the form decides whether their words are
// read as n/256 integers or as floats.
struct MoveOperands {
  FighterObject* f;
  ModelInstance* model;
  const uint32_t* c;
  const uint32_t* d;
  const uint32_t* e;
};

// The root's new place by the form: a point for the root, an offset to move it by, or none.
enum class Move { kNone, kRootAt, kBy, kPositionAt };
struct MoveResult {
  Move kind = Move::kNone;
  SdkVec3 v = {0.0f, 0.0f, 0.0f};
};

// move_form sends only forms 0 to 3 here, so default stands for form 3. These forms use the
// model's nodes and floor_value and ignore the operands C, D and E.
MoveResult node_forms(const MoveOperands& m, int32_t form) {
  const SdkVec3 root = node_pos(m.model, kRootNode), body = node_pos(m.model, kBodyNode);
  const float ground = m.f->floor_value;
  switch (form) {
    case 0: {
      SdkVec3 p = body;
      // The root goes to the body node but at least 1.0 above the floor: with the floor at 0 and
      // the body at 0.4 the root is put at height 1.0.
      if (p.y < ground + 1.0f) p.y = ground + 1.0f;
      return {Move::kRootAt, p};
    }
    case 1: return {Move::kRootAt, {root.x, ground, root.z}};
    case 2: return {Move::kRootAt, {root.x, body.y, root.z}};
    default: {
      const SdkVec3 a = node_pos(m.model, kFootNodes[0]), b = node_pos(m.model, kFootNodes[1]);
      const float lower = a.y < b.y ? a.y : b.y;
      // The root drops by the height of the body above the lower of the two foot nodes. Root 1.0,
      // body 1.1 and lower foot 0.1 give 1.0 - (1.1 - 0.1) = 0.0.
      return {Move::kRootAt, {root.x, root.y - (body.y - lower), root.z}};
    }
  }
}

// Both readings of the operands and all linked fighters are fetched up front, and each form picks
// what it needs. A form whose fighter is missing returns the empty result, which is kNone, so the
// model stays where it is.
MoveResult move_form(const MoveOperands& m, int32_t form) {
  FighterObject* f = m.f;
  const SdkVec3 pos = position_of(f);
  const SdkVec3 fixed_offset = {fixed(m.c), fixed(m.d), fixed(m.e)};
  const SdkVec3 floats = {SeqFloat(m.c), SeqFloat(m.d), SeqFloat(m.e)};
  // The owner counts only for a companion. For other fighters it is null here even if the owner
  // field is filled, and forms 12 and 13 then do nothing.
  FighterObject* owner = (f->state_flags & kFighterCompanion) != 0 ? linked(f->owner) : nullptr;
  FighterObject* partner = linked(f->partner);
  FighterObject* target = ChrGetAimTarget(f);
  switch (form) {
    case 0: case 1: case 2: case 3: return node_forms(m, form);
    case 4: return {Move::kPositionAt, fixed_offset};
    case 5: return {Move::kPositionAt, floats};
    case 6: return {Move::kPositionAt, {floats.x, pos.y, pos.z}};
    case 7: return {Move::kPositionAt, {pos.x, floats.y, pos.z}};
    case 8: return {Move::kPositionAt, {pos.x, pos.y, floats.z}};
    // Form 9 turns the offset by the fighter's own facing, while forms 10 and 11 apply theirs
    // along the world axes. Forms 12 and 13 make the same distinction around the owner.
    case 9: return {Move::kBy, along(f->facing, fixed_offset.x, fixed_offset.y, fixed_offset.z)};
    case 10: return {Move::kBy, fixed_offset};
    case 11: return {Move::kBy, floats};
    case 12:
      if (owner == nullptr) return {};
      return {Move::kPositionAt, plus(position_of(owner), along(owner->facing, fixed_offset.x, fixed_offset.y, fixed_offset.z))};
    case 13:
      if (owner == nullptr) return {};
      return {Move::kPositionAt, plus(position_of(owner), fixed_offset)};
    case 14: {
      // The depth below the ground the fighter may reach, from C.
      const float depth = fixed_offset.x;
      // With C = 64 the depth is 0.25: a fighter 0.5 below its floor is brought up to 0.25 below
      // it, one 0.1 below stays. The small tolerance keeps a fighter standing at the limit from
      // being set again.
      if ((pos.y - f->floor_value) + 0.0001f >= -depth) return {};
      return {Move::kRootAt, {pos.x, f->floor_value - depth, pos.z}};
    }
    case 15: {
      SdkVec3 turned;
      // Only E is used, along the root node's own z axis. The turn comes from the node's world
      // matrix, so a tilted root also changes the height, which form 9 with its facing angle
      // cannot do.
      const SdkVec3 forward = {0.0f, 0.0f, fixed_offset.z};
      const auto* world = reinterpret_cast<const SdkMat4*>(MdlNodeWorldMatrix(m.model, kRootNode));
      if (world == nullptr) return {};
      MtxRotateVector(&turned, world, &forward);
      return {Move::kBy, turned};
    }
    case 16:
      if (partner == nullptr) return {};
      return {Move::kPositionAt, plus(position_of(partner), along(partner->facing, fixed_offset.x, fixed_offset.y, fixed_offset.z))};
    case 17: case 18: {
      const FighterObject* other = form == 17 ? partner : target;
      if (other == nullptr) return {};
      const int32_t a = other->facing;
      // The sideways direction flips for a fighter that is turned around, so E keeps its side
      // relative to that fighter. a - 0x3FFE is a quarter turn the other way to within two units,
      // about 0.01 degrees.
      const int32_t side = (other->state_flags & kTurnedAround) != 0 ? a - 0x3FFE : a + kQuarterTurn;
      SdkVec3 p = position_of(other);
      p.x += fixed_offset.x * MathSin16(a) + fixed_offset.z * MathSin16(side);
      p.z += fixed_offset.x * MathCos16(a) + fixed_offset.z * MathCos16(side);
      // The height is absolute and does not start from the other fighter: 0 for form 17, which
      // ignores D, and D/256 for form 18.
      p.y = form == 17 ? 0.0f : fixed_offset.y;
      return {Move::kPositionAt, p};
    }
    case 19: {
      if (target == nullptr) return {};
      const SdkVec3 t = position_of(target);
      // The point lies 1/32 from the target in the direction the target faces, at height 0
      // whatever the target's own height is.
      return {Move::kPositionAt, {t.x + MathSin16(target->facing) * kBehindTarget, 0.0f,
                                  t.z + MathCos16(target->facing) * kBehindTarget}};
    }
    // C is an angle in float degrees around the partner and D the distance in n/256. With the
    // partner facing 0, C = 90 and D = 256, the fighter goes 1.0 to +x if it counts as turned and
    // 1.0 to -x otherwise.
    case 20: {
      if (partner == nullptr) return {};
      float c = floats.x;
      if (!counts_turned(f, partner)) c = -c;
      const int32_t angle = partner->facing + SeqDegreesAngle(c);
      const SdkVec3 p = position_of(partner);
      return {Move::kPositionAt, {p.x + MathSin16(angle) * fixed_offset.y, p.y, p.z + MathCos16(angle) * fixed_offset.y}};
    }
    case 21: {
      if (target == nullptr || target->model == 0) return {};
      // The model moves by the difference in height of the two body nodes, so they end level: a
      // target body at 1.4 and an own body at 1.1 give a rise of 0.3.
      const float rise = node_pos(model_of(target), kBodyNode).y - node_pos(m.model, kBodyNode).y;
      return {Move::kBy, {0.0f, rise, 0.0f}};
    }
    default: return {};
  }
}

// kPositionAt writes both the fighter's position and the model's root. kRootAt and kBy change only
// the model, and the position follows in after_move. That call also runs for kNone, so a form that
// moves nothing still refreshes previous_position and the props.
uint32_t* move(const SeqCmd& cmd) {
  const SeqOperands<5> ops(cmd);
  FighterObject* f = mover(cmd, ops.op[0]);
  const MoveOperands m = {f, model_of(f), ops.op[2], ops.op[3], ops.op[4]};
  const MoveResult r = move_form(m, SeqInt(ops.op[1]));
  switch (r.kind) {
    case Move::kPositionAt:
      set_position(f, r.v);
      MdlSetRootPos(m.model, &r.v);
      break;
    case Move::kRootAt: MdlSetRootPos(m.model, &r.v); break;
    case Move::kBy: MdlMoveBy(m.model, &r.v); break;
    case Move::kNone: break;
  }
  after_move(f);
  return ops.next;
}

enum TurnMode : int32_t { kSetYaw, kRotate, kOwnerFacing, kPartnerFacing };
// Only the model is turned here; the facing field is not written. A missing owner or partner and
// an unknown mode leave the yaw as it was, and the owner's facing is used here without the
// companion test of move_form.
uint32_t* turn(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  FighterObject* f = mover(cmd, ops.op[0]);
  const int32_t angle = SeqInt(ops.op[2]);
  switch (SeqInt(ops.op[1])) {
    case kSetYaw: MdlSetYaw(model_of(f), angle); break;
    case kRotate: MdlRotateY(model_of(f), angle); break;
    case kOwnerFacing:
      if (const FighterObject* owner = linked(f->owner)) MdlSetYaw(model_of(f), owner->facing);
      break;
    case kPartnerFacing:
      if (const FighterObject* partner = linked(f->partner)) MdlSetYaw(model_of(f), partner->facing);
      break;
    default: break;
  }
  return ops.next;
}

uint32_t* set_facing_word(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  f->facing = static_cast<int32_t>(static_cast<float>(*ops.op[1]) * kUnitToDegrees);
  return ops.next;
}

uint32_t* face_toward(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(ChrFaceToward(fighter_of(ops.op[0]), fighter_of(ops.op[1]), SeqInt(ops.op[2]))));
  return ops.next;
}

// Three operands are decoded only to find the next command; registers and fighters stay untouched.
uint32_t* operands_only(const SeqCmd& cmd) { return SeqOperands<3>(cmd).next; }

enum AimMode : int32_t { kWithin, kBeyond, kTurnAway, kTurnBack };
uint32_t* turn_to_target(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  // The declarators are evaluated from left to right, so the script's order is frames, mode, limit
  // and step, the last two in degrees. All four are read before the target test, so without a
  // target the script goes on correctly and the turn fields keep their values.
  const int32_t n = in.word(), mode = in.word(), limit = in.word(), step = in.word();
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  const FighterObject* t = ChrGetAimTarget(f);
  if (t == nullptr) return in.at;
  const int32_t toward = MathAtan2Angle16(t->position[0] - f->position[0], t->position[2] - f->position[2]);
  // The cast to 16 bits gives the shorter way round. Toward 0x1000 from facing 0xF000 the plain
  // difference is -0xE000, but d becomes 0x2000, which is 45 degrees.
  const int32_t d = static_cast<int16_t>(toward - f->facing);
  // The limit is the whole arc and h the part on one side: a limit of 90 degrees gives 0x2000, or
  // 45 degrees to the left and right.
  const int32_t h = SeqDegreesAngle(static_cast<float>(limit)) / 2;
  const int32_t s = SeqDegreesAngle(static_cast<float>(step));
  const int32_t magnitude = d < 0 ? -d : d;
  int32_t count = 0;
  switch (mode) {
    case kWithin: case kBeyond: {
      // kWithin needs the target inside the arc and kBeyond needs it outside; a target exactly at
      // h passes both. A refusal clears the turning bit and stores 0 frames, leaving turn_limit
      // and turn_step as they were.
      const bool refused = mode == kWithin ? magnitude > h : magnitude < h;
      if (refused) {
        f->status[kFighterStatus540] &= ~kTurning;
        break;
      }
      // The sign of turn_limit carries the direction of the test: positive for kWithin and
      // negative for kBeyond.
      f->turn_limit = mode == kWithin ? h : -h;
      // Without a step the turn spreads over the frames (none: no step).
      f->turn_step = s != 0 ? s : n != 0 ? h / n : 0;
      f->status[kFighterStatus540] |= kTurning;
      count = n;
      break;
    }
    case kTurnAway: case kTurnBack:
      // These two modes start the turn whatever the target's angle is. A step of 0 stays 0 here
      // and is not derived from the frames as in the modes above.
      f->turn_limit = mode == kTurnAway ? h : -h;
      f->turn_step = s;
      f->status[kFighterStatus540] |= kTurning;
      count = n;
      break;
    // Another mode sets only the limit. The turning bit keeps its state, but turn_frames still
    // becomes 0 below.
    default: f->turn_limit = h; break;
  }
  f->turn_frames = count;
  return in.at;
}

uint32_t* set_walk(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const float forward = in.real(), back = in.real();
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  const float k = BtlMoveSpeedFactor(f, 1.0f);
  // The first float becomes the speed and the second its change, the same for x and z. Both are
  // scaled by the fighter's speed factor, so their ratio stays as the script gave it.
  f->speed_x = f->speed_z = forward * k;
  f->speed_x_change = f->speed_z_change = back * k;
  return in.at;
}

uint32_t* add_walk(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const float d = in.real(), lo = in.real(), hi = in.real();
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  // The bounds apply to the stored speed, which set_walk has already scaled, while d, lo and hi
  // come from the script unscaled. The two axes are clamped separately.
  f->speed_x = MathClampAddFloat(f->speed_x, d, lo, hi);
  f->speed_z = MathClampAddFloat(f->speed_z, d, lo, hi);
  return in.at;
}

// A mode the command does not know leaves the pc inside its words: the game stops.
[[noreturn]] void unknown_mode(const SeqCmd& cmd) { SeqFatal(cmd.context, cmd.pc, "movement mode unknown"); }

float facing_degrees(const FighterObject* f) { return degrees_of(f->facing); }
// The fraction is cut off before wrapping, so 90.7 degrees is stored as 90.
float wrapped(float degrees) { return static_cast<float>(MathWrapDegInt(static_cast<int32_t>(degrees))); }
float velocity_length(const FighterObject* f) { return horizontal_length(f->root_motion[0], f->root_motion[2]); }

// The direction of a free walk from the camera and the stick; false without a camera.
bool camera_direction(const FighterObject* f, int32_t g, float& direction) {
  // Without a camera the direction is not written, and mode 4 of set_move then leaves both speed
  // and direction alone.
  if (BattleCameraCurrent() == nullptr) return false;
  const SdkVec4* axis = MtxAxisX(ViewMatrix(ViewGetCurrent()));
  const int32_t c = MathAtan2Angle16(axis->x, axis->z);
  const int32_t stick = SeqDegreesAngle(static_cast<float>(f->input.pad_values[8]));
  // The cast wraps the difference to one turn around zero before it becomes degrees. The quarter
  // turn here and the 90 degrees below together take off half a turn.
  const int32_t relative = static_cast<int16_t>(c - stick - kQuarterTurn);
  direction = wrapped(degrees_of(relative) - 90.0f + static_cast<float>(g));
  return true;
}

// speed_set tells whether v goes through BtlJumpFactor at the end. Mode 2 writes carried_speed
// itself and must leave the flag false, or its speed would be replaced by the factor of 0.
uint32_t* set_move(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t mode = in.word();
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  bool speed_set = false;
  float v = 0.0f;
  switch (mode) {
    case 0: {
      v = in.real();
      // g is in 1/65536 turns here, so 0x2000 adds 45 degrees; modes 3 and 4 take whole degrees.
      const int32_t g = in.word();
      f->carried_direction = wrapped(facing_degrees(f) + degrees_of(g));
      speed_set = true;
      break;
    }
    case 1: v = in.real(), speed_set = true; break;
    case 2: {
      const float h = velocity_length(f);
      // The speed carried over from the root motion is capped at 0.1: a motion of 0.3 in x and 0.4
      // in z has length 0.5 and is stored as 0.1.
      f->carried_speed = h < -0.01f ? -0.01f : h > 0.1f ? 0.1f : h;
      f->carried_direction = facing_degrees(f);
      break;
    }
    case 3: {
      uint32_t *s = nullptr, *g = nullptr;
      // The inner call runs first, so the script holds the speed operand before the angle operand.
      // Swapping the nesting would swap the two.
      in.at = SeqOpNext(cmd, &g, SeqOpNext(cmd, &s, in.at));
      v = SeqFloat(s);
      f->carried_direction = wrapped(facing_degrees(f) + static_cast<float>(SeqInt(g)));
      speed_set = true;
      break;
    }
    case 4: {
      const float s = in.real();
      const int32_t g = in.word();
      // Without a direction button the speed is set from 0 and the old direction stays. With one,
      // the speed applies only if a camera gave a direction.
      if ((f->input.held & kDirectionButtons) == 0) {
        speed_set = true;
      } else if (camera_direction(f, g, f->carried_direction)) {
        v = s, speed_set = true;
      }
      break;
    }
    default: unknown_mode(cmd);
  }
  if (speed_set) f->carried_speed = BtlJumpFactor(f, 5, v);
  return in.at;
}

// The slide values are stored as the script gives them, without the factor that set_move applies.
// Mode 2 changes speed and change but keeps the direction of an earlier command.
uint32_t* set_move_2(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t mode = in.word();
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  switch (mode) {
    case 0: {
      f->slide_speed = in.real();
      f->slide_change = in.real();
      f->slide_direction = wrapped(facing_degrees(f) + static_cast<float>(in.word()));
      break;
    }
    case 1: {
      uint32_t *s = nullptr, *t = nullptr, *g = nullptr;
      // The nesting decodes speed, change and angle in that order, the innermost call first.
      in.at = SeqOpNext(cmd, &g, SeqOpNext(cmd, &t, SeqOpNext(cmd, &s, in.at)));
      f->slide_speed = SeqFloat(s);
      f->slide_change = SeqFloat(t);
      f->slide_direction = wrapped(facing_degrees(f) + static_cast<float>(SeqInt(g)));
      break;
    }
    case 2: f->slide_speed = in.real(), f->slide_change = in.real(); break;
    case 3:
      // The float is a share of the present root motion: 0.5 with a motion length of 0.2 gives a
      // slide speed of 0.1.
      f->slide_speed = in.real() * velocity_length(f);
      f->slide_change = in.real();
      f->slide_direction = facing_degrees(f);
      break;
    default: unknown_mode(cmd);
  }
  return in.at;
}

uint32_t* distance_to(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  const FighterObject* a = fighter_of(ops.op[0]);
  const FighterObject* b = fighter_of(ops.op[1]);
  if (a == nullptr || b == nullptr) {
    SeqSetResult(cmd.thread, 0);
    return ops.next;
  }
  const SdkVec3 pa = position_of(a), pb = position_of(b);
  const float distance = VecDistance(&pa, &pb);
  // The register takes the float's bits; an assignment would convert the distance to an integer.
  // The condition is set to 1 apart from it, so two fighters at the same point differ from a
  // missing fighter, which gives 0 in both registers.
  memcpy(&cmd.thread->r[kSeqResult], &distance, sizeof distance);
  cmd.thread->r[kSeqCondition] = 1;
  return ops.next;
}

float flat_distance(const SdkVec3& a, const SdkVec3& b) { return horizontal_length(a.x - b.x, a.z - b.z); }

uint32_t* jump_to_bone(const SeqCmd& cmd) {
  const SeqOperands<7> ops(cmd);
  FighterObject* b = fighter_of(ops.op[1]);
  const int32_t n = SeqInt(ops.op[2]);
  // A count below 1 is refused because the speeds are divided by it. This test also comes before
  // the first fighter is resolved.
  if (b == nullptr || n < 1) return ops.next;
  auto* a = SeqObject<FighterObject>(cmd, ops.op[0]);
  if (b->model == 0) SeqFatal(cmd.context, cmd.pc, "fighter without a model");
  const auto* world = reinterpret_cast<const SdkMat4*>(MdlNodeWorldMatrix(model_of(b), SeqInt(ops.op[3])));
  if (world == nullptr) SeqFatal(cmd.context, cmd.pc, "node outside the model");
  // The offsets are hundredths in the node's own space, so 50 means 0.5 along the node's axis
  // before the world matrix is applied.
  const SdkVec3 offset = {SeqFloat(ops.op[4]) * 0.01f, SeqFloat(ops.op[5]) * 0.01f, SeqFloat(ops.op[6]) * 0.01f};
  SdkVec3 target;
  MtxTransformPoint(&target, world, &offset);
  const SdkVec3 pa = position_of(a), pb = position_of(b);
  const float frames = static_cast<float>(n);
  float speed = flat_distance(pa, target) / frames;
  // When the jumper is nearer to the other fighter than the bone point is, the jump has to carry
  // it away, so the speed is negative. At distance 1, with the point at 2 on the same side and 20
  // frames, it is -0.05.
  if (flat_distance(pb, pa) < flat_distance(pb, target)) speed = -speed;
  a->speed_forward = speed;
  a->speed_forward_change = 0.0f;
  a->speed_y_change = kGravity;
  // This solves target.y = pa.y + v * n + g * n * n / 2 for v. At equal heights and n = 20 the
  // gravity term is -1.96, so the starting speed is 0.098.
  a->speed_y = -((pa.y - target.y) + kGravity * frames * frames / 2.0f) / frames;
  return ops.next;
}

uint32_t* enter_beside_partner(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const float f0 = in.real(), f1 = in.real(), f2 = in.real();
  const int32_t n = in.word();
  FighterObject* f = fighter_of(ops.op[0]);
  const FighterObject* p = f != nullptr ? linked(f->partner) : nullptr;
  if (p == nullptr) return in.at;
  if (f->model == 0) SeqFatal(cmd.context, cmd.pc, "fighter without a model");
  float h = 0.0f, w = f1, y = 0.0f;
  // The loop runs the entry ahead of time: h is the horizontal way and y the height gained in n
  // frames. With f0 0.1, f1 0.2, f2 -0.01 and n 3, h is 0.3 and y is 0.2 + 0.19 + 0.18 = 0.57.
  for (int32_t i = 0; i < n; ++i) {
    h += f0;
    y += w;
    w += f2;
  }
  const int32_t pa = p->facing;
  const FighterObject* t = linked(p->target);
  // Without a target for the partner the fighter is not placed, but after_move still runs.
  if (t != nullptr) {
    const SdkVec3 pp = position_of(p), tp = position_of(t);
    const SdkVec3 base = flat_distance(pp, tp) < kEntryReach
                             ? SdkVec3{tp.x, 0.0f, tp.z}
                             : SdkVec3{pp.x + MathSin16(pa) * kEntryReach, pp.y, pp.z + MathCos16(pa) * kEntryReach};
    // The start lies back from the base by the path just summed, so moving along the partner's
    // facing with those speeds reaches the base after n frames.
    const SdkVec3 at = {base.x - h * MathSin16(pa), base.y - y, base.z - h * MathCos16(pa)};
    set_position(f, at);
    MdlSetRootPos(model_of(f), &at);
  }
  after_move(f);
  return in.at;
}

constexpr uint32_t kNodeOffsetWord = 80;  // the node state's three offset words
uint32_t* clear_node_offset(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  FighterObject* f = mover(cmd, ops.op[0]);
  uint8_t* state = MdlNodeState(model_of(f), SeqInt(ops.op[1]));
  if (state == nullptr) SeqFatal(cmd.context, cmd.pc, "node outside the model");
  // The 12 bytes are the three 4-byte words that start at byte 80 of the node's state.
  memset(state + kNodeOffsetWord, 0, 12);
  return ops.next;
}

// These numbers choose the kind of factor in BtlJumpFactor. set_move passes the same 5 as
// kJumpSpeed for its carried speed.
enum : uint32_t { kJumpAdd = 6, kJumpSpeed = 5, kJumpGravity = 9 };
uint32_t* set_jump(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t mode = in.word();
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  if (mode == 1) {
    // Mode 1 reads one float, adds to the present vertical speed and leaves its change alone. Mode
    // 0 reads two and replaces both.
    f->speed_y += BtlJumpFactor(f, kJumpAdd, in.real());
  } else if (mode == 0) {
    const float v = in.real(), g = in.real();
    f->speed_y = BtlJumpFactor(f, kJumpSpeed, v);
    f->speed_y_change = BtlJumpFactor(f, kJumpGravity, g);
  } else {
    unknown_mode(cmd);
  }
  return in.at;
}

uint32_t* set_dash(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  // The mode word comes before the two floats, and a value other than 0 stops the game before they
  // are read.
  if (in.word() != 0) unknown_mode(cmd);
  const float forward = in.real(), back = in.real();
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  const float k = BtlMoveSpeedFactor(f, 1.0f);
  f->speed_side = forward * k;
  f->speed_side_change = back * k;
  return in.at;
}

// The first column is the sub-command number and the middle one the argument a handler can read as
// cmd.arg. It is 0 in all rows here, since no handler in this table uses it.
constexpr SeqSubRow kRows[] = {
    {0, 0, place_on_ground},   {1, 0, place_team},     {2, 0, place},           {3, 0, move},
    {4, 0, turn},              {5, 0, set_facing_word}, {6, 0, face_toward},    {7, 0, operands_only},
    {8, 0, turn_to_target},    {9, 0, set_walk},       {10, 0, add_walk},       {11, 0, set_move},
    {12, 0, set_move_2},       {13, 0, distance_to},   {14, 0, jump_to_bone},   {15, 0, place_player},
    {16, 0, enter_beside_partner}, {17, 0, clear_node_offset}, {18, 0, set_jump}, {19, 0, set_dash},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupFighterMotion(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
