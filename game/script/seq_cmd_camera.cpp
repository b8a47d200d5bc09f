// Group 63, the battle camera: created, moded, stepped, applied and shaken, its scripted moves
// (eye, target, roll, field of view and the scalar move) programmed in world coordinates, by
// a fighter's bone, from the current values or with a start delay, its paths bound from the
// program's package and the view's orientation read back.
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "render3d/model/model_instance.h"
#include "render3d/view/battle_camera.h"
#include "render3d/view/cam_track.h"
#include "script/seq_commands.h"
#include "core/base/seq_numbers.h"
#include "shared/fighter_object.h"

namespace {

// A full turn is 65536 angle units, so 16384 units times this factor gives 90 degrees. The next
// constant is the inverse, 65536 / 360.
constexpr float kAngleToDegrees = 360.0f / 65536.0f;
constexpr float kDegreesToAngle = 182.04444f;
constexpr float kRadiansToDegrees = 57.29578f;
// A bit within the status word indexed by kStatusWord, so the two are used together.
constexpr uint32_t kStatusCameraFree = 0x80;
constexpr int32_t kStatusWord = 7;  // +560
// The first number is compared with the action of the fighter the command names, the second with
// the action of that fighter's target.
constexpr int32_t kActionFreesCamera = 227, kActionFreesCameraTarget = 228;
constexpr int32_t kHoldMode = 2;
constexpr int kPathWords = 5;
constexpr int32_t kUpright = 1;

// Goes through SeqObject with the command at hand, whereas set_mode, battle and factor take the
// operand word directly as the camera's address.
BattleCamera* camera_at(const SeqCmd& cmd, const uint32_t* operand) {
  return SeqObject<BattleCamera>(cmd, operand);
}
FighterObject* fighter_at(const uint32_t* operand) { return reinterpret_cast<FighterObject*>(*operand); }

// Frames, curve (at most half the frames, rounded toward zero) and counter.
template <typename Move>
void program(Move* move, int32_t frames, int32_t curve, int32_t delay) {
  // The counter starts at minus the delay, so a delay of 10 starts it at -10 and no delay starts
  // it at 0. The curve limit uses integer division: 7 frames with a curve of 5 keep a curve of 3,
  // and a single frame leaves no curve at all. The end points or values are not touched here, so
  // the caller must store them itself.
  move->active = 1;
  move->counter = -delay;
  move->frames = frames;
  move->curve = curve > frames / 2 ? frames / 2 : curve;
}
// Without `local` the local slots keep whatever an earlier move left in them. The world and bone
// moves leave them alone, and the two point_move_local handlers fill them.
void program_points(CamPointMove* move, const SdkVec3& start, const SdkVec3& end, bool local) {
  move->start = start;
  move->end = end;
  if (!local) return;
  move->local_start = start;
  move->local_end = end;
}
// `which` must already be masked with kTarget. An arg passed whole would pick the target as soon
// as one of the from bits was set. current_point and orbit_point use the same convention, so the
// point read and the move written belong together.
CamPointMove* point_move(BattleCamera* cam, uint32_t which) {
  return which == 0 ? &cam->eye_move : &cam->target_move;
}
const SdkVec3& current_point(const BattleCamera* cam, uint32_t which) {
  return which == 0 ? cam->eye : cam->target;
}
const SdkVec3& orbit_point(const BattleCamera* cam, uint32_t which) {
  return which == 0 ? cam->orbit_eye : cam->orbit_target;
}

// The row's arg for the point moves: bit 0 the target (else the eye), bit 1 from the current
// point, bit 2 from the orbit point.
enum PointMoveArg : uint8_t { kTarget = 1, kFromCurrent = 2, kFromOrbit = 4 };

// The inline data is frames, curve, start and end, but a row with a from bit has no start in its
// data. Reading one anyway would take the end for the start and leave the pc inside the next
// command.
uint32_t* point_move_world(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  BattleCamera* cam = camera_at(cmd, in.op[0]);
  SeqInline words{in.next};
  const int32_t frames = words.word(), curve = words.word();
  const uint32_t which = cmd.arg & kTarget;
  // The start is a copy, so replacing it below does not move the camera. If both from bits were
  // set, the orbit point would win.
  SdkVec3 start = (cmd.arg & kFromOrbit) != 0 ? orbit_point(cam, which) : current_point(cam, which);
  if ((cmd.arg & (kFromCurrent | kFromOrbit)) == 0) start = words.vec();
  const SdkVec3 end = words.vec();
  CamPointMove* move = point_move(cam, which);
  program(move, frames, curve, 0);
  program_points(move, start, end, false);
  return words.at;
}

// Points carried by the matrix of a fighter's node; nothing but the pc step without one.
uint32_t* point_move_bone(const SeqCmd& cmd) {
  // A is the camera, B the fighter and C the node. The given points are in the node's space and
  // are stored in world coordinates as the node stands now, so the move does not follow the node
  // afterwards.
  const SeqOperands<3> in(cmd);
  BattleCamera* cam = camera_at(cmd, in.op[0]);
  const FighterObject* fighter = SeqObject<FighterObject>(cmd, in.op[1]);
  SeqInline words{in.next};
  const int32_t frames = words.word(), curve = words.word();
  const uint32_t which = cmd.arg & kTarget;
  const bool from_current = (cmd.arg & kFromCurrent) != 0;
  SdkVec3 start = current_point(cam, which);
  // The start is read from the inline data when it does not come from the camera. Both points are
  // consumed before the matrix is tested, which is what lets the early return below hand back the
  // right pc.
  const SdkVec3 given_start = from_current ? start : words.vec();
  const SdkVec3 given_end = words.vec();
  auto* model = reinterpret_cast<ModelInstance*>(fighter->model);
  const float* matrix = model != nullptr ? MdlNodeMatrix3(model, SeqInt(in.op[2])) : nullptr;
  if (matrix == nullptr) return words.at;
  const auto* carried = reinterpret_cast<const SdkMat4*>(matrix);
  // A start taken from the camera is already in world coordinates, so carrying it by the node's
  // matrix would displace it. The end is transformed in both cases.
  if (!from_current) MtxTransformPoint(&start, carried, &given_start);
  SdkVec3 end;
  MtxTransformPoint(&end, carried, &given_end);
  CamPointMove* move = point_move(cam, which);
  program(move, frames, curve, 0);
  program_points(move, start, end, false);
  return words.at;
}

// Operands B-G the start and end, inline frames, curve, delay and one word not read; the
// local slots take the points too.
uint32_t* point_move_local(const SeqCmd& cmd) {
  const SeqOperands<7> in(cmd);
  BattleCamera* cam = camera_at(cmd, in.op[0]);
  SeqInline words{in.next};
  const int32_t frames = words.word(), curve = words.word(), delay = words.word();
  // Read just to move past the unused fourth word; otherwise the returned pc would point at it
  // instead of the next command.
  words.word();
  const SdkVec3 start{SeqFloat(in.op[1]), SeqFloat(in.op[2]), SeqFloat(in.op[3])};
  const SdkVec3 end{SeqFloat(in.op[4]), SeqFloat(in.op[5]), SeqFloat(in.op[6])};
  CamPointMove* move = point_move(cam, cmd.arg & kTarget);
  program(move, frames, curve, delay);
  program_points(move, start, end, true);
  return words.at;
}

// Frames B, delay C, the points D-I; inline curve and select (z taken from x).
uint32_t* point_move_local_operands(const SeqCmd& cmd) {
  // Unlike point_move_local, the frames and the delay come from operands, so a script can compute
  // them at run time. The curve still comes from the inline words.
  const SeqOperands<9> in(cmd);
  BattleCamera* cam = camera_at(cmd, in.op[0]);
  SeqInline words{in.next};
  const int32_t curve = words.word(), select = words.word();
  SdkVec3 start{SeqFloat(in.op[3]), SeqFloat(in.op[4]), SeqFloat(in.op[5])};
  SdkVec3 end{SeqFloat(in.op[6]), SeqFloat(in.op[7]), SeqFloat(in.op[8])};
  // With select set, a start of (1, 2, 9) becomes (1, 2, 1), and the z operands have no effect.
  // They are still part of the command and are decoded either way.
  if (select != 0) {
    start.z = start.x;
    end.z = end.x;
  }
  CamPointMove* move = point_move(cam, cmd.arg & kTarget);
  program(move, SeqInt(in.op[1]), curve, SeqInt(in.op[2]));
  program_points(move, start, end, true);
  return words.at;
}

// The roll (arg 0) or field-of-view (arg 1) move in degrees; with bit 1 from the current
// value.
float current_value(const BattleCamera* cam, uint32_t fov) {
  // The field-of-view move works on half of the stored angle: a stored 16384 gives 8192 units, a
  // start of 45 degrees. The roll is converted whole. An end value for the field of view is
  // therefore a half angle too.
  if (fov != 0) return static_cast<float>(cam->fov / 2) * kAngleToDegrees;
  return static_cast<float>(cam->roll) * kAngleToDegrees;
}
// Here bit 0 of the arg means the field of view and not the target point, while bit 1 keeps its
// meaning from the point moves. The inline order is frames, curve, start if given, then end, so
// the start must be read before the end.
uint32_t* value_move(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  BattleCamera* cam = camera_at(cmd, in.op[0]);
  SeqInline words{in.next};
  const int32_t frames = words.word(), curve = words.word();
  const uint32_t fov = cmd.arg & 1;
  const float start = (cmd.arg & kFromCurrent) != 0 ? current_value(cam, fov) : words.real();
  CamValueMove* move = fov != 0 ? &cam->fov_move : &cam->roll_move;
  program(move, frames, curve, 0);
  move->start = start;
  move->end = words.real();
  return words.at;
}
// Works on the first scalar move of the camera. A non-zero arg starts from the move's present
// value and has no start in the inline data. The value itself is not written here, just the start
// and the end.
uint32_t* scalar_move(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  CamScalarMove* move = &camera_at(cmd, in.op[0])->scalar_moves[0];
  SeqInline words{in.next};
  const int32_t frames = words.word(), curve = words.word();
  const float start = cmd.arg != 0 ? move->value : words.real();
  program(move, frames, curve, 0);
  move->start = start;
  move->end = words.real();
  return words.at;
}
// Programs an eye move whose start and end are both the present eye, so the eye stays in place for
// the given frames. Then it switches the camera to the hold mode. The target move is left as it
// was.
uint32_t* hold_here(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  BattleCamera* cam = camera_at(cmd, in.op[0]);
  SeqInline words{in.next};
  program(&cam->eye_move, words.word(), 0, 0);
  program_points(&cam->eye_move, cam->eye, cam->eye, false);
  CamSetMode(cam, kHoldMode, 0);
  return words.at;
}

// ---- the camera's own calls

uint32_t* create(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  // The script receives the camera that CamCreate returns as its result word.
  SeqSetResult(cmd.thread, SeqWordOf(CamCreate(camera_at(cmd, in.op[0]))));
  return in.next;
}
// Makes a handler out of a camera function that takes nothing else and returns nothing. The
// function is a template argument, so such rows need no arg to tell them apart.
template <void (*fn)(BattleCamera*)>
uint32_t* camera_call(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  fn(camera_at(cmd, in.op[0]));
  return in.next;
}
uint32_t* set_mode(const SeqCmd& cmd) {
  const SeqOperands<3> in(cmd);
  // Mode and extra value are passed on without a range test here.
  CamSetMode(reinterpret_cast<BattleCamera*>(*in.op[0]), SeqInt(in.op[1]), SeqInt(in.op[2]));
  return in.next;
}
// Steps over two operands and one inline word and has no other effect. The extra word must be
// counted, or the script would run it as a command.
uint32_t* empty_hook(const SeqCmd& cmd) { return SeqOperands<2>(cmd).next + 1; }
uint32_t* battle(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  // Selector 0 registers the operand's camera as the battle camera; another value returns the
  // registered one. The operand is decoded in both cases, because its length decides where the
  // next command starts.
  if (SeqByte2(cmd.pc) == 0) {
    CamRegisterBattle(reinterpret_cast<BattleCamera*>(*op));
  } else {
    SeqSetResult(cmd.thread, SeqWordOf(CamGetBattle()));
  }
  return next;
}
// Camera words the scripts write by their offsets: +28 a script word, +472 a factor.
constexpr uint32_t kScriptWord = 28, kFactorWord = 472;
// The offset counts bytes, hence the step through a byte pointer. Adding 28 to a word pointer
// would land 112 bytes in.
uint32_t* camera_word(BattleCamera* cam, uint32_t offset) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(cam) + offset);
}
// Stores the inline word's bits as they are, with no conversion, so the word's meaning is left to
// its reader.
uint32_t* script_word(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  SeqInline words{in.next};
  *camera_word(camera_at(cmd, in.op[0]), kScriptWord) = static_cast<uint32_t>(words.word());
  return words.at;
}
// The operand is decoded for its length alone, and its value is not used.
uint32_t* one_ignored(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  return SeqOp1(cmd, &op);
}
uint32_t* shake(const SeqCmd& cmd) {
  const SeqOperands<5> in(cmd);
  // The script's order differs from the call's: the integers are operands B and E, and the floats
  // C and D stand between them. Passing the operands straight through in order would mix up the
  // values.
  CamRequestShake(camera_at(cmd, in.op[0]), SeqInt(in.op[1]), SeqInt(in.op[4]), SeqFloat(in.op[2]),
                  SeqFloat(in.op[3]));
  return in.next;
}
uint32_t* event_active(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  // The answer is cut to one byte before it becomes the result word, so the upper 24 bits the
  // script sees are zero.
  SeqSetResult(cmd.thread, static_cast<uint8_t>(CamIsEventActive(camera_at(cmd, in.op[0]))));
  return in.next;
}
// While the event runs, the command returns SeqHold's pc in place of the next command's. Use
// event_active when the script should get the answer and carry on.
uint32_t* wait_event(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  return CamIsEventActive(camera_at(cmd, in.op[0])) ? SeqHold(cmd) : in.next;
}
// A fighter frees the camera by its status bit or its action; a missing target frees nothing.
bool frees_camera(const FighterObject* fighter, int32_t action) {
  // The target of a fighter may be null, which counts as not freeing, so the caller can pass it
  // without a test of its own.
  if (fighter == nullptr) return false;
  return (fighter->status[kStatusWord] & kStatusCameraFree) != 0 || fighter->action == action;
}
uint32_t* wait_event_fighters(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  BattleCamera* cam = camera_at(cmd, in.op[0]);
  const FighterObject* fighter = SeqObject<FighterObject>(cmd, in.op[1]);
  const auto* target = reinterpret_cast<const FighterObject*>(fighter->target);
  // This comes before the event test, so a freed camera lets the script go on even while the event
  // is still active. A fighter in action 227 or a target in action 228 is enough. The same numbers
  // the other way round, without the status bit, free nothing.
  if (frees_camera(fighter, kActionFreesCamera) || frees_camera(target, kActionFreesCameraTarget)) {
    return in.next;
  }
  return CamIsEventActive(cam) ? SeqHold(cmd) : in.next;
}
uint32_t* yaw(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  SdkVec3 forward;
  ViewGetForward(&camera_at(cmd, in.op[0])->view, &forward);
  // The heading in the ground plane, measured from +z towards +x: a forward of (0, 0, 1) gives 0
  // degrees and (1, 0, 0) gives 90. The vertical part of the forward vector is left out.
  const float degrees = MathWrapDeg(kRadiansToDegrees * MathAtan2(forward.x, forward.z));
  uint32_t bits;
  // The result is a word, so the float's bits are copied. A cast would turn the value into an
  // integer: 90 degrees must reach the script as 0x42B40000 and not as 90.
  memcpy(&bits, &degrees, sizeof bits);
  SeqSetResult(cmd.thread, bits);
  return in.next;
}
// Operand A is a fighter here, not a camera. The request goes by that fighter's player number.
uint32_t* request_mode(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  CamRequestMode(SeqObject<FighterObject>(cmd, in.op[0])->player, SeqInt(in.op[1]));
  return in.next;
}
uint32_t* factor(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  BattleCamera* cam = reinterpret_cast<BattleCamera*>(*in.op[0]);
  const float value = SeqFloat(in.op[1]);
  // The camera operand is read raw so that null can be tested here; the command then just steps
  // on.
  if (cam == nullptr) return in.next;
  // Zero and negative values are replaced by 1, so both 0 and -2 are stored as 1.0, while 0.5 is
  // kept.
  const float stored = value <= 0.0f ? 1.0f : value;
  memcpy(camera_word(cam, kFactorWord), &stored, sizeof stored);
  return in.next;
}
// Waits like wait_event, but on a single move: operand B goes to CamMoveActive to say which.
uint32_t* wait_move(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  return CamMoveActive(camera_at(cmd, in.op[0]), SeqInt(in.op[1])) ? SeqHold(cmd) : in.next;
}
// The view's eye (arg 0) or target in use, carried by the path reference matrix.
uint32_t* point_in_path(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  BattleCamera* cam = camera_at(cmd, in.op[0]);
  const SdkVec3& point = cmd.arg == 0 ? cam->view.eye : cam->view.target;
  MtxTransformPoint(SeqVec(in.op[1]), &cam->path_reference, &point);
  return in.next;
}
// The five words of the table at a package offset, each a package offset of a path's keys.
void bind_path(const SeqCmd& cmd, BattleCamera* cam, int32_t start, uint32_t offset) {
  const uint32_t* table = SeqCode(cmd, offset);
  // The table's extent must be checked before the loop reads its five words.
  SeqCheckWords(cmd, table, kPathWords);
  const float* p[kPathWords];
  // The entries are offsets, not addresses, so they are turned into pointers through the same
  // package context as the script.
  for (int i = 0; i < kPathWords; ++i) p[i] = reinterpret_cast<const float*>(PkgDataPtrAligned(cmd.context, table[i]));
  CamSetPath(cam, p[0], p[1], p[2], p[3], p[4], start);
}
// The table's offset is an inline word, fixed in the script. path_operand takes it from an operand
// instead, so a script can choose among paths. Both go through bind_path.
uint32_t* path(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  SeqInline words{in.next};
  bind_path(cmd, camera_at(cmd, in.op[0]), SeqInt(in.op[1]), static_cast<uint32_t>(words.word()));
  return words.at;
}
uint32_t* path_operand(const SeqCmd& cmd) {
  const SeqOperands<3> in(cmd);
  bind_path(cmd, camera_at(cmd, in.op[0]), SeqInt(in.op[1]), *in.op[2]);
  return in.next;
}
// Takes no camera: the hold is one setting shared by whatever cameras exist, and path_hold_get
// reads it back.
uint32_t* path_hold(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  CamSetPathHold(SeqInt(in.op[0]));
  return in.next;
}
uint32_t* path_hold_get(const SeqCmd& cmd) {
  // Writes the condition register directly, so the script can branch on the hold. The command has
  // no operands and is one word long.
  cmd.thread->r[kSeqCondition] = static_cast<uint32_t>(CamGetPathHold());
  return cmd.pc + 1;
}
uint32_t* path_follow(const SeqCmd& cmd) {
  const SeqOperands<3> in(cmd);
  BattleCamera* cam = camera_at(cmd, in.op[0]);
  auto* model = reinterpret_cast<ModelInstance*>(*in.op[1]);
  const float* matrix = model != nullptr ? MdlNodeWorldMatrix(model, SeqInt(in.op[2])) : nullptr;
  // The address of the node's matrix is kept, not a copy, so the camera sees the node's later
  // movement and the model must outlive this link. A null model stores null, which removes an
  // earlier link.
  cam->path_follow = reinterpret_cast<const SdkMat4*>(matrix);
  return in.next;
}
uint32_t* roll(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  SeqInline words{in.next};
  // Sets the roll at once, with no move. The fraction is dropped after the multiplication, so 90
  // degrees, which comes out just under 16384, is stored as 16383.
  camera_at(cmd, in.op[0])->roll = SeqTruncate(kDegreesToAngle * words.real());
  return words.at;
}
// Fighter reference and bones; the path reference matrix (arg 0) or a scratch (arg 1) takes
// the bones' frame.
uint32_t* bones(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  BattleCamera* cam = camera_at(cmd, in.op[0]);
  SeqInline words{in.next};
  FighterObject* fighter = fighter_at(in.op[1]);
  cam->fighter = fighter;
  // The two bones are read in separate statements because the first inline word must go to bone_a.
  cam->bone_a = words.word();
  cam->bone_b = words.word();
  SdkMat4 scratch;
  // With arg 1 the frame goes into the scratch and is dropped, so the path reference keeps its
  // earlier value while the camera still takes the new fighter and bones.
  CamMatrixFromBones(cmd.arg == 0 ? &cam->path_reference : &scratch, fighter, cam->bone_a, cam->bone_b, kUpright);
  // The result is the address of the view's matrix, not of the matrix built above.
  SeqSetResult(cmd.thread, SeqWordOf(ViewMatrix(&cam->view)));
  return words.at;
}

