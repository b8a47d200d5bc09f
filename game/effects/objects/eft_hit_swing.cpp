/*
 * Spawns a swing sheet from one of two constant parameter blocks, after a rule chosen by character
 * and motion has decided whether it shows. The rule fills a SwingChoice and also writes message
 * words in the shared GameSysWork, so those words can change even when EftHitSwing returns null. A
 * spawned two-edge sheet then has its edge points replaced from a table keyed by character, and
 * last its texture and flags are set.
 */
#include "effects/objects/eft_hit_swing.h"

#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/spawn.h"
#include "effects/signals/eft_signals.h"
#include "effects/system/eft_kills.h"
#include "render3d/model/mdl_nodes.h"

namespace {

constexpr int32_t kBodyNode = 150, kAltNode = 130;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// A block is 13 words followed by its edge records of five words: node, x, y, z and colour. Word 4
// agrees with the number of records, 2 in block A and 3 in block B, and word 10 is the one a
// character's rule may replace.
constexpr int kBlockWords = 13, kEdgeWords = 5, kLifeWord = 10;
constexpr float kEdgeScale = 0.001f;

// The blocks are plain words, so floats go in as their bit patterns: 1.0f is 0x3F800000.
constexpr uint32_t f(float v) { return __builtin_bit_cast(uint32_t, v); }

// Block A with its two edges, block B (character 34) with its three.
constexpr uint32_t kBlockA[kBlockWords + 2 * kEdgeWords] = {
    0x1509, 0x2000, 3, 18, 2, 0, 8, 6, f(1.0f), 0, 2, 5, 0,
    kBodyNode, f(0.0f), f(145.0f), f(0.0f), kWhite,
    kBodyNode, f(0.0f), f(12.0f), f(0.0f), kWhite};
// These edge points are used as they stand, since EftHitSwing skips the table for character 34.
constexpr uint32_t kBlockB[kBlockWords + 3 * kEdgeWords] = {
    0x1509, 0x2000, 3, 18, 3, 0, 5, 3, 0, 0, 5, 2, 0,
    kBodyNode, f(95.0f), f(-5.0f), f(0.5f), kWhite,
    kBodyNode, f(75.0f), f(8.0f), f(0.5f), kWhite,
    kBodyNode, f(30.0f), f(14.0f), f(0.5f), kWhite};

// Up to two characters share a row, with -1 for an empty place. Points are in thousandths, so 1580
// becomes 1.58.
struct EdgePair {
  int16_t characters[2];
  SdkVec3 first, second;
  // Characters 15 and 60: the points when the edge is not on node 130.
  SdkVec3 first_alt, second_alt;
};

// Each row fills both pairs, even where they are equal: an omitted second pair would be zero and
// put both edges at the node's origin.
constexpr EdgePair kEdges[] = {
    {{1, 50}, {1580, 500, 0}, {750, 100, 0}, {1580, 500, 0}, {750, 100, 0}},
    {{4, -1}, {1200, 85, 0}, {500, 40, 0}, {1200, 85, 0}, {500, 40, 0}},
    {{5, -1}, {950, 70, 0}, {450, 45, 0}, {950, 70, 0}, {450, 45, 0}},
    {{6, -1}, {1000, 50, 0}, {500, 0, 0}, {1000, 50, 0}, {500, 0, 0}},
    {{11, -1}, {1255, 100, 0}, {600, 50, 0}, {1255, 100, 0}, {600, 50, 0}},
    {{12, -1}, {1500, 400, -20}, {750, 0, -20}, {1500, 400, -20}, {750, 0, -20}},
    {{13, -1}, {1370, 60, 0}, {650, 5, 0}, {1370, 60, 0}, {650, 5, 0}},
    {{14, -1}, {1250, 20, 0}, {600, 0, 0}, {1250, 20, 0}, {600, 0, 0}},
    {{15, -1}, {1260, 160, 0}, {700, 0, 0}, {1260, 100, 0}, {700, 0, 0}},
    {{16, -1}, {930, 55, 0}, {450, 10, 0}, {930, 55, 0}, {450, 10, 0}},
    {{17, -1}, {700, 60, 0}, {350, 20, 0}, {700, 60, 0}, {350, 20, 0}},
    {{19, -1}, {990, 80, 0}, {500, 20, 0}, {990, 80, 0}, {500, 20, 0}},
    {{20, -1}, {845, 60, 0}, {400, 20, 0}, {845, 60, 0}, {400, 20, 0}},
    {{21, -1}, {720, 30, 0}, {350, 20, 0}, {720, 30, 0}, {350, 20, 0}},
    {{23, 35}, {1350, 55, 0}, {650, 0, 0}, {1350, 55, 0}, {650, 0, 0}},
    {{26, -1}, {1050, 50, 0}, {500, 0, 0}, {1050, 50, 0}, {500, 0, 0}},
    {{27, -1}, {880, 70, 6}, {450, 20, 6}, {880, 70, 6}, {450, 20, 6}},
    {{28, -1}, {870, 50, 0}, {400, 20, 0}, {870, 50, 0}, {400, 20, 0}},
    {{29, -1}, {910, 80, 0}, {550, 0, 0}, {910, 80, 0}, {550, 0, 0}},
    {{31, -1}, {1035, 75, -5}, {450, 20, -5}, {1035, 75, -5}, {450, 20, -5}},
    {{33, -1}, {950, 115, 0}, {450, 45, 0}, {950, 115, 0}, {450, 45, 0}},
    {{36, 48}, {890, 40, -12}, {450, 5, -12}, {890, 40, -12}, {450, 5, -12}},
    {{37, 49}, {750, 10, 0}, {350, -5, 0}, {750, 10, 0}, {350, -5, 0}},
    {{38, -1}, {-350, 0, -10}, {-150, 0, -10}, {-350, 0, -10}, {-150, 0, -10}},
    {{39, -1}, {740, 52, -2}, {350, 0, -2}, {740, 52, -2}, {350, 0, -2}},
    {{42, -1}, {500, 0, 0}, {250, 0, 0}, {500, 0, 0}, {250, 0, 0}},
    {{43, -1}, {530, 50, -10}, {300, 20, -10}, {530, 50, -10}, {300, 20, -10}},
    {{57, -1}, {995, 55, -10}, {500, 0, -5}, {995, 55, -10}, {500, 0, -5}},
    {{58, -1}, {870, 35, 0}, {400, 0, 0}, {870, 35, 0}, {400, 0, 0}},
    {{59, -1}, {950, 65, 0}, {500, 0, -10}, {950, 65, 0}, {500, 0, -10}},
    {{60, -1}, {920, 0, 330}, {400, 5, 160}, {350, 955, 10}, {220, 400, 10}},
    {{63, -1}, {710, -200, 0}, {100, 0, 0}, {710, -200, 0}, {100, 0, 0}},
    {{64, -1}, {1050, 55, 0}, {350, 0, 0}, {1050, 55, 0}, {350, 0, 0}},
    {{66, -1}, {1650, 100, 10}, {850, 0, 10}, {1650, 100, 10}, {850, 0, 10}},
    {{69, -1}, {0, 1450, 0}, {0, 250, 0}, {0, 1450, 0}, {0, 250, 0}},
    {{73, -1}, {850, 70, -2}, {350, 0, -2}, {850, 70, -2}, {350, 0, -2}},
};
// Returned when no row names the character, so a lookup has a result for any number.
constexpr EdgePair kDefaultEdges = {{-1, -1}, {1000, 0, 20}, {500, 0, 0}, {1000, 0, 20}, {500, 0, 0}};

const EdgePair& edges_of(int32_t character) {
  for (const EdgePair& e : kEdges) {
    if (e.characters[0] == character || e.characters[1] == character) return e;
  }
  return kDefaultEdges;
}

// Taking the array by reference lets the callers pass a braced list and have its length deduced.
template <int N>
bool among(int32_t m, const int32_t (&motions)[N]) {
  for (const int32_t x : motions) {
    if (x == m) return true;
  }
  return false;
}

ModelInstance* model_of(const FighterObject* f) {
  return reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(f->model));
}

