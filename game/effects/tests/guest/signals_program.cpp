// The effect signal table and the placed, listed and hit-spot signals as a guest program:
// each entry run with marked context words and known operands, what it wrote, consumed and
// sent reported; listeners of list 18 that count and claim; placements and facing frames.
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/signals/eft_placed_blocks.h"
#include "effects/signals/eft_signals.h"
#include "effects/system/eft_listeners.h"
#include "effects/system/effect_system.h"
#include "guest_test.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "render3d/view/view_camera.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kMark = 0xEEEE0000u;
constexpr uint32_t kUnset = 0xAAAAAAAAu;

FIXED_ADDRESS alignas(64) uint8_t arena[64u << 10];
FIXED_ADDRESS alignas(64) uint8_t sys_area[256u << 10];  // the maths tables
FIXED_ADDRESS FighterObject owner;
FIXED_ADDRESS uint32_t pose_word;
FIXED_ADDRESS uint32_t words[16];
FIXED_ADDRESS ViewCamera view;

// A fighter's model by hand: nodes 7, 5, 3, 20, 14, 10, 150 and 0 on bones 0-7 (node 17 has
// none); each bone's world matrix at (10 b, 0, 0) and its node's stored one at (0, 10 b, 0).
constexpr int32_t kFixtureBones = 8;
FIXED_ADDRESS FighterObject hit_fighter;
FIXED_ADDRESS ModelInstance hit_model;
FIXED_ADDRESS GmoModel hit_gmo;
FIXED_ADDRESS GmoBone hit_bones[kFixtureBones];
FIXED_ADDRESS GmoBone* hit_bone_table[kFixtureBones];
FIXED_ADDRESS ModelNode hit_states[kFixtureBones];
FIXED_ADDRESS float hit_stored[kFixtureBones][16];
FIXED_ADDRESS int16_t hit_nodes[1 + 151];

uint32_t heard;
uint32_t claimed;

int slot_listener(void*, uint32_t message) {
  if (message == 0x1000) ++heard;
  return 5;
}

int list_listener(void*, uint32_t message) {
  if (message != 0x1000) return 0;
  ++claimed;
  TaskMarkHandled();
  return 1;
}

uint32_t bits(float value) {
  uint32_t out;
  memcpy(&out, &value, 4);
  return out;
}

uint32_t address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

void mark_context() {
  SysWork& c = GameSysWork;
  c.kill_target = c.kill_code = kUnset;
  memset(c.msg_int, 0xAA, sizeof c.msg_int);
  memset(c.msg_float, 0xAA, sizeof c.msg_float);
  memset(c.msg_data, 0xAA, sizeof c.msg_data);
  memset(c.msg_vectors, 0xAA, sizeof c.msg_vectors);
  c.msg_owner = reinterpret_cast<void*>(kUnset);
}

void report_context() {
  const SysWork& c = GameSysWork;
  result_put(c.kill_target);
  result_put(c.kill_code);
  result_put(address(c.msg_owner));
  for (void* d : c.msg_data) result_put(address(d));
  const int ints[] = {0, 1, 2, 3, 5, 10};
  for (const int i : ints) result_put(static_cast<uint32_t>(c.msg_int[i]));
  for (int i = 0; i < 3; ++i) result_put(bits(c.msg_float[i]));
  for (int v = 0; v < 4; ++v) {
    for (int k = 0; k < 3; ++k) result_put(bits(c.msg_vectors[v][k]));
  }
}

// Every entry, then one past the table; the model word is a marker the entries only store.
void report_table() {
  for (uint32_t i = 0; i < 16; ++i) words[i] = bits(static_cast<float>(i) + 0.5f);
  words[0] = 3;      // node A
  words[4] = 9;      // node B (and I1 of the node entries)
  words[5] = 0x100;  // pitch
  words[6] = 0x4000; // yaw: 0xC000 on the mirrored owner
  words[7] = bits(2.9f);
  ModelInstance* const model = reinterpret_cast<ModelInstance*>(0x08A00000);
  for (uint32_t n = 0; n <= kEftSignalEntries; ++n) {
    mark_context();
    heard = 0;
    // The entries that read node matrices have no model: they consume and send nothing.
    const bool node_entry = (n >= 1 && n <= 5) || (n >= 7 && n <= 12) || n == 19 || n == 22;
    const uint32_t* next = EftSpawnByKind(nullptr, 1117, n, n == 13 ? -1 : 40, &owner,
                                          node_entry || n == 6 || (n >= 16 && n <= 18) ? nullptr : model, words);
    result_put(next != nullptr ? static_cast<uint32_t>(next - words) : 0xFFFFFFFFu);
    result_put(heard);
    report_context();
  }
  result_put(address(EftSignalReserved(19, 7, words)) - address(words));
  result_put(address(EftSignalReserved(20, 7, words)));
  result_put(kMark);
}

