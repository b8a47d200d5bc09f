// The swing sheet a hit leaves: one fixed block on the fighter's node 150, changed by a rule
// table of the characters and their motions, and its two edges placed by a table of points.
#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/spawn.h"
#include "effects/signals/eft_signals.h"
#include "render3d/model/mdl_nodes.h"

namespace {

constexpr int32_t kHitNode = 150, kAltNode = 130, kSwingEdgeWords = 5;
constexpr uint32_t kOne = 0x3F800000, kWhite = 0xFFFFFFFF, kShownFlag = 0x80, kScreenFlag = 0x40;

// The blocks are raw words, so a float goes in by its bit pattern: 145.0f becomes 0x43110000,
// where a cast would give the integer 145.
constexpr uint32_t bits(float f) { return __builtin_bit_cast(uint32_t, f); }

// Block A with its two edges on node 150.
struct SwingBlockA {
  // Thirteen leading words, then the edges. Word 4 is 2 here and 3 in block B, in step with the
  // number of edges that follow, so a change to one needs the other.
  uint32_t words[13 + 2 * kSwingEdgeWords];
};
// Each edge is five words: its node, three floats for its point, and a colour.
constexpr SwingBlockA kBlockA = {{0x1509, 0x2000, 3, 18, 2, 0, 8, 6, kOne, 0, 2, 5, 0,
                                  150, 0, bits(145.0f), 0, kWhite,  //
                                  150, 0, bits(12.0f), 0, kWhite}};
// Index into block A, where the value is 2; a kLifeOne rule makes it 1 in the copy being spawned.
constexpr int kLifeWord = 10;
// Block B (character 34) with its three edges.
constexpr uint32_t kBlockB[13 + 3 * kSwingEdgeWords] = {
    0x1509, 0x2000, 3, 18, 3, 0, 5, 3, 0, 0, 5, 2, 0,
    150, bits(95.0f), bits(-5.0f), bits(0.5f), kWhite,
    150, bits(75.0f), bits(8.0f), bits(0.5f), kWhite,
    150, bits(30.0f), bits(14.0f), bits(0.5f), kWhite};

// What a rule does. A mark sets I25 = 1 and I23 = 12 and hides the sheet.
enum : uint32_t {
  // Hiding only stops the spawn near the end of EftHitSwing; the message words of this rule and of
  // later matching rules are still written.
  kHide = 0x1,
  kMark = 0x2,
  kNodeToI10 = 0x4,
  kSetI11 = 0x8,
  kSetI25 = 0x10,
  kI23 = 0x20,
  kTexture = 0x40,
  kLifeOne = 0x80,
  kSignal = 0x100,  // character 62's: V7, V10, F12 and a signal to its own list
  kClearSwingWord = 0x200,
  kStop = 0x400,    // nothing more happens after this rule
  kNothing = 0x800  // nothing at all happens, not even the hit-node word
};
// How a rule's numbers are matched: the motion (none listed: always), any motion but them,
// or the fighter's action.
enum Match : uint8_t { kMotionIn, kMotionNotIn, kActionIn };

struct HitSwingRule {
  int8_t character;
  Match match;
  // A full list has no closing 0, as with the eight motions of character 69, so a reader must also
  // stop at eight. A 0 itself can't be listed.
  int16_t numbers[8];  // up to a 0
  uint16_t does;
  // Read only under kSetI11 and kSetI25; a 0 there is a real value to write, as for characters 45
  // and 53.
  int8_t i11, i25;
  int8_t texture[3];
};

// Rows run from top to bottom and every matching one applies, so order matters where a character
// has several. Character 62 in motion 108 first gets its texture words, then the mark and the
// signal; character 74 in motion 144 is hidden, then has I25 set to 1 and I10 set to the node. A
// character without a row keeps the defaults of EftHitSwing.
constexpr HitSwingRule kRules[] = {
    {1, kMotionIn, {106}, kHide, 0, 0, {}},
    {4, kMotionIn, {106}, kMark, 0, 0, {}},
    {4, kMotionIn, {151}, kHide, 0, 0, {}},
    {7, kMotionIn, {148}, kMark, 0, 0, {}},
    {9, kMotionIn, {}, kHide | kNodeToI10, 0, 0, {}},
    {12, kMotionIn, {105}, kMark, 0, 0, {}},
    {13, kMotionIn, {106}, kMark, 0, 0, {}},
    {14, kMotionIn, {108, 148, 149}, kMark, 0, 0, {}},
    {15, kMotionIn, {105, 146, 147, 151}, kMark, 0, 0, {}},
    {15, kMotionIn, {114}, kHide, 0, 0, {}},
    {16, kMotionIn, {105, 148, 149}, kMark, 0, 0, {}},
    {17, kMotionIn, {117, 146}, kMark, 0, 0, {}},
    {19, kMotionIn, {117}, kHide, 0, 0, {}},
    {23, kMotionIn, {}, kSetI11, 1, 0, {}},
    {24, kMotionIn, {}, kHide, 0, 0, {}},
    {24, kMotionNotIn, {106, 110, 147}, kSetI25 | kI23, 0, 1, {}},
    {26, kMotionIn, {106, 114, 147, 148, 150}, kMark, 0, 0, {}},
    {28, kMotionIn, {155}, kMark, 0, 0, {}},
    {30, kMotionIn, {}, kNothing, 0, 0, {}},
    {31, kActionIn, {165}, kHide, 0, 0, {}},
    {33, kMotionIn, {146}, kMark, 0, 0, {}},
    {34, kMotionIn, {106}, kMark, 0, 0, {}},
    {36, kMotionIn, {110}, kLifeOne, 0, 0, {}},
    {37, kMotionIn, {106, 146}, kMark, 0, 0, {}},
    {39, kMotionIn, {108}, kMark, 0, 0, {}},
    {42, kMotionIn, {105, 106, 110, 147}, kMark, 0, 0, {}},
    {45, kMotionIn, {}, kHide | kSetI11 | kClearSwingWord, 0, 0, {}},
    {47, kMotionIn, {}, kNothing, 0, 0, {}},
    {50, kMotionIn, {114}, kHide, 0, 0, {}},
    {53, kMotionIn, {}, kNodeToI10 | kSetI25 | kStop, 0, 0, {}},
    {61, kMotionIn, {148}, kMark, 0, 0, {}},
    {61, kMotionIn, {114}, kHide, 0, 0, {}},
    {62, kMotionIn, {}, kTexture, 0, 0, {62, 0, 2}},
    {62, kMotionIn, {108}, kMark | kSignal, 0, 0, {}},
    {62, kMotionIn, {109, 110, 148, 151, 153, 154, 155}, kMark, 0, 0, {}},
    {63, kMotionIn, {108, 109, 114}, kHide, 0, 0, {}},
    {64, kMotionIn, {106}, kHide | kSetI25, 0, 1, {}},
    {65, kMotionIn, {}, kHide, 0, 0, {}},
    {68, kMotionIn, {}, kHide, 0, 0, {}},
    {70, kMotionIn, {}, kHide, 0, 0, {}},
    {72, kMotionIn, {}, kHide, 0, 0, {}},
    {69, kMotionIn, {}, kTexture | kSetI11, 4, 0, {69, 0, 0}},
    {69, kMotionIn, {6, 9, 99, 105, 106, 108, 109, 110}, kHide | kSetI25, 0, 1, {}},
    {73, kMotionIn, {}, kTexture, 0, 0, {73, 0, 0}},
    {73, kMotionIn, {108, 110, 114, 155, 157}, kHide, 0, 0, {}},
    {74, kMotionIn, {}, kHide, 0, 0, {}},
    {74, kMotionIn, {109, 110}, kSetI25, 0, 1, {}},
    {74, kMotionIn, {144}, kSetI25 | kNodeToI10, 0, 1, {}},
};

// The edges' points (thousandths), a row per character or pair of characters; 15 and 60
// have a second pair for edges not on node 130.
struct HitSwingEdges {
  int8_t characters[2];
  int16_t edge0[3], edge1[3];
};
// Stands outside kEdges and is taken when no row there matches: the first edge goes to (1.0, 0,
// 0.02) and the second to (0.5, 0, 0).
constexpr HitSwingEdges kDefaultEdges = {{-1, -1}, {1000, 0, 20}, {500, 0, 0}};
constexpr HitSwingEdges kEdges[] = {
    {{1, 50}, {1580, 500, 0}, {750, 100, 0}},   {{4, -1}, {1200, 85, 0}, {500, 40, 0}},
    {{5, -1}, {950, 70, 0}, {450, 45, 0}},      {{6, -1}, {1000, 50, 0}, {500, 0, 0}},
    {{11, -1}, {1255, 100, 0}, {600, 50, 0}},   {{12, -1}, {1500, 400, -20}, {750, 0, -20}},
    {{13, -1}, {1370, 60, 0}, {650, 5, 0}},     {{14, -1}, {1250, 20, 0}, {600, 0, 0}},
    {{15, -1}, {1260, 160, 0}, {700, 0, 0}},    {{16, -1}, {930, 55, 0}, {450, 10, 0}},
    {{17, -1}, {700, 60, 0}, {350, 20, 0}},     {{19, -1}, {990, 80, 0}, {500, 20, 0}},
    {{20, -1}, {845, 60, 0}, {400, 20, 0}},     {{21, -1}, {720, 30, 0}, {350, 20, 0}},
    {{23, 35}, {1350, 55, 0}, {650, 0, 0}},     {{26, -1}, {1050, 50, 0}, {500, 0, 0}},
    {{27, -1}, {880, 70, 6}, {450, 20, 6}},     {{28, -1}, {870, 50, 0}, {400, 20, 0}},
    {{29, -1}, {910, 80, 0}, {550, 0, 0}},      {{31, -1}, {1035, 75, -5}, {450, 20, -5}},
    {{33, -1}, {950, 115, 0}, {450, 45, 0}},    {{36, 48}, {890, 40, -12}, {450, 5, -12}},
    {{37, 49}, {750, 10, 0}, {350, -5, 0}},     {{38, -1}, {-350, 0, -10}, {-150, 0, -10}},
    {{39, -1}, {740, 52, -2}, {350, 0, -2}},    {{42, -1}, {500, 0, 0}, {250, 0, 0}},
    {{43, -1}, {530, 50, -10}, {300, 20, -10}}, {{57, -1}, {995, 55, -10}, {500, 0, -5}},
    {{58, -1}, {870, 35, 0}, {400, 0, 0}},      {{59, -1}, {950, 65, 0}, {500, 0, -10}},
    {{60, -1}, {920, 0, 330}, {400, 5, 160}},   {{63, -1}, {710, -200, 0}, {100, 0, 0}},
    {{64, -1}, {1050, 55, 0}, {350, 0, 0}},     {{66, -1}, {1650, 100, 10}, {850, 0, 10}},
    {{69, -1}, {0, 1450, 0}, {0, 250, 0}},      {{73, -1}, {850, 70, -2}, {350, 0, -2}},
};
constexpr HitSwingEdges kOffNodeEdges[] = {
    {{15, -1}, {1260, 100, 0}, {700, 0, 0}},
    {{60, -1}, {350, 955, 10}, {220, 400, 10}},
};

template <size_t N>
const HitSwingEdges* edges_of(const HitSwingEdges (&table)[N], int32_t character) {
  for (const HitSwingEdges& row : table) {
    if (row.characters[0] == character || row.characters[1] == character) return &row;
  }
  return nullptr;
}

bool listed(const int16_t* numbers, int32_t n) {
  for (int i = 0; i < 8 && numbers[i] != 0; ++i) {
    if (numbers[i] == n) return true;
  }
  return false;
}

bool applies(const HitSwingRule& rule, int32_t motion, int32_t action) {
  switch (rule.match) {
    case kMotionIn:
      // An empty list matches every motion, which is how a row covers a character at all times.
      return rule.numbers[0] == 0 || listed(rule.numbers, motion);
    case kMotionNotIn:
      return !listed(rule.numbers, motion);
    case kActionIn:
      // Here an empty list would match nothing, unlike the two motion cases.
      return listed(rule.numbers, action);
  }
  return false;
}

void set_vector(int slot, float x, float y, float z) {
  GameSysWork.msg_vectors[slot][0] = x;
  GameSysWork.msg_vectors[slot][1] = y;
  GameSysWork.msg_vectors[slot][2] = z;
}

// What the rules leave for the sheet.
struct HitSwingPlan {
  // Starts true only when node 150 was found; rules can clear it but none sets it.
  bool show;
  bool life_one;
  uint32_t texture[3];
};

// The rule's words and the plan's changes; false when nothing more is to happen.
bool apply(const HitSwingRule& rule, FighterObject* fighter, int32_t node, HitSwingPlan* plan) {
  const uint32_t does = rule.does;
  if ((does & (kHide | kMark)) != 0) plan->show = false;
  if ((does & kMark) != 0) GameSysWork.msg_int[25] = 1, GameSysWork.msg_int[23] = 12;
  if ((does & kNodeToI10) != 0) GameSysWork.msg_int[10] = node;
  if ((does & kSetI11) != 0) GameSysWork.msg_int[11] = rule.i11;
  if ((does & kSetI25) != 0) GameSysWork.msg_int[25] = rule.i25;
  if ((does & kI23) != 0) GameSysWork.msg_int[23] = 12;
  if ((does & kClearSwingWord) != 0) GameSysWork.msg_swing_word = 0;
  if ((does & kLifeOne) != 0) plan->life_one = true;
  if ((does & kTexture) != 0) {
    for (int i = 0; i < 3; ++i) plan->texture[i] = static_cast<uint32_t>(rule.texture[i]);
  }
  if ((does & kSignal) != 0) {
    set_vector(7, 0.15f, 1.35f, -3.3f);
    set_vector(10, 0.0f, 90.0f, 0.0f);
    GameSysWork.msg_float[12] = 0.042f;
    // The vectors and the float are filled before the signal goes out, so whatever reads them on
    // its arrival finds this rule's values.
    EftSignalToList(fighter, ChrOwnerId(fighter), 0, 0x1000, 1);
  }
  // kStop takes effect after the rule's own words are written: character 53 gets I10 and I25, then
  // EftHitSwing returns null.
  return (does & kStop) == 0;
}

}  // namespace