// The point moves' args: which point and where they start.
constexpr uint8_t kEye = 0;
// Each row gives a command number, an arg and a handler. The arg has no meaning of its own: value
// 1 selects the target for point moves, the field of view for value_move, the current value for
// scalar_move and the scratch matrix for bones. Scripts hold the numbers, so an existing row must
// keep its number and its inline layout.
constexpr SeqSubRow kCameraRows[] = {
    {0, 0, create},
    {1, 0, camera_call<CamDestroy>},
    {2, 0, set_mode},
    {3, 0, empty_hook},
    {4, 0, battle},
    {5, 0, camera_call<CamUpdate>},
    {6, 0, camera_call<CamApply>},
    {7, 0, script_word},
    {8, 0, one_ignored},
    {9, 0, camera_call<CamStopShake>},
    {10, 0, shake},
    {11, 0, event_active},
    {12, 0, wait_event},
    {13, 0, wait_event_fighters},
    {14, 0, yaw},
    {15, 0, request_mode},
    {16, 0, factor},
    {17, 0, wait_move},
    {20, kEye, point_move_world},
    {21, kEye | kFromCurrent, point_move_world},
    {22, kTarget, point_move_world},
    {23, kTarget | kFromCurrent, point_move_world},
    {24, 0, value_move},
    {25, kFromCurrent, value_move},
    {26, 1, value_move},
    {27, 1 | kFromCurrent, value_move},
    {28, kEye, point_move_bone},
    {29, kEye | kFromCurrent, point_move_bone},
    {30, kTarget, point_move_bone},
    {31, kTarget | kFromCurrent, point_move_bone},
    {32, 0, hold_here},
    {33, kEye | kFromOrbit, point_move_world},
    {34, kTarget | kFromOrbit, point_move_world},
    {35, 0, scalar_move},
    {36, 1, scalar_move},
    {37, 0, point_in_path},
    {38, 1, point_in_path},
    {40, 0, path},
    {41, 0, path_operand},
    {42, 0, path_hold},
    {43, 0, path_hold_get},
    {44, 0, path_follow},
    {50, kEye, point_move_local},
    {51, kTarget, point_move_local},
    {52, 0, roll},
    {53, kEye, point_move_local_operands},
    {54, kTarget, point_move_local_operands},
    {60, 0, bones},
    {61, 1, bones},
};
constexpr SeqSubTable kCameraTable = SeqSubTableOf(kCameraRows);

}  // namespace

// The one function here visible outside the file. The handlers above are reached through the table
// alone.
extern "C" uint32_t* SeqGroupCamera(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kCameraTable, context, thread, pc);
}