void report_lists() {
  TaskCreate(18, list_listener, 8);
  TaskCreate(18, list_listener, 8);
  claimed = 0;
  mark_context();
  EftSignalHitSpot(&owner, 11, 12, 1.5f, 2.5f, 3.5f, 4.5f);
  const SysWork& c = GameSysWork;
  const uint32_t out[] = {claimed, c.kill_code, c.kill_target, static_cast<uint32_t>(c.msg_int[25]),
                          static_cast<uint32_t>(c.msg_int[13]), bits(c.msg_float[0]), bits(c.msg_float[1]),
                          bits(c.msg_float[12]), bits(c.msg_float[13])};
  for (const uint32_t w : out) result_put(w);
  claimed = 0;
  EftSignalToList(&owner, 3, 99, 0x1000, 0);
  result_put(claimed);
  result_put(kMark);
}

void report_placed() {
  const SdkVec3 position = {1, 2, 3}, angles = {90, 0, 0}, v5 = {5, 5, 5}, v6 = {6, 6, 6}, v8 = {8, 8, 8};
  const EftPlacedWords placed = {12, 13, 14, 15, 21, {16, 17, 18, 19, 20}, 1.25f, &v5, &v6, &v8};
  const SdkMat4 base = {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {5, 6, 7, 1}}};
  struct Case {
    int32_t flags;
    const SdkMat4* base;
  };
  const Case cases[] = {{0x10000, nullptr}, {1, nullptr}, {0x10001, nullptr}, {7, nullptr},
                        {0x40003, &base}, {-1, &base}};
  for (const Case& k : cases) {
    heard = 0;
    mark_context();
    result_put(static_cast<uint32_t>(EftSignalPlaced(&owner, 8, 1200, &position, k.flags, &angles, k.base, &placed, 0x1000)));
    result_put(heard);
    for (const SdkVec4& row : GameSysWork.msg_matrix.rows) {
      result_put(bits(row.x));
      result_put(bits(row.y));
      result_put(bits(row.z));
      result_put(bits(row.w));
    }
  }
  const SysWork& c = GameSysWork;
  const uint32_t out[] = {static_cast<uint32_t>(c.msg_int[25]), static_cast<uint32_t>(c.msg_int[12]),
                          static_cast<uint32_t>(c.msg_int[16]), static_cast<uint32_t>(c.msg_int[20]),
                          static_cast<uint32_t>(c.msg_int[21]), bits(c.msg_float[11]), bits(c.msg_vectors[7][2]),
                          bits(c.msg_vectors[7][3]), bits(c.msg_vectors[5][0]), bits(c.msg_vectors[9][0]),
                          c.kill_code, c.kill_target};
  for (const uint32_t w : out) result_put(w);
  result_put(kMark);
}

// The facing up vector without roll and with a quarter roll, and one along an axis, which is
// the view's own up for the point.
void report_face_up() {
  view.eye = {0, 0, -10};
  view.target = {0, 0, 0};
  const SdkVec3 dirs[] = {{0.3f, 0.4f, 0.866f}, {0.3f, 0.4f, 0.866f}, {0, 0, 1}};
  const float rolls[] = {0, 90, 0};
  const SdkVec3 point = {1, 2, 3};
  for (int i = 0; i < 3; ++i) {
    view.roll = rolls[i];
    SdkVec3 up;
    EftFaceUp(&up, &view, &dirs[i], &point);
    result_put(bits(up.x));
    result_put(bits(up.y));
    result_put(bits(up.z));
  }
  SdkVec3 own;
  ViewUpForPoint(&view, &point, &own);
  result_put(bits(own.x));
  result_put(bits(own.y));
  result_put(bits(own.z));
  result_put(kMark);
}

void hit_model_fixture() {
  const int32_t bone_of_node[][2] = {{7, 0}, {5, 1}, {3, 2}, {20, 3}, {14, 4}, {10, 5}, {150, 6}, {0, 7}};
  hit_nodes[0] = 151;
  for (int i = 1; i <= 151; ++i) hit_nodes[i] = -1;
  for (const auto& nb : bone_of_node) hit_nodes[1 + nb[0]] = static_cast<int16_t>(nb[1]);
  for (int b = 0; b < kFixtureBones; ++b) {
    memset(hit_bones[b].world, 0, sizeof hit_bones[b].world);
    memset(hit_stored[b], 0, sizeof hit_stored[b]);
    hit_bones[b].world[12] = 10.0f * static_cast<float>(b);
    hit_stored[b][13] = 10.0f * static_cast<float>(b);
    hit_bone_table[b] = &hit_bones[b];
    hit_states[b].world = hit_stored[b];
  }
  hit_gmo.bones = hit_bone_table;
  hit_gmo.bone_count = kFixtureBones;
  hit_model.model = &hit_gmo;
  hit_model.nodes = hit_nodes;
  hit_model.node_states = reinterpret_cast<uint8_t*>(hit_states);
  hit_fighter.slot = 2;
  hit_fighter.model = address(&hit_model);
}

