// Opcodes 21 (shots) and 22 (fighters, the battle, the view) from an effect script on
// test-written records: a fighter in slot 2 on the 22-node body model, its rival in slot 3, a
// shot of the fighter whose model is the three-node model, the event and the view. Per row the
// words it took, then what it wrote. Parts end with marks.
#include "battle/battle_state.h"
#include "battle/pair_event.h"
#include "battle/shots/shot_object.h"
#include "body_model.h"
#include "posed_model.h"
#include "core/base/math_rotations.h"
#include "core/base/sys_work.h"
#include "core/platform/platform.h"
#include "effects/common/eft_rigid_inverse.h"
#include "effects/objects/eft_frames.h"
#include "effects/script/eft_bindings.h"
#include "effects/signals/eft_placed_blocks.h"
#include "fighters/chr_movement.h"
#include "fighters/chr_placement.h"
#include "fighters/chr_tables.h"
#include "fighters/col_volume.h"
#include "fighters/stage_collision.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/view/battle_camera.h"
#include "render3d/view/view_camera.h"
#include "script_program.h"
#include "sound/sound_manager.h"
#include "sound/sound_player.h"
#include "three_node_model.h"

namespace script_test {
namespace {

constexpr uint32_t kUntouched = 0xCAFEu;
constexpr uint32_t kSpawned = 0x200000;

FIXED_ADDRESS BodyModel body;
FIXED_ADDRESS ThreeNodeModel shot_model;
FIXED_ADDRESS FighterObject fighter;
FIXED_ADDRESS FighterObject rival;
FIXED_ADDRESS ShotObject shot;
FIXED_ADDRESS ShotSpawnRecord definition;
FIXED_ADDRESS uint32_t record[24];
FIXED_ADDRESS uint32_t pose_words[48];
FIXED_ADDRESS alignas(16) SdkMat4 matrices[2];
FIXED_ADDRESS ViewCamera view;
FIXED_ADDRESS BattleCamera camera;
FIXED_ADDRESS ColCapsule capsules[3];
FIXED_ADDRESS EftBinding bindings[2];
FIXED_ADDRESS SndRequest request;
FIXED_ADDRESS PosedModel posed;
FIXED_ADDRESS ProjectionBlock projection;
FIXED_ADDRESS ModelPartRecord parts[8];

// A program word's descriptor in the top byte (a third or later operand).
constexpr uint32_t d(uint32_t descriptor) { return descriptor << 24; }
constexpr uint32_t imm = kImm << 24;

EftScript* s_ = nullptr;
uint32_t r(int n) { return static_cast<uint32_t>(s_->threads[0]->r[n]); }
void set_r(int n, uint32_t v) { s_->threads[0]->r[n] = static_cast<int32_t>(v); }
void set_rf(int n, float v) { set_r(n, f32(v)); }

// The instruction's words taken (or -1) and both results, untouched ones as kUntouched.
template <uint32_t N>
void row(const uint32_t (&words)[N]) {
  set_r(27, kUntouched), set_r(28, kUntouched);
  result_put(run(s_, words));
  result_put(r(27)), result_put(r(28));
}

// The words taken and whether both results are `want` (an address the builds place apart).
template <uint32_t N>
void row_is(const uint32_t (&words)[N], uint32_t want) {
  result_put(run(s_, words));
  result_put(r(27) == want && r(28) == want);
}

void link_shot() {
  ShotListNode* head = ChrShotListHead(&fighter);
  *head = {kShotListEnd, &shot.node, &shot.node};
  shot.node = {address(&shot), head, head};
}

// Opcode 21 on the shot in r3.
void shot_rows() {
  set_r(3, address(&shot));
  // 6: the mode flags by operation 1 (or), 2 (and-not), 3 (xor), 4 (r27 = word & B), 0 (store).
  shot.mode_flags = 0xF0;
  set_r(4, 0x0F);
  const uint32_t operations[] = {1u, 2u, 3u, 4u, 0u};
  for (const uint32_t operation : operations) {
    row({head(21, 6, 3, 4), 1, operation});
    result_put(shot.mode_flags);
  }
  // Index 0 the class flags, 3 the state word; a null shot takes its words.
  set_r(4, 0x11);
  row({head(21, 6, 3, 4), 0, 0});
  row({head(21, 6, 3, 4), 3, 0});
  result_put(shot.class_flags), result_put(shot.state);
  set_r(5, 0);
  row({head(21, 6, 5, 4), 2, 0});
  // 9: the pending definition's flags; none pending takes the words.
  definition.flags = 0x100;
  shot.definition = &definition;
  set_r(4, 0x2);
  row({head(21, 9, 3, 4), 1});
  result_put(definition.flags);
  shot.definition = nullptr;
  row({head(21, 9, 3, 4), 1});
  // 7: the motion values by operations 1-6 with B = 2.0, then 0 reading the speed into r6
  // and, from a null shot, 0.0.
  set_rf(4, 2.0f);
  for (uint32_t operation = 1; operation <= 6; ++operation) row({head(21, 7, 3, 4), operation});
  result_put(f32(shot.speed)), result_put(f32(shot.speed_factor)), result_put(f32(shot.min_speed)),
      result_put(f32(shot.max_speed));
  set_r(6, kUntouched);
  row({head(21, 7, 6, 3), 0});
  result_put(r(6));
  row({head(21, 7, 6, 5), 0});
  result_put(r(6));
  // 1 fires the pending definition (the one-shot spawn happens, spawning nothing of an empty
  // kind); without one nothing. 2 drops it.
  shot.state = 0;
  row({head(21, 1, 0, 3)});
  result_put(shot.state & kSpawned);
  definition = {};
  definition.kind = 99;
  shot.definition = &definition;
  row({head(21, 1, 0, 3)});
  result_put(shot.state & kSpawned);
  row({head(21, 2, 0, 3)});
  result_put(shot.definition == nullptr);
  // 5 without a parameter source, a kind block, a fighter, or a free shot: null results.
  set_r(6, address(&fighter)), set_r(7, address(record)), set_r(8, address(record));
  row({head(21, 5, 6, 5), d(5), d(8), 1, 2, 3});
  row({head(21, 5, 6, 5), d(7), d(5), 1, 2, 3});
  row({head(21, 5, 5, 5), d(7), d(8), 1, 2, 3});
  row({head(21, 5, 6, 5), d(7), d(8), 1, 2, 3});
  // 11: record r4's placement = node 1 of shot 4's model, orthonormal, its z axis and
  // translation as they are; the shot's previous position = its position.
  build_three_node_model(shot_model);
  use_node_states(shot_model, true);
  SdkMat4* node = reinterpret_cast<SdkMat4*>(shot_model.bones[1].world);
  node->rows[0] = {2, 0, 0, 0}, node->rows[1] = {1, 3, 0, 0}, node->rows[2] = {0, 1, 5, 0}, node->rows[3] = {7, 8, 9, 1};
  shot.model = address(&shot_model.instance);
  shot.id = 4;
  shot.position = {1, 2, 3};
  shot.previous_position = {0, 0, 0};
  link_shot();
  memset(record, 0, sizeof record);
  set_r(6, address(&fighter)), set_r(7, address(record));
  row({head(21, 11, 6, 7)});
  SdkMat4 want;
  EftOrthonormal(&want, node);
  want.rows[2] = node->rows[2], want.rows[3] = node->rows[3];
  result_put(memcmp(record + 8, &want, sizeof want) == 0 && record[7] == 0);
  result_put(record[17]), result_put(record[20]);
  put_vec3(shot.previous_position);
  shot.id = 1000;
  record[8] = kUntouched;
  row({head(21, 11, 6, 7)});
  result_put(record[8]);
  memset(ChrShotListHead(&fighter), 0, sizeof(ShotListNode));
  // 13: where the path from the previous position along the direction meets y = 0.
  const SdkVec3 directions[] = {{1, -1, 2}, {0, -1, 1}, {1, 0, 1}};
  shot.previous_position = {1, 2, 3};
  for (const SdkVec3& dir : directions) {
    shot.direction = dir;
    row({head(21, 13, 4, 3)});
    result_put(r(4)), result_put(r(5)), result_put(r(6));
  }
  // 3 and 10 take their words.
  row({head(21, 3, 3, 4), d(5)});
  row({head(21, 10, 3, 4), 9});
  result_put(kMark);
  put_run({head(21, 6, 3, 4), 4, 0});
  put_run({head(21, 8, 3, 4), 0});
  put_run({head(21, 12, 3, 4)});
}

void place_slot(int slot, FighterObject* f) { ObjectSlotTable[slot] = {1, {0, 0, 0}, f}; }

// Opcode 22 on the fighter in r3 and its rival in r4.
void fighter_rows() {
  const uint32_t f = address(&fighter);
  set_r(3, f), set_r(4, address(&rival)), set_r(5, 0);
  // 17: bit 0x20000 on word 1 (k = 1) or word 0 (k = 3) of the record; k = 5 nothing.
  memset(record, 0, sizeof record);
  set_r(6, address(record));
  const uint32_t forms[] = {1u, 3u, 5u};
  for (const uint32_t k : forms) row({head(22, 17, 6, 0), k});
  result_put(record[0]), result_put(record[1]);
  // 23: the position into r6-r8; 81: the distance to the rival, none with a null fighter.
  fighter.position[0] = 1, fighter.position[1] = 2, fighter.position[2] = 3;
  rival.position[0] = 4, rival.position[1] = 6, rival.position[2] = 3;
  row({head(22, 23, 3, 6)});
  result_put(r(6)), result_put(r(7)), result_put(r(8));
  row({head(22, 81, 3, 4)});
  row({head(22, 81, 3, 5)});
  // 50: the lean by character.
  const int32_t characters[] = {10, 11, 25, 23, 37, 41, 5};
  for (const int32_t c : characters) {
    fighter.character = c;
    row({head(22, 50, 0, 3)});
  }
  row({head(22, 50, 0, 5)});
  // 51: held in status word 1 alone, or with bit 0x2000 and the own set's bit 0x2.
  const uint32_t holds[][2] = {{0x1000000, 0}, {0x2000, 2}, {0x2000, 0}, {0, 2}};
  for (const auto& h : holds) {
    fighter.status[1] = h[0], fighter.attack_set.flags_b = h[1];
    row({head(22, 51, 0, 3)});
  }
  fighter.status[1] = 0, fighter.attack_set.flags_b = 0;
  // 53: under rule 0x1, without it, without gauge, knocked out, in the link form off-line.
  fighter.gauge = 1.0f, fighter.gauge_max = 3.0f;
  GameBattle.battle_flags = 1;
  row({head(22, 53, 3, 4)});
  GameBattle.battle_flags = 0;
  row({head(22, 53, 3, 4)});
  GameBattle.battle_flags = 1;
  fighter.gauge = 0.0f;
  row({head(22, 53, 3, 4)});
  fighter.gauge = 1.0f, fighter.status[0] = 0x1000;
  row({head(22, 53, 3, 4)});
  fighter.status[0] = 0, fighter.status[1] = 0x2000000;
  row({head(22, 53, 3, 4)});
  fighter.status[1] = 0;
  GameBattle.battle_flags = 0;
  // 54: -50 / 100 to the pending gauge; barred by status word 1.
  fighter.pending_gauge = 0.0f;
  set_rf(6, -50.0f);
  row({head(22, 54, 3, 6)});
  result_put(f32(fighter.pending_gauge));
  fighter.status[1] = 0x80000000u;
  row({head(22, 54, 3, 6)});
  result_put(f32(fighter.pending_gauge));
  fighter.status[1] = 0;
  // 55, 56, 212: the event of slots 2 and 3 with a contest counter of 5.
  place_slot(2, &fighter), place_slot(3, &rival);
  PairEventState* event = BtlPairEvent();
  event->kind = 1, event->slots[0] = 2, event->slots[1] = 3, event->clash_balance = 5;
  const uint32_t askers[] = {3u, 4u};
  for (const uint32_t who : askers) {
    set_r(6, kUntouched);
    row({head(22, 55, who, 6)});
    result_put(r(6));
    row({head(22, 56, 0, who)});
    row({head(22, 212, 0, who)});
  }
  event->kind = 0;
  row({head(22, 212, 0, 4)});
  row({head(22, 210)});
  event->kind = 1;
  row({head(22, 210)});
  BtlEventsClear();
  memset(ObjectSlotTable, 0, sizeof ObjectSlotTable);
  // 57, 58, 59, 66, 142, 211: the draw bit and side flag bit 7.
  GameSysWork.draw_enable = 0x68;
  GameBattle.side_flags = 0x81;
  set_r(6, 1), set_r(7, 0);
  row({head(22, 57, 0, 6)});
  result_put(GameSysWork.draw_enable), result_put(GameBattle.side_flags);
  row({head(22, 58, 0, 7)});
  row({head(22, 59, 0, 7)});
  result_put(GameSysWork.draw_enable), result_put(GameBattle.side_flags);
  row({head(22, 58, 0, 7)});
  row({head(22, 58, 0, 6)});
  row({head(22, 142)});
  row({head(22, 66, 0, 7)});
  result_put(GameBattle.side_flags);
  row({head(22, 211)});
  GameSysWork.draw_enable = 0;
  row({head(22, 59, 0, 6)});
  result_put(GameSysWork.draw_enable);
  // 65: the clear colour from bytes 0-2.
  set_r(6, 0x11223344);
  row({head(22, 65, 0, 6)});
  result_put(GameDrawWords.clear_colour);
  // 80: at rest standing or crouching; 92: word 41 of the motion record's second record.
  memset(pose_words, 0, sizeof pose_words);
  fighter.side_record = address(pose_words);
  pose_words[1] = address(pose_words + 4);
  pose_words[4 + 41] = f32(2.5f);
  const uint32_t rests[][2] = {{0, 0}, {8, 10}, {8, 0}, {0, 10}};
  for (const auto& rest : rests) {
    fighter.action = static_cast<int32_t>(rest[0]), pose_words[7] = rest[1];
    row({head(22, 80, 0, 3)});
  }
  row({head(22, 80, 0, 5)});
  row({head(22, 92, 0, 3)});
  row({head(22, 92, 0, 5)});
  // 82: the listed node nearest the point in r6-r8 (the first of a tie), 7 when none has a
  // matrix, -1 without a fighter.
  place_node(body, 7, 1, 0, 0), place_node(body, 5, -1, 0, 0), place_node(body, 20, 0, 0, -3);
  const float points[][3] = {{0, 0, 0}, {-0.9f, 0, 0}, {0, 0, -2.5f}};
  for (const auto& p : points) {
    set_rf(6, p[0]), set_rf(7, p[1]), set_rf(8, p[2]);
    row({head(22, 82, 3, 6)});
  }
  fighter.model = 0;
  row({head(22, 82, 3, 6)});
  fighter.model = address(&body.instance);
  row({head(22, 82, 5, 6)});
  // 90 and 91: code 1300 and 1301 placed at node 5 (twice the unit at (1, 2, 3)) of the
  // fighter's model: the point carried by the node's world matrix; the signal's frame the
  // matrix made orthonormal, or the matrix itself with flag 0x10000000.
  SdkMat4* node5 = reinterpret_cast<SdkMat4*>(body.bones[5].world);
  node5->rows[0] = {2, 0, 0, 0}, node5->rows[1] = {0, 2, 0, 0}, node5->rows[2] = {0, 0, 2, 0}, node5->rows[3] = {1, 2, 3, 1};
  SdkMat4 orthonormal;
  EftOrthonormal(&orthonormal, node5);
  set_r(6, 0x1000);
  const uint32_t frames[] = {0x8000001, 0x18000001};
  for (const uint32_t flags : frames) {
    uint32_t one[5 + kEftPlacedBlockWords] = {head(22, 90, 3, 5), d(6), flags, 1300, 4};
    one[5 + 2] = 5, one[5 + 3] = f32(0.5f), one[5 + 10] = 1;
    row(one);
    const SysWork& w = GameSysWork;
    result_put(static_cast<uint32_t>(w.kill_code)), result_put(static_cast<uint32_t>(w.kill_target));
    result_put(f32(w.msg_vectors[7][0])), result_put(f32(w.msg_vectors[7][1])), result_put(f32(w.msg_vectors[7][2]));
    const SdkVec4& x = (flags & 0x10000000) != 0 ? node5->rows[0] : orthonormal.rows[0];
    result_put(w.msg_matrix.rows[0].x == x.x && w.msg_matrix.rows[0].y == x.y && w.msg_matrix.rows[0].z == x.z);
  }
  uint32_t two[6 + kEftPlacedLeadWords + kEftPlacedPointWords] = {head(22, 91, 3, 5), d(6), 0x8000001, 1301, 8,
                                                                  (6 + kEftPlacedLeadWords - 5) * 4};
  two[6 + 2] = 5, two[6 + 3] = 1, two[6 + kEftPlacedLeadWords + 1] = f32(0.5f);
  row(two);
  result_put(static_cast<uint32_t>(GameSysWork.kill_code));
  put_vec3({GameSysWork.msg_vectors[7][0], GameSysWork.msg_vectors[7][1], GameSysWork.msg_vectors[7][2]});
  // 100: the partner word; 141 the stage id; 145: a link game or four players.
  fighter.partner = address(&rival);
  row_is({head(22, 100, 0, 3)}, address(&rival));
  row({head(22, 100, 0, 5)});
  GameBattle.stage = 7;
  row({head(22, 141)});
  const uint32_t modes[][2] = {{7, 0}, {0, 0x80000000u}, {0, 0}};
  for (const auto& m : modes) {
    GameBattle.game_mode = static_cast<int32_t>(m[0]), GameBattle.battle_flags = m[1];
    row({head(22, 145)});
  }
  GameBattle.battle_flags = 0;
  // 120-123: a status slot of kind 9 added, found again, cleared; two of kind 4 cleared.
  for (FighterStatusSlot& slot : fighter.status_slots) slot.kind = -1;
  set_r(6, 9), set_r(7, 0x30), set_r(8, 0x40);
  const uint32_t added = address(&fighter.status_slots[0]);
  row_is({head(22, 120, 3, 6), d(7), d(8)}, added);
  result_put(fighter.status_slots[0].kind == 9 && fighter.status_slots[0].flags_a == 0x30 && fighter.status_slots[0].flags_b == 0x40);
  row_is({head(22, 120, 3, 6), d(7), d(8)}, added);
  row_is({head(22, 122, 3, 6)}, added);
  set_r(9, added);
  row({head(22, 121, 0, 9)});
  row({head(22, 122, 3, 6)});
  set_r(6, 4);
  row_is({head(22, 120, 3, 6), d(7), d(8)}, added);
  fighter.status_slots[3].kind = 4;
  row({head(22, 123, 3, 6)});
  result_put(fighter.status_slots[0].kind == -1 && fighter.status_slots[3].kind == -1);
  row({head(22, 120, 5, 6), d(7), d(8)});
  // 170: the life left with W = 0 into r6; another W nothing.
  fighter.max_life = 100, fighter.damage = 30;
  set_r(6, kUntouched);
  row({head(22, 170, 3, 6), 0});
  result_put(r(6));
  set_r(6, kUntouched);
  row({head(22, 170, 3, 6), 1});
  result_put(r(6));
  // 143 gives the fighter itself (-4) state 0x2 for 30 frames; 146 extends it by 10; 144 finds
  // it by its mask.
  set_r(6, 30), set_r(7, static_cast<uint32_t>(-4));
  row({head(22, 143, 3, 6), static_cast<uint32_t>(-4), 0, 2});
  result_put(static_cast<uint32_t>(fighter.timed_states[4].frames)), result_put(fighter.timed_states[4].flags);
  row({head(22, 144, 0, 3), 2});
  row({head(22, 144, 0, 3), 4});
  set_r(6, 10);
  row({head(22, 146, 3, 7), d(6), 1, 2});
  result_put(static_cast<uint32_t>(fighter.timed_states[4].frames)), result_put(fighter.timed_states[4].flags);
  // 160 and 162 on character 67 make and free the followers of its model; another
  // character's model is left.
  fighter.character = 67;
  row({head(22, 160, 0, 3)});
  result_put(body.instance.chain_owner != 0);
  row({head(22, 161, 0, 3)});
  row({head(22, 162, 0, 3)});
  result_put(body.instance.chain_owner);
  fighter.character = 5;
  row({head(22, 160, 0, 3)});
  result_put(body.instance.chain_owner);
  // The rows that only take their words.
  row({head(22, 2, 0, 3)});
  row({head(22, 7, 0, 3), 1});
  row({head(22, 21, 3, 4), d(5), d(5), d(5), d(5)});
  row({head(22, 27, 3, 4), d(5)});
  row({head(22, 33, 3, 4)});
  row({head(22, 99, 3, 4), d(5), d(5), d(5), d(5), d(5), 1});
  row({head(22, 200, 3, 4)});
  result_put(kMark);
  put_run({head(22, 5, 0, 3)});
  put_run({head(22, 24, 3, 4)});
  put_run({head(22, 52, 3, 4)});
  put_run({head(22, 20, 3, 4), 2});
}

// The view, the battle camera and geometry on matrices 0 and 1 (addresses in r3 and r4).
void view_rows() {
  float* frame = &ViewMatrix(&view)->rows[0].x;
  for (int i = 0; i < 16; ++i) frame[i] = static_cast<float>(i + 1);
  view.target = {1, 2, 3}, view.eye = {4, 5, 6};
  GameView.current = &view;
  set_r(3, address(&matrices[0])), set_r(4, address(&matrices[1]));
  // 0: copied, transposed, its address, its rigid inverse.
  const uint32_t copies[] = {0u, 1u};
  for (const uint32_t mode : copies) {
    set_r(6, mode);
    row({head(22, 0, 3, 6)});
    const float* m = &matrices[0].rows[0].x;
    result_put(f32(m[1])), result_put(f32(m[4])), result_put(f32(m[15]));
  }
  set_r(6, 2), set_r(7, 0);
  row({head(22, 0, 7, 6)});
  result_put(r(7) == address(ViewMatrix(&view)));
  set_r(6, 3);
  row({head(22, 0, 3, 6)});
  SdkMat4 inverse;
  EftRigidInverse(&inverse, ViewMatrix(&view));
  result_put(memcmp(&inverse, &matrices[0], sizeof inverse) == 0);
  // 1: the translation row, the z, y and x axes, the target, the eye.
  for (uint32_t mode = 0; mode <= 5; ++mode) {
    set_r(6, mode);
    row({head(22, 1, 8, 6)});
    result_put(r(8)), result_put(r(9)), result_put(r(10));
  }
  // 34: the heading of the z axis (1, 0, 0): 90 degrees.
  frame[8] = 1, frame[9] = 0, frame[10] = 0;
  row({head(22, 34)});
  GameView.current = nullptr;
  row({head(22, 34)});
  // 25: the battle camera's eye-target distance into r8; none without a camera.
  camera.eye = {0, 0, 0}, camera.target = {3, 4, 0};
  GameBattle.camera = address(&camera);
  set_r(8, kUntouched);
  row({head(22, 25, 0, 8)});
  result_put(r(8));
  GameBattle.camera = 0;
  set_r(8, kUntouched);
  row({head(22, 25, 0, 8)});
  result_put(r(8));
  // 36: each byte moved by at most C and kept in 0-255; C = 0 keeps the colour.
  set_r(6, 0xFA00F080u);
  const uint32_t spreads[] = {0u, 20u};
  for (const uint32_t spread : spreads) {
    set_r(7, spread);
    row({head(22, 36, 8, 6), d(7)});
    result_put(r(8));
  }
  // 40: matrix 1's height set to, read into, added, subtracted.
  sdk_mat4_identity(&matrices[1]);
  set_rf(6, 2.0f);
  const uint32_t operations[] = {0u, 2u, 3u, 3u, 1u};
  for (const uint32_t operation : operations) row({head(22, 40, 6, 4), operation});
  result_put(f32(matrices[1].rows[3].y)), result_put(r(6));
  // 128: matrix 1's translation minus matrix 0's.
  sdk_mat4_identity(&matrices[0]);
  matrices[0].rows[3] = {1, 1, 1, 1}, matrices[1].rows[3] = {4, 6, 8, 1};
  row({head(22, 128, 8, 4), d(3)});
  result_put(r(8)), result_put(r(9)), result_put(r(10));
  // 129: the spline's ends between the points in r12-r14 and r15-r17 at step 0 and 4 of 4.
  set_rf(12, 1), set_rf(13, 2), set_rf(14, 3), set_rf(15, 5), set_rf(16, 6), set_rf(17, 7), set_r(6, 4);
  const uint32_t steps[] = {0u, 4u};
  for (const uint32_t step : steps) {
    set_r(7, step);
    row({head(22, 129, 8, 6), d(7), d(12), d(15)});
    result_put(r(8)), result_put(r(9)), result_put(r(10));
  }
  // 130 and 127: the rotation from (0, 0, 0) to (90, 0, 0) degrees about z at t = 1 and 0.
  MathQuat q;
  MathQuatRotZ(&q, 90.0f);
  SdkMat4 turned;
  MathQuatToMatrix(&turned, &q);
  set_rf(12, 0), set_rf(13, 0), set_rf(14, 0), set_rf(15, 90), set_rf(16, 0), set_rf(17, 0);
  set_rf(6, 1.0f);
  row({head(22, 130, 3, 6), d(12), d(15)});
  result_put(memcmp(&matrices[0], &turned, sizeof turned) == 0);
  // The table lies behind the instruction: the relative word (word 2) names word 3.
  set_r(6, 0), set_rf(7, 1.0f);
  const uint32_t table[] = {head(22, 127, 3, 6), d(7), 4, f32(0), f32(0), f32(0), f32(90), f32(0), f32(0)};
  sdk_mat4_identity(&matrices[0]);
  row(table);
  result_put(memcmp(&matrices[0], &turned, sizeof turned) == 0);
  // 20: on the ground of an empty stage (height 0), as a point and as a height.
  StgColInit();
  set_rf(6, 1), set_rf(7, 5), set_rf(8, 2);
  row({head(22, 20, 6, 12), 0});
  result_put(r(12)), result_put(r(13)), result_put(r(14));
  row({head(22, 20, 6, 12), 1});
  result_put(r(12));
  // 126: steps 0 and 4 of 4 on segment 0 of the three points the relative word names.
  set_r(6, 0), set_r(7, 4);
  const uint32_t step_words[] = {0, 4};
  for (const uint32_t step : step_words) {
    set_r(9, step);
    const uint32_t table[] = {head(22, 126, 8, 6), d(7), d(9), 3, 4, f32(1), f32(2), f32(3), f32(4), f32(5), f32(6),
                              f32(7), f32(8), f32(9)};
    row(table);
    result_put(r(8)), result_put(r(9)), result_put(r(10));
  }
  // 3: a shake of 12 frames, amplitudes 1.5 and 0.5, curve 2, on the battle camera.
  GameBattle.camera = address(&camera);
  set_r(6, 12), set_rf(7, 1.5f), set_rf(8, 0.5f), set_r(9, 2);
  row({head(22, 3, 6, 7), d(8), d(9)});
  result_put(static_cast<uint32_t>(camera.shake_frames)), result_put(f32(camera.shake_horizontal));
  result_put(f32(camera.shake_vertical)), result_put(static_cast<uint32_t>(camera.shake_curve));
  GameBattle.camera = 0;
}


// 70's capsules on the bindings' models, 30's sounds, 115's camera requests and 126 on a
// table of two points.
void capsule_sound_rows() {
  set_r(3, address(&fighter)), set_r(4, address(&rival)), set_r(5, 0);
  // 70: capsules at node 5 of binding 1's model, then of every binding's; mirrored the
  // offset's z turns over: the set's three capsules.
  memset(capsules, 0, sizeof capsules);
  memset(bindings, 0, sizeof bindings);
  fighter.attack_set.volume_kind = kColCapsule, fighter.attack_set.volumes = address(capsules);
  fighter.attack_set.volume_count = 3, fighter.attack_set.positions = 0;
  bindings[0].model = bindings[1].model = &body.instance;
  s_->bindings[0] = &bindings[0], s_->bindings[1] = &bindings[1], s_->binding_count = 2;
  uint32_t motion[2] = {0, 0};
  fighter.side_record = address(motion);
  set_r(6, 1), set_r(7, 5), set_rf(8, 40), set_rf(9, 100), set_rf(10, 200), set_rf(11, 300);
  row({head(22, 70, 3, 6), d(7), d(8), d(9), d(10), d(11)});
  motion[0] = 0x4;
  set_r(6, static_cast<uint32_t>(-1));
  row({head(22, 70, 3, 6), d(7), d(8), d(9), d(10), d(11)});
  const float* node = MdlNodeWorldMatrix(&body.instance, 5);
  for (const ColCapsule& c : capsules) {
    result_put(static_cast<uint32_t>(c.kind));
    result_put(c.matrix_a == nullptr && c.matrix_b == reinterpret_cast<const SdkMat4*>(node));
    put_vec3(c.offset_a), put_vec3(c.offset_b), result_put(f32(c.radius));
  }
  row({head(22, 70, 5, 6), d(7), d(8), d(9), d(10), d(11)});
  s_->binding_count = 0, s_->bindings[0] = s_->bindings[1] = nullptr;
  fighter.side_record = 0;
  memset(&fighter.attack_set, 0, sizeof fighter.attack_set);
  // 30 by W: 0 plays (results 1), 2 and 3 set the request's volume (B = 0.5, or a draw in
  // 0.92-1.08), 5 its level (B = 0.5 of kind 1 with the sound off), 4 stops, 6 the fighter's
  // voice (a companion's through its owner), 7 nothing; a null request takes the words.
  memset(&request, 0, sizeof request);
  request.kind = 1;
  set_r(6, address(&request)), set_rf(7, 0.5f);
  const uint32_t plain[] = {0u, 2u, 4u, 5u, 7u};
  for (const uint32_t w : plain) row({head(22, 30, 6, 7), d(5), d(5), w});
  result_put(static_cast<uint32_t>(request.volume)), result_put(static_cast<uint32_t>(request.level));
  row({head(22, 30, 6, 7), d(5), d(5), 3});
  result_put(request.volume >= 7535 && request.volume <= 8847);
  set_r(6, 0), set_rf(7, 0.25f);
  const uint32_t on_requests[] = {2u, 3u, 5u};
  for (const uint32_t w : on_requests) row({head(22, 30, 6, 7), d(5), d(5), w});
  set_r(7, 4);
  fighter.player = 1, fighter.owner = 0;
  const uint32_t companions[][2] = {{0, 0}, {0x8, 0}, {0x20, address(&rival)}};
  for (const auto& c : companions) {
    fighter.status[0] = c[0], fighter.owner = c[1];
    row({head(22, 30, 3, 7), d(5), d(5), 6});
  }
  row({head(22, 30, 5, 7), d(5), d(5), 6});
  fighter.status[0] = 0, fighter.owner = 0;
  // 115: the request of the fighter's side; the larger of the two sides' is the tracking row
  // (with none the characters would choose: not asked here).
  GameCamera.requests[0] = GameCamera.requests[1] = 0;
  rival.player = 0;
  set_r(6, 5), set_r(7, 3);
  row({head(22, 115, 3, 6)});
  row({head(22, 115, 4, 7)});
  result_put(static_cast<uint32_t>(GameCamera.requests[0])), result_put(static_cast<uint32_t>(GameCamera.requests[1]));
  result_put(static_cast<uint32_t>(GameCamera.track_row));
  row({head(22, 115, 5, 6)});
  GameCamera.requests[0] = GameCamera.requests[1] = 0, GameCamera.track_row = 0;
  // 126 on a table of two points, step 2 of 4 of its one segment: the point between them,
  // the table's second point taken as its third (the word after the table is not read).
  set_r(6, 0), set_r(7, 4), set_r(9, 2);
  const uint32_t two[] = {head(22, 126, 8, 6), d(7), d(9), 2, 4, f32(1), f32(2), f32(3), f32(5), f32(6), f32(7),
                          f32(1000), f32(1000), f32(1000)};
  row(two);
  result_put(r(8)), result_put(r(9)), result_put(r(10));
}

// 22 on a fighter standing on the posable model (its root at (1.5, 2, 3)): the root moved to
// r6-r8, then the fighter's position, its synced bit, the stage-contact bit the push-out
// clears and the descending bit the sync sets (falling from y 9) or clears (rising from y 1);
// a fighter without a model and a null one take the words. 30 with W 1 pans request r6 from
// the point in r7-r9 with limit 1.0, every view matrix the identity so that a point at x lands
// on 240 + 240 x; a null request takes the words.
void root_and_pan_rows() {
  set_r(3, address(&fighter)), set_r(5, 0);
  const FighterObject before = fighter;
  make_posed(posed, 0.5f);
  fighter.model = address(&posed.instance);
  set_rf(6, 4.0f), set_rf(7, 5.0f), set_rf(8, 6.0f);
  const float previous_heights[] = {9.0f, 1.0f};
  for (const float y : previous_heights) {
    fighter.position[0] = fighter.position[1] = fighter.position[2] = 0.0f;
    fighter.previous_position[1] = y;
    fighter.state_flags = 0;
    fighter.status[kFighterStatus540] = kChrAirborne | kChrTouchesStage | (y > 5.0f ? 0 : kChrDescending);
    row({head(22, 22, 3, 6)});
    put_vec3({fighter.position[0], fighter.position[1], fighter.position[2]});
    result_put(fighter.state_flags & kChrPositionSynced);
    result_put(fighter.status[kFighterStatus540]);
  }
  const float* placement = posed.instance.matrices[kMdlPlacement];
  put_vec3({placement[12], placement[13], placement[14]});
  fighter.model = 0, fighter.state_flags = 0;
  row({head(22, 22, 3, 6)});
  result_put(fighter.state_flags);
  row({head(22, 22, 5, 6)});
  fighter = before;
  ProjectionBlock* const view = GameSysWork.projection;
  memset(&projection, 0, sizeof projection);
  projection.screen_right = 480.0f, projection.screen_bottom = 272.0f;
  GameSysWork.projection = &projection;
  memset(&request, 0, sizeof request);
  set_r(6, address(&request));
  const float xs[] = {0.5f, -0.25f, 2.0f};
  for (const float x : xs) {
    set_rf(7, x), set_rf(8, 0.0f), set_rf(9, 0.0f);
    row({head(22, 30, 6, 7), d(5), d(5), 1});
    result_put(static_cast<uint32_t>(request.pan));
  }
  request.pan = 77;
  set_r(6, 0);
  row({head(22, 30, 6, 7), d(5), d(5), 1});
  result_put(static_cast<uint32_t>(request.pan));
  GameSysWork.projection = view;
}

// 152: the angle between r6-r8 and r9-r11 in degrees: square, opposite (the table's first
// entry), alike (its last) and 0.96 apart, the lengths 3 to 5.
void angle_rows() {
  const float pairs[][6] = {{3, 0, 0, 0, 0, 5}, {1, 0, 0, -2, 0, 0}, {0, 2, 0, 0, 3, 0}, {3, 4, 0, 4, 3, 0}};
  for (const auto& p : pairs) {
    for (int i = 0; i < 6; ++i) set_rf(6 + i, p[i]);
    row({head(22, 152, 6, 9)});
  }
}

void put_part_flags() {
  for (const ModelPartRecord& p : parts) result_put(p.flags);
}

// 67, 71, 68, 69 on the body model's parts of character 2 (no rows or rules of its own): one of
// class 0x10000 of code 2 (hidden, first), two sub-parts (class 0x800) of codes 2 (hidden) and 3, three of the second class (0x40) of codes
// 0-2 and two of the main class (0x80) of codes 0 and 1. B and C in r6 and r7 are read as
// signed 16-bit values (0x10002 as 2, 0x10800 as 0x800, not the first part's class). A null
// fighter takes the words.
void part_rows() {
  set_r(3, address(&fighter)), set_r(5, 0);
  fighter.character = 2;
  const uint32_t kinds[][2] = {{0x10001, 2}, {0x801, 2}, {0x800, 3}, {0x40, 0}, {0x40, 1}, {0x41, 2}, {0x80, 0}, {0x81, 1}};
  for (int i = 0; i < 8; ++i) parts[i] = {kinds[i][0], static_cast<int16_t>(kinds[i][1]), 0, 0, 0, 0, 0};
  body.instance.parts = parts, body.instance.part_count = 8;
  const uint32_t shows[][2] = {{0x10002, 1}, {3, 0}};
  for (const auto& show : shows) {
    set_r(6, show[0]), set_r(7, show[1]);
    row({head(22, 67, 3, 6), d(7)});
  }
  put_part_flags();
  const uint32_t queries[][2] = {{2, 0x10800}, {3, 0x800}, {5, 0x800}};
  for (const auto& q : queries) {
    set_r(6, q[0]), set_r(7, q[1]);
    row({head(22, 71, 3, 6), d(7)});
  }
  row({head(22, 71, 5, 6), d(7)});
  set_r(6, 0x10002);
  row({head(22, 68, 3, 6), 0x1234});
  set_r(6, 0);
  row({head(22, 69, 3, 6), 0x1234});
  put_part_flags();
  row({head(22, 67, 5, 6), d(7)});
  row({head(22, 68, 5, 6), 0});
  body.instance.parts = nullptr, body.instance.part_count = 0;
}

}  // namespace

void report_battle_opcodes() {
  s_ = EftScriptStart(1, 0, 0, kList);
  s_->program_base = reinterpret_cast<uint8_t*>(program);
  build_body(body);
  memset(&fighter, 0, sizeof fighter);
  memset(&rival, 0, sizeof rival);
  memset(&shot, 0, sizeof shot);
  fighter.slot = 2, rival.slot = 3;
  fighter.model = address(&body.instance);
  shot_rows();
  result_put(kMark);
  fighter_rows();
  result_put(kMark);
  view_rows();
  result_put(kMark);
  capsule_sound_rows();
  result_put(kMark);
  root_and_pan_rows();
  result_put(kMark);
  angle_rows();
  result_put(kMark);
  part_rows();
  result_put(kMark);
  EftScriptFree(s_);
}

}  // namespace script_test