extern "C" {

EftSwing* EftHitSwing(FighterObject* fighter, int32_t node) {
  if (fighter == nullptr || fighter->side_record == 0 || fighter->target == 0) return nullptr;
  // The motion number is the eighth 32-bit word of the side record, which is why a zero record is
  // turned away above.
  const int32_t motion = reinterpret_cast<const int32_t*>(static_cast<uintptr_t>(fighter->side_record))[7];
  const int32_t c = fighter->character;
  // A separate pass ahead of all writes: a kNothing row must leave even msg_hit_node_matrix
  // untouched. It looks at the character alone, so the row's match and numbers play no part.
  for (const HitSwingRule& rule : kRules) {
    if (rule.character == c && (rule.does & kNothing) != 0) return nullptr;
  }
  ModelInstance* model = EftObjOwnerModel(fighter);
  float* hit_node = model != nullptr ? MdlNodeLocalMatrix(model, kHitNode) : nullptr;
  // Falls back to the unit matrix when the model or node 150 is missing. The rules below still run
  // in that case, though no sheet follows.
  GameSysWork.msg_hit_node_matrix = reinterpret_cast<SdkMat4*>(hit_node != nullptr ? hit_node : GameSysWork.unit_matrix);
  HitSwingPlan plan = {hit_node != nullptr, false, {0, 0, 1}};
  for (const HitSwingRule& rule : kRules) {
    if (rule.character != c || !applies(rule, motion, fighter->action)) continue;
    if (!apply(rule, fighter, node, &plan)) return nullptr;
  }
  // By now the message words are written, so a null result does not mean that nothing happened.
  if (!plan.show) return nullptr;
  EftSwing* sheet;
  // Block B keeps the three points written in it; the edge tables hold only pairs.
  if (c == 34) {
    sheet = EftSpawnSwing(fighter, model, kBlockB, nullptr);
  } else {
    SwingBlockA block = kBlockA;
    if (plan.life_one) block.words[kLifeWord] = 1;
    sheet = EftSpawnSwing(fighter, model, block.words, nullptr);
    if (sheet != nullptr) EftHitSwingEdges(sheet, fighter);
  }
  if (sheet == nullptr) return nullptr;
  sheet->texture = EftObjTextureRef(fighter, plan.texture);
  sheet->flags = (sheet->flags | kShownFlag) & ~kScreenFlag;
  return sheet;
}

void EftHitSwingEdges(EftSwing* sheet, const FighterObject* fighter) {
  // The tables hold two points a row, so a sheet with another number of edges keeps its own.
  if (sheet->edge_count != 2) return;
  const HitSwingEdges* row = edges_of(kEdges, fighter->character);
  if (row == nullptr) row = &kDefaultEdges;
  const HitSwingEdges* off_node = edges_of(kOffNodeEdges, fighter->character);
  const float* alt_matrix = sheet->model != nullptr ? MdlNodeLocalMatrix(sheet->model, kAltNode) : nullptr;
  int i = 0;
  for (EftObjLink* link = sheet->edges.next; link != &sheet->edges; link = link->next, ++i) {
    EftSwingEdge* e = static_cast<EftSwingEdge*>(link->data);
    // An edge is on node 130 when its matrix pointer is that node's matrix in the sheet's model;
    // the pointers are compared, not the contents.
    const bool on_node = reinterpret_cast<const float*>(e->node_matrix) == alt_matrix;
    // Chosen for each edge on its own. The first edge of character 15 gets y 0.16 on node 130 and
    // 0.1 off it; a character without an off-node row uses its main row either way.
    const HitSwingEdges* use = off_node != nullptr && !on_node ? off_node : row;
    const int16_t* p = i == 0 ? use->edge0 : use->edge1;
    e->local = {static_cast<float>(p[0]) * 0.001f, static_cast<float>(p[1]) * 0.001f, static_cast<float>(p[2]) * 0.001f};
  }
}

}  // extern "C"