// The nearest node for points along the bones (and between bones 0 and 1, far away, with no
// fighter); the rule's node and mode for characters, variants, status words and a body node
// without a stored matrix; then the signal for three of them.
void report_hit_nodes() {
  hit_model_fixture();
  const int32_t nodes[] = {7, 5, 3, 20, 17, 14, 10, -1};
  const float xs[] = {0.0f, 5.0f, 31.0f, 44.0f, 52.0f, 1.0e6f};
  for (const float x : xs) {
    const SdkVec3 point = {x, 0.0f, 0.0f};
    result_put(static_cast<uint32_t>(EftHitNodeNearest(&hit_fighter, nodes, &point)));
  }
  const SdkVec3 origin = {0.0f, 0.0f, 0.0f};
  result_put(static_cast<uint32_t>(EftHitNodeNearest(nullptr, nodes, &origin)));
  struct Rule {
    int32_t character, variant;
    uint32_t status1, status3;
    bool body_stored;
  };
  const Rule rules[] = {{1, 0, 0, 0, true},       {25, 0, 0, 0, true},         {25, 1, 0, 0, true},
                        {3, 0, 0, 0, true},       {73, 2, 0, 0, true},         {1, 0, 0, 0, false},
                        {1, 0, 0x2000, 0, true},  {1, 0, 0x22000, 0, true},    {3, 0, 0, 0x4, true},
                        {1, 0, 0x22000, 0x4, true}};
  for (const Rule& r : rules) {
    hit_fighter.character = r.character;
    hit_fighter.costume = r.variant;
    hit_fighter.status[1] = r.status1;
    hit_fighter.status[3] = r.status3;
    hit_states[6].world = r.body_stored ? hit_stored[6] : nullptr;
    int32_t node = -5, mode = -5;
    EftHitNodeRule(&hit_fighter, &node, &mode);
    result_put(static_cast<uint32_t>(node));
    result_put(static_cast<uint32_t>(mode));
  }
  hit_states[6].world = hit_stored[6];
  const uint32_t status3[] = {0, 0x4, 0};
  for (int i = 0; i < 3; ++i) {
    hit_fighter.character = i == 2 ? 3 : 1;
    hit_fighter.status[1] = 0;
    hit_fighter.status[3] = status3[i];
    mark_context();
    claimed = 0;
    const SdkVec3 point = {31.0f, 0.0f, 0.0f};
    EftSignalHitNode(&hit_fighter, &point);
    const SysWork& c = GameSysWork;
    const uint32_t out[] = {claimed, c.kill_code, c.kill_target, address(c.msg_owner),
                            static_cast<uint32_t>(c.msg_int[10]), static_cast<uint32_t>(c.msg_int[25]),
                            bits(c.msg_vectors[7][0]), bits(c.msg_vectors[7][1]), bits(c.msg_vectors[7][2])};
    for (const uint32_t w : out) result_put(w);
  }
  mark_context();
  claimed = 0;
  result_put(static_cast<uint32_t>(EftSignalHitNode(nullptr, &origin)));
  result_put(claimed);
  result_put(GameSysWork.kill_code);
  result_put(kMark);
}