// The choice a character's rule leaves: whether the sheet shows, its texture reference and
// whether the routine ends without a sheet at once.
struct SwingChoice {
  // Starts false when the model has no body node, and no rule sets it back to true.
  bool show;
  bool done;
  uint32_t texture[3];
  int32_t life;  // -1 the block's own
};

// Hides the sheet and leaves words 25 and 23 set, which is what sets it apart from hide_if.
void mark(SwingChoice& s) {
  GameSysWork.msg_int[25] = 1;
  GameSysWork.msg_int[23] = 12;
  s.show = false;
}
template <int N>
void mark_if(SwingChoice& s, int32_t m, const int32_t (&motions)[N]) {
  if (among(m, motions)) mark(s);
}
template <int N>
void hide_if(SwingChoice& s, int32_t m, const int32_t (&motions)[N]) {
  if (among(m, motions)) s.show = false;
}
void texture(SwingChoice& s, uint32_t id, uint32_t entry) {
  s.texture[0] = id;
  s.texture[1] = 0;
  s.texture[2] = entry;
}

// Character 62's mark on motion 108 places the listener's own effect.
void place_for_listener(const FighterObject* f) {
  // The vectors and the float are written before the signal is sent, so that a listener reading
  // them on the signal finds the new values.
  SysWork& c = GameSysWork;
  const float v7[3] = {0.15f, 1.35f, -3.3f}, v10[3] = {0.0f, 90.0f, 0.0f};
  for (int i = 0; i < 3; ++i) {
    c.msg_vectors[7][i] = v7[i];
    c.msg_vectors[10][i] = v10[i];
  }
  c.msg_float[12] = 0.042f;
  EftSignalToList(f, ChrOwnerId(f), 0, kTaskMsgKill, 1);
}

