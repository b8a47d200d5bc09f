// Part records from the part names: key flags and numbers, the bone of the same name, the
// name tags of "GMOP" parts, and the draw order their "_o" values give.
#include "render3d/gmo/gmo_chunk.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/mdl_names.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kPartChunk = 5;
// Two-digit order values end at 99, so they cannot collide with this marker.
constexpr uint32_t kNoOrder = 0xFF;
constexpr uint32_t kMaxColourLayer = 16;

struct Key {
  const char* text;
  uint32_t flag;
};
constexpr Key kKeys[] = {{"L_hand", kPartLeftHand}, {"R_hand", kPartRightHand}, {"kao", kPartFace},
                         {"kami", kPartHair},       {"fuku", kPartClothes},     {"obj", kPartObject}};

struct RenderPair {
  char letter;
  char digit;
  uint32_t bits;
};
// The bits are the tags MdlPartMaterialState reads. For example z0 is 0x100 and 0x400, depth test
// and depth write both off, while z4 is 0x80 and 0x400, test on and write off.
constexpr RenderPair kRenderPairs[] = {{'c', '0', 0x1000}, {'c', '1', 0x800}, {'c', '2', 0x3000},
                                       {'b', '1', 0x10},   {'b', '2', 0x20},  {'b', '3', 0x40},
                                       {'z', '0', 0x500},  {'z', '1', 0x280}, {'z', '2', 0x300},
                                       {'z', '3', 0x280},  {'z', '4', 0x480}};

bool digit(char c) { return c >= '0' && c <= '9'; }
// Wider than pair_letter: "_rk1" counts as a render tag but adds no state bits.
bool render_letter(char c) { return c == 'b' || c == 'z' || (c >= 'c' && c <= 'z'); }
bool pair_letter(char c) { return c == 'b' || c == 'c' || c == 'z'; }

// Two digits at `at` as a number, -1 when they are not both there.
int two_digits(const char* at) { return digit(at[0]) && digit(at[1]) ? (at[0] - '0') * 10 + (at[1] - '0') : -1; }

// The decimal number at `at` (its digits only), -1 without one.
int32_t decimal(const char* at) {
  if (!digit(*at)) return -1;
  // Stopping at 100000 keeps the value at six digits at most, so it cannot overflow.
  int32_t value = 0;
  while (digit(*at) && value < 100000) value = value * 10 + (*at++ - '0');
  return value;
}

// Reads up to three letter and digit pairs and stops at the first that does not fit: "b1z2" gives
// 0x10 and 0x300, together 0x310.
uint32_t render_pairs(const char* at) {
  uint32_t bits = 0;
  for (int pair = 0; pair < 3 && pair_letter(at[0]) && digit(at[1]); ++pair, at += 2) {
    for (const RenderPair& p : kRenderPairs) {
      if (p.letter == at[0] && p.digit == at[1]) bits |= p.bits;
    }
  }
  return bits;
}

// The tags that start at `at`.
void decode_tag_at(const char* at, ModelPartRecord* record) {
  if (at[0] != '_') return;
  // The number goes into bits 16 to 23, so "_a07" stores 7 there. A later tag of the same kind
  // replaces it.
  if (at[1] == 'a' && two_digits(at + 2) >= 0) {
    record->tags |= kTagAnimated;
    record->tags = (record->tags & ~0xFF0000u) | static_cast<uint32_t>(two_digits(at + 2)) << 16;
  }
  if (at[1] == 'r' && render_letter(at[2]) && digit(at[3])) record->tags |= kTagRender | render_pairs(at + 2);
  if (at[1] == 'o' && two_digits(at + 2) >= 0) {
    record->tags |= kTagOrdered;
    // The order value takes the top byte, where order_of reads it: "_o12" stores 12.
    record->tags = (record->tags & 0x00FFFFFFu) | static_cast<uint32_t>(two_digits(at + 2)) << 24;
  }
  if (at[1] == 'c' && at[2] == 'l') {
    const int32_t layer = decimal(at + 3);
    // The layer has only the top four bits, so 16 and above are ignored and leave the record
    // unchanged.
    if (layer >= 0 && static_cast<uint32_t>(layer) < kMaxColourLayer) {
      record->tags |= kTagColourLayer;
      record->layer = (record->layer & 0x0FFFFFFFu) | static_cast<uint32_t>(layer) << 28;
    }
  }
}

