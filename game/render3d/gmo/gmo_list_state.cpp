// The writer's state: beginning and ending a list, and the setters that record state and
// mark what changed.
#include "render3d/gmo/gmo_list_words.h"
#include "render3d/gmo/gmo_objects.h"
#include "sdk/string.h"

// Keeps all drawing state in the one global GmoState and hands out the words of the list being
// written. GmoListBegin has to come first, since it resets that state and sets the dirty bits; the
// setters then store values or pointers and mark what changed. The word writers append at the
// cursor without checking for space, so gmo_room must be asked before them. Once gmo_room has
// failed the list is over, and GmoListEnd returns 0 and leaves the caller's holders as they were.
GmoDrawState GmoState;

namespace {

// The end of a list without a size holder: the last whole word of the address space.
uint32_t* const kUnboundedEnd = reinterpret_cast<uint32_t*>(~uintptr_t{0} - 3);

float identity_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void mark(uint32_t bits) { GmoState.dirty |= bits; }

// Skinning and the world matrices feed a projected texture's matrix.
void mark_projected_uv() {
  // A projection of -1 means that no slot projects, and matrix changes then leave the UV state
  // unmarked.
  if (GmoState.projection >= 0) mark(kGmoDirtyUv);
}

bool slot_ok(int32_t slot, int32_t count) { return slot >= 0 && slot < count; }

template <typename T>
void set_pointer_slot(T* slots, int32_t slot, int32_t count, T value, uint32_t dirty) {
  if (!slot_ok(slot, count)) return;
  // A non-null pointer marks even when it equals the stored one, because the values behind it may
  // have changed. Only null over null goes unmarked.
  if (value != nullptr || slots[slot] != nullptr) mark(dirty);
  slots[slot] = value;
}

}  // namespace

// Unsigned, since the distance to an unbounded end does not fit a signed difference.
uint64_t gmo_words_left() {
  const GmoDrawState& s = GmoState;
  if (s.end == nullptr) return 0;
  return (reinterpret_cast<uintptr_t>(s.end) - reinterpret_cast<uintptr_t>(s.cursor)) / 4;
}

bool gmo_room(uint64_t words) {
  if (GmoState.end == nullptr) return false;
  if (gmo_words_left() >= words) return true;
  // Clearing the end makes the failure last: a smaller request that would still fit is refused
  // too, so the list cannot carry on with a block left out.
  GmoState.end = nullptr;
  return false;
}

void gmo_float_command(unsigned command, float value) {
  uint32_t bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  gmo_put(GE_COMMAND_WORD(command, GE_FLOAT_ARGUMENT(bits)));
}

void gmo_address(unsigned command, uint32_t address) {
  // For address 0x08A01234 the first word carries 0x080000 and the second 0xA01234.
  gmo_put(GE_COMMAND_WORD(GE_CMD_BASE, (address >> 8) & 0x0F0000u));
  gmo_put(GE_COMMAND_WORD(command, address & 0xFFFFFFu));
}

void gmo_affine(unsigned index_command, const float* matrix) {
  // Needs 13 words of room in all. The fourth element of each row is dropped.
  gmo_command(index_command, 0);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) gmo_float_command(index_command + 1, matrix[4 * row + column]);
  }
}