// Character 4 shows the two usual outcomes: motion 106 hides the sheet and sets the message words,
// motion 151 just hides it. Words that a rule does not mention keep their earlier values.
void character_rule(SwingChoice& s, const FighterObject* f, int32_t m, int32_t node) {
  int32_t* w = GameSysWork.msg_int;
  switch (f->character) {
    case 1: hide_if(s, m, {106}); break;
    case 4: mark_if(s, m, {106}); hide_if(s, m, {151}); break;
    case 7: mark_if(s, m, {148}); break;
    case 9: s.show = false; w[10] = node; break;
    case 12: mark_if(s, m, {105}); break;
    case 13: mark_if(s, m, {106}); break;
    case 14: mark_if(s, m, {108, 148, 149}); break;
    case 15: mark_if(s, m, {105, 146, 147, 151}); hide_if(s, m, {114}); break;
    case 16: mark_if(s, m, {105, 148, 149}); break;
    case 17: mark_if(s, m, {117, 146}); break;
    case 19: hide_if(s, m, {117}); break;
    case 23: w[11] = 1; break;
    case 24:
      s.show = false;
      // The list works the other way round here: the sheet is hidden for each motion, and the
      // words are set for all but these three.
      if (!among(m, {106, 110, 147})) {
        w[25] = 1;
        w[23] = 12;
      }
      break;
    case 26: mark_if(s, m, {106, 114, 147, 148, 150}); break;
    case 28: mark_if(s, m, {155}); break;
    case 30: case 47: s.done = true; break;
    case 31: if (f->action == 165) s.show = false; break;
    case 33: mark_if(s, m, {146}); break;
    case 34: mark_if(s, m, {106}); break;
    // Replaces the block's word 10, which is 2 in block A, by 1 for this motion alone.
    case 36: if (m == 110) s.life = 1; break;
    case 37: mark_if(s, m, {106, 146}); break;
    case 39: mark_if(s, m, {108}); break;
    case 42: mark_if(s, m, {105, 106, 110, 147}); break;
    case 45: s.show = false; w[11] = 0; GameSysWork.msg_swing_word = 0; break;
    case 50: hide_if(s, m, {114}); break;
    // Passes the node on and clears word 25 instead of setting it, then ends without a sheet.
    case 53: w[10] = node; w[25] = 0; s.done = true; break;
    case 61: mark_if(s, m, {148}); hide_if(s, m, {114}); break;
    case 62:
      texture(s, 62, 2);
      // Motion 108 is kept out of the list below because it also sends the listener's placement.
      if (m == 108) {
        mark(s);
        place_for_listener(f);
      }
      mark_if(s, m, {109, 110, 148, 151, 153, 154, 155});
      break;
    case 63: hide_if(s, m, {108, 109, 114}); break;
    case 64: if (m == 106) { s.show = false; w[25] = 1; } break;
    case 65: case 68: case 70: case 72: s.show = false; break;
    case 69:
      texture(s, 69, 0);
      // Word 11 is written before the motion test, so it holds 4 whether or not the sheet shows.
      w[11] = 4;
      if (among(m, {6, 9, 99, 105, 106, 108, 109, 110})) { s.show = false; w[25] = 1; }
      break;
    case 73: texture(s, 73, 0); hide_if(s, m, {108, 110, 114, 155, 157}); break;
    case 74:
      s.show = false;
      if (among(m, {109, 110})) w[25] = 1;
      if (m == 144) { w[25] = 1; w[10] = node; }
      break;
    default: break;
  }
}

}  // namespace