void decode_tags(const char* name, ModelPartRecord* record) {
  const size_t length = strlen(name);
  if (length < 4 || strstr(name, "GMOP") == nullptr) return;
  // Every position is tried, so tags may follow one another in any order.
  for (size_t i = 0; i + 2 < length; ++i) decode_tag_at(name + i, record);
  const char* bill = strstr(name, "_bill");
  if (bill != nullptr && static_cast<size_t>(bill - name) + 2 < length && strstr(name, "GMOPB") != nullptr) {
    record->tags |= kTagBillboard;
    // The number is expected at the seventh character: "GMOPB_12_bill" gives 12. Without digits
    // there it becomes 0.
    const int32_t number = length > 6 ? decimal(name + 6) : -1;
    record->billboard = static_cast<uint8_t>(number < 0 ? 0 : number);
  }
}

void decode_keys(const char* name, ModelPartRecord* record) {
  for (const Key& key : kKeys) {
    const char* at = strstr(name, key.text);
    if (at == nullptr) continue;
    const int number = two_digits(at + strlen(key.text));
    // A key counts only with two digits right behind it: "L_hand02" sets the flag and number 2,
    // "L_hand" sets nothing. With several keys the flags add up and the last match in table order
    // gives the number.
    if (number < 0) continue;
    record->number = static_cast<int16_t>(number);
    record->flags |= key.flag;
  }
}

uint32_t order_of(const ModelPartRecord& r) { return r.tags >> 24; }
bool ordered(const ModelPartRecord& r) { return (r.tags & kTagOrdered) == kTagOrdered; }

}  // namespace

extern "C" {

// Needs the bone names loaded and the records allocated. Without a readable chunk the records stay
// as they are.
void MdlSetupParts(ModelInstance* instance, const void* model_chunk) {
  uint8_t* order = instance->draw_order;
  order[0] = kNoOrder;
  GmoChunkView model;
  if (model_chunk == nullptr ||
      !gmo_chunk_view(static_cast<const uint8_t*>(model_chunk), gmo_unknown_bound(model_chunk), &model)) {
    return;
  }
  GmoChildWalk walk = gmo_children(model);
  GmoChunkView chunk;
  int32_t k = 0;
  bool any_ordered = false;
  while (k < instance->part_count && gmo_next_child(&walk, &chunk)) {
    // k advances on part chunks only, so record k belongs to the k-th part whatever lies between
    // them.
    if (chunk.type != kPartChunk) continue;
    ModelPartRecord* record = &instance->parts[k];
    char name[kMdlBoneNameBytes];
    gmo_chunk_name(chunk, name, sizeof name);
    record->flags &= ~kPartHidden;
    decode_keys(name, record);
    const int32_t bone = MdlBoneByName(name);
    // A part without a bone of its name falls back to bone 0.
    record->bone = static_cast<uint8_t>(bone < 0 ? 0 : bone);
    decode_tags(name, record);
    if (ordered(*record)) {
      any_ordered = true;
      // The marker is tested first, because 0xFF is above every order value and would block the
      // maximum.
      if (order[0] == kNoOrder || order_of(*record) > order[0]) order[0] = static_cast<uint8_t>(order_of(*record));
    }
    order[1 + k] = static_cast<uint8_t>(k);
    ++k;
  }
  if (!any_ordered) return;
  // Rebuilds the order from the records: untagged parts first, then rising order values, ties by
  // part index. If parts 0 and 3 have value 5, part 2 has value 2 and part 1 has none, the result
  // is 1, 2, 0, 3.
  int32_t n = 0;
  for (int32_t p = 0; p < k; ++p) {
    if (!ordered(instance->parts[p])) order[1 + n++] = static_cast<uint8_t>(p);
  }
  for (uint32_t value = 0; value <= order[0]; ++value) {
    for (int32_t p = 0; p < k; ++p) {
      if (ordered(instance->parts[p]) && order_of(instance->parts[p]) == value) order[1 + n++] = static_cast<uint8_t>(p);
    }
  }
}

}  // extern "C"