extern "C" {

void GmoListBegin(uint32_t** list_holder, uint32_t* size_holder, uint32_t mode) {
  GmoDrawState& s = GmoState;
  memset(&s, 0, sizeof s);
  s.list_holder = list_holder;
  s.size_holder = size_holder;
  s.cursor = *list_holder;
  // The size is in bytes and is rounded down to whole words: 10 bytes give an end 2 words after
  // the cursor.
  s.end = size_holder != nullptr ? s.cursor + (*size_holder & ~3u) / 4 : kUnboundedEnd;
  s.mode = mode;
  s.dirty = 0xFFFF;
  s.group_mask = 0xFFFFFFFF;
  s.bits[0] = kGmoDefaultStateBits;
  s.written_state = kGmoStateUnknown;
  // Slot 0 is a valid projection, so the zero left by memset would wrongly name it as active.
  s.projection = -1;
  s.last_pass = -1;
  s.current_world = identity_matrix;
}

int GmoListEnd(void) {
  GmoDrawState& s = GmoState;
  if (s.end == nullptr) return 0;
  // The size shrinks by the bytes written, 40 for 10 words, and must be updated before the list
  // pointer moves, since the old pointer is the start of the count.
  if (s.size_holder != nullptr) {
    *s.size_holder -= static_cast<uint32_t>(4 * (s.cursor - *s.list_holder));
  }
  *s.list_holder = s.cursor;
  return 1;
}

void GmoSetStateMask(uint32_t mask) { GmoState.group_mask = mask; }

void GmoSetRenderState(int32_t layer, uint32_t lock_mask, uint32_t bits) {
  if (!slot_ok(layer, kGmoStateLayers)) return;
  GmoDrawState& s = GmoState;
  if (s.lock[layer] == lock_mask && s.bits[layer] == bits) return;
  s.lock[layer] = lock_mask;
  s.bits[layer] = bits;
  mark(kGmoDirtyRender);
}

void GmoSetMaterialColours(uint32_t diffuse, uint32_t ambient, uint32_t specular, float power) {
  GmoDrawState& s = GmoState;
  s.diffuse = diffuse;
  s.ambient = ambient;
  s.specular = specular;
  s.power = power;
  mark(kGmoDirtyMaterial);
}

void GmoSetBlend(uint32_t equation, uint32_t source, uint32_t destination) {
  GmoDrawState& s = GmoState;
  s.equation = equation;
  s.source = source;
  s.destination = destination;
  mark(kGmoDirtyBlend);
}

void GmoSetSkinMatrices(const float* matrices, int32_t count) {
  GmoDrawState& s = GmoState;
  // Going from no matrices to no matrices changes nothing and is not marked. The array itself is
  // not copied, only its pointer and count.
  if (count != 0 || s.skin_count != 0) mark(kGmoDirtySkin);
  s.skin_matrices = matrices;
  s.skin_count = count;
  mark_projected_uv();
}

void GmoSetSkinSubset(const uint32_t* indices, int32_t count) {
  GmoDrawState& s = GmoState;
  if (count != 0 || s.subset_count != 0) mark(kGmoDirtySkin);
  s.subset = indices;
  s.subset_count = count;
  mark_projected_uv();
}

void GmoSetMorphWeights(const float* weights, int32_t count) {
  GmoState.morph_weights = weights;
  GmoState.morph_count = count;
  mark(kGmoDirtyMorph);
}

void GmoSetMorphPosition(float x) {
  // A null weight pointer replaces any array set earlier, so the position and an explicit array
  // are not both in force.
  GmoState.morph_weights = nullptr;
  GmoState.morph_count = kGmoMaxMorphWeights;
  GmoState.morph_position = x;
  mark(kGmoDirtyMorph);
}

void GmoSetWorldMatrix(int32_t slot, const float* matrix) {
  set_pointer_slot(GmoState.world, slot, 3, matrix, kGmoDirtyWorld);
  if (slot_ok(slot, 3)) mark_projected_uv();
}

void GmoSetUvTransform(int32_t slot, const float* transform) {
  set_pointer_slot(GmoState.uv, slot, 3, transform, kGmoDirtyUv);
}

void GmoSetModulation(int32_t slot, const uint32_t* colour) {
  set_pointer_slot(GmoState.modulation_slots, slot, 2, colour, kGmoDirtyModulation);
}

void GmoSetPatchDivision(int32_t slot, const float* divisions) {
  set_pointer_slot(GmoState.division, slot, 2, divisions, kGmoDirtyPatch);
}

void GmoSetProjection(int32_t slot, uint32_t mode, const float* matrix) {
  if (!slot_ok(slot, 2)) return;
  GmoDrawState& s = GmoState;
  // A non-zero mode makes this slot the active one. Mode 0 switches projection off only if this
  // slot was active: with slot 1 active, clearing slot 0 leaves 1 in place, while clearing slot 1
  // gives -1.
  const int32_t active = mode != 0 ? slot : (s.projection == slot ? -1 : s.projection);
  if (s.projection_mode[slot] == mode && s.projection_matrix[slot] == matrix && s.projection == active) return;
  s.projection_mode[slot] = mode;
  s.projection_matrix[slot] = matrix;
  s.projection = active;
  mark(kGmoDirtyUv | kGmoDirtyTexMap);
}

void GmoSetTexture(const ImgTexture* image) {
  if (GmoState.texture == image) return;
  GmoState.texture = image;
  mark(kGmoDirtyTexture);
}

}