// Placements from parameter blocks on the hit fixture, whose bone b also has a local matrix at
// (0, 0, 5 b): the one-block form's words (P (1, 2, 3), Q (4, 5, 6), node 5 = bone 1) and the
// two-block form's (its points (7, 8, 9) and (-1, -2, -3), node 5), each with its flags and
// models; what each sent and the target, code, position and V8 it left.
void report_placed_blocks() {
  hit_model_fixture();
  for (int b = 0; b < kFixtureBones; ++b) {
    memset(hit_bones[b].local, 0, sizeof hit_bones[b].local);
    for (int d = 0; d < 4; ++d) hit_bones[b].local[5 * d] = 1.0f;
    hit_bones[b].local[14] = 5.0f * static_cast<float>(b);
    hit_bones[b].world[0] = hit_bones[b].world[5] = hit_bones[b].world[10] = hit_bones[b].world[15] = 1.0f;
  }
  uint32_t one[kEftPlacedBlockWords], lead[kEftPlacedLeadWords], points[kEftPlacedPointWords];
  for (uint32_t i = 0; i < kEftPlacedBlockWords; ++i) one[i] = 0x100 + i;
  one[2] = lead[2] = 5;
  const float p[] = {1, 2, 3}, q[] = {4, 5, 6};
  memcpy(one + 3, p, sizeof p);
  one[6] = 0x106;
  memcpy(one + 7, q, sizeof q);
  one[10] = 0;  // no orientation: the matrix stays the identity
  const float angles[] = {10, 20, 30}, w[] = {-4, -5, -6}, x[] = {7.5f, 8.5f, 9.5f}, f11 = 2.25f;
  memcpy(one + 11, angles, sizeof angles);
  memcpy(one + 14, w, sizeof w);
  memcpy(one + 18, x, sizeof x);
  memcpy(one + 22, &f11, sizeof f11);
  // The two-block form: its angles, vectors and float (words 4-9, 11-13, 15) are i + 0.5.
  for (uint32_t i = 0; i < kEftPlacedLeadWords; ++i) lead[i] = 0x200 + i;
  const uint32_t reals[] = {4, 5, 6, 7, 8, 9, 11, 12, 13, 15};
  for (const uint32_t i : reals) lead[i] = bits(static_cast<float>(i) + 0.5f);
  lead[3] = 0;
  const float pp[] = {7, 8, 9}, pq[] = {-1, -2, -3};
  memcpy(points, pp, sizeof pp);
  points[3] = 0x203;
  memcpy(points + 4, pq, sizeof pq);
  owner.model = 0;
  owner.target = address(&hit_fighter);
  struct Case {
    const FighterObject* fighter;
    ModelInstance* model;
    uint32_t flags;
    bool two_blocks;
    int32_t node;
  };
  const Case cases[] = {
      {&hit_fighter, nullptr, 0x1, false, 5},                   // 0 the fighter's model, no node: as written
      {&hit_fighter, nullptr, 0x8000000, false, 5},             // 1 through the world matrix
      {&hit_fighter, nullptr, 0x18000000, false, 5},            // 2 through the local matrix
      {&hit_fighter, nullptr, 0x8000000, true, 5},              // 3 two blocks: the local matrix
      {&hit_fighter, nullptr, 0x2000000, false, 5},             // 4 the node's position added
      {&hit_fighter, nullptr, 0x20000000, false, 5},            // 5 on the ground
      {&owner, nullptr, 0x40000000, false, 5},                  // 6 the opponent's world matrix
      {&owner, nullptr, 0x4000000, false, 5},                   // 7 the opponent's position added
      {&owner, nullptr, 0x4000000, true, 5},                    // 8 two blocks: the owner's own model
      {&owner, &hit_model, 0x8000000, false, 5},                // 9 a model given
      {&hit_fighter, nullptr, 0x8000000, false, 17},            // 10 a node without a bone
      {nullptr, nullptr, 0x1, false, 5},                        // 11 no fighter: target -1
  };
  for (const Case& k : cases) {
    heard = 0;
    mark_context();
    one[2] = lead[2] = static_cast<uint32_t>(k.node);
    const int sent = EftSignalPlacedBlocks(k.fighter, k.model, k.flags, 1300, k.two_blocks ? lead : one,
                                           k.two_blocks ? points : nullptr, 0x1000);
    const SysWork& s = GameSysWork;
    const uint32_t out[] = {static_cast<uint32_t>(sent), heard, s.kill_target, s.kill_code,
                            bits(s.msg_vectors[7][0]), bits(s.msg_vectors[7][1]), bits(s.msg_vectors[7][2]),
                            bits(s.msg_vectors[8][0]), bits(s.msg_vectors[8][1]), bits(s.msg_vectors[8][2])};
    for (const uint32_t word : out) result_put(word);
  }
  // The words of the last one-block case and of a two-block one.
  for (int form = 0; form < 2; ++form) {
    mark_context();
    EftSignalPlacedBlocks(&hit_fighter, nullptr, 0, 1300, form == 0 ? one : lead, form == 0 ? nullptr : points, 0x1000);
    const SysWork& s = GameSysWork;
    for (int i = 12; i <= 21; ++i) result_put(static_cast<uint32_t>(s.msg_int[i]));
    result_put(static_cast<uint32_t>(s.msg_int[25]));
    result_put(bits(s.msg_float[11]));
    const int vectors[] = {5, 6, 9};
    for (const int v : vectors) {
      for (int k = 0; k < 3; ++k) result_put(bits(s.msg_vectors[v][k]));
    }
  }
  result_put(kMark);
}

}  // namespace

extern "C" void test_main(void) {
  HeapInit(&MainHeap, arena, sizeof arena - 16);
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  TaskInit();
  MathInitTables();
  const SdkMat4 unit = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  memcpy(GameSysWork.unit_matrix, &unit, sizeof unit);
  EftSlotsClear();
  EftSetModelSlot(77, TaskCreate(5, slot_listener, 8));
  owner.slot = 4;
  pose_word = 0x4;
  owner.side_record = address(&pose_word);
  report_table();
  report_lists();
  report_placed();
  report_face_up();
  report_hit_nodes();
  report_placed_blocks();
  result_put(kMark + 1);
}