extern "C" {

EftSwing* EftHitSwing(FighterObject* fighter, int32_t node) {
  const uint32_t* pose = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(fighter->side_record));
  // Leaves before any message word is touched, unlike the null returns further down.
  if (pose == nullptr || fighter->target == 0) return nullptr;
  const int32_t m = static_cast<int32_t>(pose[7]);
  ModelInstance* model = model_of(fighter);
  float* body = model != nullptr ? MdlNodeLocalMatrix(model, kBodyNode) : nullptr;
  // A missing body node is replaced by the unit matrix, so the message word does not stay on an
  // earlier hit's node.
  GameSysWork.msg_hit_node_matrix =
      reinterpret_cast<SdkMat4*>(body != nullptr ? body : GameSysWork.unit_matrix);
  // Without a body node the sheet is already hidden, but the rule still has to run for its message
  // words. The default texture reference has entry 1.
  SwingChoice s = {body != nullptr, false, {0, 0, 1}, -1};
  character_rule(s, fighter, m, node);
  if (s.done || !s.show) return nullptr;
  const bool three_edges = fighter->character == 34;
  uint32_t block[kBlockWords];
  // Copied because the life word may be changed for this hit, while the constants serve all later
  // ones. The edge records are not changed and are passed straight from the constant.
  for (int i = 0; i < kBlockWords; ++i) block[i] = three_edges ? kBlockB[i] : kBlockA[i];
  if (s.life >= 0) block[kLifeWord] = static_cast<uint32_t>(s.life);
  EftSwing* sheet = EftSpawnSwing(fighter, model, block, (three_edges ? kBlockB : kBlockA) + kBlockWords);
  if (sheet == nullptr) return nullptr;
  if (!three_edges) EftHitSwingEdges(sheet, fighter);
  sheet->texture = EftObjTextureRef(fighter, s.texture);
  sheet->flags = (sheet->flags | kEftSwingImage) & ~kEftSwingScreen;
  return sheet;
}

void EftHitSwingEdges(EftSwing* sheet, const FighterObject* fighter) {
  // The table holds two points for a character, so a sheet with another number of edges keeps its
  // own.
  if (sheet->edge_count != 2) return;
  const EdgePair& pair = edges_of(fighter->character);
  const float* alt = sheet->model != nullptr ? MdlNodeLocalMatrix(sheet->model, kAltNode) : nullptr;
  int i = 0;
  for (EftObjLink* link = sheet->edges.next; link != &sheet->edges && i < 2; link = link->next, ++i) {
    EftSwingEdge* e = static_cast<EftSwingEdge*>(link->data);
    // An edge is on node 130 when it holds that node's matrix address. For character 60 the first
    // point is then (0.92, 0, 0.33), otherwise (0.35, 0.955, 0.01). The blocks in this file name
    // node 150.
    const bool on_alt = reinterpret_cast<const float*>(e->node_matrix) == alt;
    const SdkVec3& p = i == 0 ? (on_alt ? pair.first : pair.first_alt) : (on_alt ? pair.second : pair.second_alt);
    e->local = {p.x * kEdgeScale, p.y * kEdgeScale, p.z * kEdgeScale};
  }
}

}  // extern "C"
