// The flush: the dirty state written as GE commands in a fixed order (geometry state, then
// render state, then the texture), only the groups the state-group mask allows.
#include "render3d/gmo/gmo_list_words.h"
#include "render3d/gmo/gmo_maths.h"
#include "render3d/gmo/gmo_objects.h"
#include "sdk/math.h"
#include "sdk/string.h"

namespace {

// One pad word and, for each of 8 matrices, an index command with 12 values: 105 words, reserved
// in full even when fewer matrices are written.
constexpr uint32_t kSkinWords = 1 + kGmoMaxSkinMatrices * 13;
constexpr uint32_t kMorphWords = 1 + kGmoMaxMorphWeights;
constexpr uint32_t kMatrixWords = 13;
// Twelve table entries of one command each, plus the second command that bit 9 writes.
constexpr uint32_t kRenderStateWords = 13;
constexpr uint32_t kMaxDivision = 64;
constexpr float kDefaultDivision = 16.0f;
// Has no command in the table below; it selects the texture mapping mode in flush_texture_map.
constexpr uint32_t kEnvironmentMapBit = 1u << 24;
// The environment map takes its axes from lights 2 and 3.
constexpr uint32_t kEnvironmentLights = 0x302;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu, kOpaqueBlack = 0xFF000000u;

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const float kUnitUv[4] = {0.0f, 0.0f, 1.0f, 1.0f};

// The layers' combined bits: layer 0's lock keeps its bits from the material and the mesh.
uint32_t combined_state() {
  // For each bit, layer 2 wins where it locks, then layer 1, then layer 0; a lock in layer 0
  // cancels the other two. With locks 0, 1, 2 and bits 4, 1, 0 the result is 5; if layer 0 also
  // locks bit 0, it is 4.
  const GmoDrawState& s = GmoState;
  const uint32_t m1 = s.lock[1] & ~s.lock[0];
  const uint32_t m2 = s.lock[2] & ~s.lock[0];
  return (m2 & s.bits[2]) | (((m1 & s.bits[1]) | (s.bits[0] & ~m1)) & ~m2);
}

uint32_t bit(uint32_t state, int n) { return (state >> n) & 1; }

// One enable-style command per state bit, in the table's order: (bit, command, inverted).
struct StateCommand {
  uint8_t bit;
  uint8_t command;
  // The command's argument is the opposite of the state bit, as with a command that turns
  // something off.
  bool inverted;
};
const StateCommand kStateCommands[] = {
    {0, GE_CMD_LIGHTING_ON, false},      {1, GE_CMD_FOG_ON, false},
    {2, GE_CMD_TEXTURING_ON, false},     {3, GE_CMD_CULLING_ON, false},
    {4, GE_CMD_DEPTH_TEST_ON, false},    {5, GE_CMD_DEPTH_WRITE_OFF, true},
    {6, GE_CMD_ALPHA_TEST_ON, false},    {7, GE_CMD_ALPHA_WRITE_MASK, false},
    {8, GE_CMD_CULL_FACE, false},        {9, GE_CMD_REVERSE_NORMALS, false},
    {14, GE_CMD_TEXTURE_WRAP, true},     {22, GE_CMD_LIGHT_MODE, true},
};

void write_state_bit(const StateCommand& c, uint32_t state) {
  const uint32_t on = bit(state, c.bit);
  switch (c.bit) {
    // The GE's mask protects the bits set in it, so an enabled alpha write needs mask 0 and a
    // disabled one 0xFF.
    case 7: gmo_command(c.command, on != 0 ? 0 : 0xFF); break;
    case 9:
      gmo_command(GE_CMD_REVERSE_NORMALS, on);
      gmo_command(GE_CMD_PATCH_FACING, on ^ 1);
      break;
    // One command carries both directions, bit 14 for U and bit 15 for V. They are inverted
    // because the GE's 1 means clamp.
    case 14: gmo_command(GE_CMD_TEXTURE_WRAP, (bit(state, 15) ^ 1) << 8 | (bit(state, 14) ^ 1)); break;
    default: gmo_command(c.command, c.inverted ? on ^ 1 : on); break;
  }
}

void flush_render_state() {
  GmoDrawState& s = GmoState;
  if (!gmo_room(kRenderStateWords)) return;
  const uint32_t state = combined_state();
  // An unknown written state counts every bit as changed, so all the commands the mask allows are
  // written.
  const uint32_t changed = s.written_state == kGmoStateUnknown ? 0xFFFFFFFF : state ^ s.written_state;
  const uint32_t allowed = changed & s.group_mask;
  for (const StateCommand& c : kStateCommands) {
    // The wrap entry stands for bits 14 and 15 together; a change in either one rewrites the
    // command.
    const uint32_t bits = c.bit == 14 ? 0xC000u : 1u << c.bit;
    if ((allowed & bits) != 0) write_state_bit(c, state);
  }
  // Tested before the group mask, since the texture map has a group of its own that is checked
  // later. The mark takes effect in the same flush because the render state is flushed first.
  if ((changed & kEnvironmentMapBit) != 0) s.dirty |= kGmoDirtyTexMap;
  s.written_state = state;
}

void flush_skin() {
  const GmoDrawState& s = GmoState;
  if (s.skin_count <= 0 || !gmo_room(kSkinWords)) return;
  const bool subset = s.subset_count > 0 && s.subset != nullptr;
  // A subset decides both how many matrices are written and which ones; without it the first ones
  // are taken in order. Either way at most 8 are written.
  const int32_t from = subset ? s.subset_count : s.skin_count;
  const int32_t n = from < kGmoMaxSkinMatrices ? from : kGmoMaxSkinMatrices;
  gmo_put(kGmoPadWord);
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t index = subset ? s.subset[i] : static_cast<uint32_t>(i);
    // An index past the matrices has none: identity.
    const float* m = index < static_cast<uint32_t>(s.skin_count) ? s.skin_matrices + 16 * index : kIdentity;
    // The GE addresses bone matrices by value, 12 to a matrix, so matrix 2 starts at 24.
    gmo_command(GE_CMD_BONE_MATRIX_INDEX, 12 * static_cast<uint32_t>(i));
    for (int row = 0; row < 4; ++row) {
      // The fourth value of each row is left out, because the GE takes 4 x 3 matrices.
      for (int column = 0; column < 3; ++column) gmo_float_command(GE_CMD_BONE_MATRIX_DATA, m[4 * row + column]);
    }
  }
}

void flush_morph() {
  const GmoDrawState& s = GmoState;
  if (s.morph_count <= 0 || !gmo_room(kMorphWords)) return;
  const int32_t n = s.morph_count < kGmoMaxMorphWeights ? s.morph_count : kGmoMaxMorphWeights;
  gmo_put(kGmoPadWord);
  for (int32_t i = 0; i < n; ++i) {
    float weight;
    if (s.morph_weights != nullptr) {
      weight = s.morph_weights[i];
    } else {
      // Without explicit weights the position blends the two nearest shapes: 1.25 gives shape 1
      // the weight 0.75, shape 2 gets 0.25 and the others 0.
      const float distance = fabsf(s.morph_position - static_cast<float>(i));
      weight = distance < 1.0f ? 1.0f - distance : 0.0f;
    }
    gmo_float_command(GE_CMD_MORPH_WEIGHT0 + static_cast<unsigned>(i), weight);
  }
}

// The world matrix: offset x bone x root of the slots that are set.
void flush_world() {
  GmoDrawState& s = GmoState;
  if (!gmo_room(kMatrixWords)) return;
  float* w = s.scratch;
  const float* root = s.world[0];
  const float* bone = s.world[1];
  if (root != nullptr && bone != nullptr) {
    MtxMul(w, root, bone);
  } else {
    // With only one of the two matrices set, that one is copied; with neither, the identity is.
    __builtin_memcpy(w, bone != nullptr ? bone : root != nullptr ? root : kIdentity, 64);
  }
  if (s.world[2] != nullptr) MtxMul(w, w, s.world[2]);
  // Points into the global state's scratch matrix, so the contents change at the next world flush.
  s.current_world = w;
  gmo_affine(GE_CMD_WORLD_MATRIX_INDEX, w);
}

// trunc(d) + 1 kept to 1-64; negative and not-a-number divisions give 1.
uint32_t division_steps(float d) {
  // Written as a negated comparison so that not-a-number, which fails every comparison, also ends
  // here.
  if (!(d >= 0.0f)) return 1;
  // Tested before the conversion, since converting a float too large for the integer type is
  // undefined.
  if (d >= static_cast<float>(kMaxDivision - 1)) return kMaxDivision;
  return static_cast<uint32_t>(d) + 1;
}

void flush_patch() {
  const GmoDrawState& s = GmoState;
  if (!gmo_room(1)) return;
  // Slot 1 replaces the default division and slot 0 scales the result. A division of 4.0 scaled by
  // 0.5 gives 2.0, written as 3 steps.
  float u = kDefaultDivision, v = kDefaultDivision;
  if (s.division[1] != nullptr) {
    u = s.division[1][0];
    v = s.division[1][1];
  }
  if (s.division[0] != nullptr) {
    u *= s.division[0][0];
    v *= s.division[0][1];
  }
  gmo_command(GE_CMD_PATCH_DIVISION, division_steps(u) | division_steps(v) << 8);
}

// Two colours are multiplied into the state's own product, a single one is pointed to directly,
// and none leaves null, which flush_material takes as no modulation. Hence this runs before the
// material is flushed.
void update_modulation() {
  GmoDrawState& s = GmoState;
  const uint32_t* a = s.modulation_slots[0];
  const uint32_t* b = s.modulation_slots[1];
  if (a != nullptr && b != nullptr) {
    s.modulation_product = GmoColourMul(*a, *b);
    s.modulation = &s.modulation_product;
  } else {
    s.modulation = a != nullptr ? a : b;
  }
}

void write_material(uint32_t diffuse, uint32_t ambient, uint32_t specular, float power) {
  if (!gmo_room(5)) return;
  gmo_command(GE_CMD_MATERIAL_DIFFUSE, diffuse);
  gmo_command(GE_CMD_MATERIAL_AMBIENT, ambient);
  // The GE takes colours as 24 bits, so the material's alpha goes out in a command of its own,
  // taken from the ambient colour.
  gmo_command(GE_CMD_MATERIAL_ALPHA, ambient >> 24);
  gmo_command(GE_CMD_MATERIAL_SPECULAR, specular);
  gmo_float_command(GE_CMD_SPECULAR_POWER, power);
}

void flush_material() {
  const GmoDrawState& s = GmoState;
  // Modulation works on local copies, so the stored colours stay unmodulated and repeated flushes
  // do not multiply them again.
  uint32_t diffuse = s.diffuse, ambient = s.ambient, specular = s.specular;
  if (s.modulation != nullptr) {
    diffuse = GmoColourMul(diffuse, *s.modulation);
    ambient = GmoColourMul(ambient, *s.modulation);
    specular = GmoColourMul(specular, *s.modulation);
  }
  write_material(diffuse, ambient, specular, s.power);
}

// The GE's blend factor of a model file's factor code; 10 is the fixed colour.
uint32_t blend_factor(uint32_t code) {
  static const uint8_t kFactors[] = {10, 10, 0, 1, 0, 1, 2, 3, 4, 5};
  // Codes past the table fall back to the fixed colour.
  return code < sizeof kFactors ? kFactors[code] : 10;
}

// Codes 0 and 1 both select the fixed colour, which is then black for 0 and white for 1, giving
// the factors zero and one. Source 1 with destination 0 therefore replaces the destination under
// an additive equation.
void write_blend(uint32_t equation, uint32_t source, uint32_t destination) {
  if (!gmo_room(3)) return;
  gmo_command(GE_CMD_BLEND, (equation & 0xF) << 8 | blend_factor(destination) << 4 | blend_factor(source));
  gmo_command(GE_CMD_BLEND_FIXED_A, source != 0 ? 0xFFFFFF : 0);
  gmo_command(GE_CMD_BLEND_FIXED_B, destination != 0 ? 0xFFFFFF : 0);
}

void write_uv_transform() {
  const GmoDrawState& s = GmoState;
  if (!gmo_room(4)) return;
  // Starts from zero offset and unit scale, so null slots change nothing; the others are composed
  // in slot order: image, layer, model.
  float t[4];
  __builtin_memcpy(t, kUnitUv, sizeof t);
  for (const float* slot : s.uv) {
    if (slot != nullptr) GmoUvCompose(t, t, slot);
  }
  gmo_float_command(GE_CMD_TEXTURE_OFFSET_U, t[0]);
  gmo_float_command(GE_CMD_TEXTURE_OFFSET_U + 1, t[1]);
  gmo_float_command(GE_CMD_TEXTURE_SCALE_U, t[2]);
  gmo_float_command(GE_CMD_TEXTURE_SCALE_U + 1, t[3]);
}

// m = x m: x applies to the point before what m already holds.
void apply_first(float* m, const float* x) { MtxMul(m, m, x); }

// The projected texture's matrix, from the point's side: the vertex offset (positions), the
// world matrices chosen by bits 8-11, the projection's matrix, then the layer's and the
// image's transforms (texture coordinates: the model's transform first of all).
void write_texture_matrix() {
  const GmoDrawState& s = GmoState;
  if (!gmo_room(kMatrixWords)) return;
  // Indexes the two projection slots, so callers must have ruled out -1 first.
  const int32_t p = s.projection;
  const uint32_t mode = s.projection_mode[p];
  float m[16], x[16];
  __builtin_memcpy(m, kIdentity, sizeof m);
  // Only projection slot 1 takes the image's and the layer's transforms; slot 0 starts from the
  // identity.
  if (p == 1) {
    for (int slot = 0; slot < 2; ++slot) {
      if (s.uv[slot] == nullptr) continue;
      GmoMtxFromUv(x, s.uv[slot]);
      apply_first(m, x);
    }
  }
  if (s.projection_matrix[p] != nullptr) apply_first(m, s.projection_matrix[p]);
  const uint32_t worlds = mode & 0xF00;
  if (worlds != 0) {
    // With skin matrices set, the bone's matrix is left out. Mode 0x100 leaves out the root; any
    // other nonzero value in bits 8-11 uses the root as well.
    const float* bone = s.skin_count > 0 ? nullptr : s.world[1];
    const float* root = worlds == 0x100 ? nullptr : s.world[0];
    __builtin_memcpy(x, kIdentity, sizeof x);
    if (root != nullptr) __builtin_memcpy(x, root, sizeof x);
    if (bone != nullptr) MtxMul(x, x, bone);
    if ((mode & 0x8000) != 0) GmoMtxRotationOnly(x, x);
    apply_first(m, x);
  }
  // Texture coordinates take the model's transform and positions the vertex offset; unit normals
  // take neither.
  const uint32_t source = mode & 0xF;
  if (source == 0 && s.uv[2] != nullptr) {
    GmoMtxFromUv(x, s.uv[2]);
    apply_first(m, x);
  } else if (source == 2 && s.world[2] != nullptr) {
    apply_first(m, s.world[2]);
  }
  gmo_affine(GE_CMD_TEXGEN_MATRIX_INDEX, m);
}

// A projection needs the texture matrix, everything else the plain offset and scale. The two
// belong to different groups, so the mask is tested here rather than by the caller.
void flush_uv() {
  const GmoDrawState& s = GmoState;
  if (s.projection < 0) {
    if ((s.group_mask & kGmoGroupUv) != 0) write_uv_transform();
  } else if ((s.group_mask & kGmoGroupTexMatrix) != 0) {
    write_texture_matrix();
  }
}

// The GE's projection source of a mode's bits 0-3: 1 texture coordinates, 2 unit normals,
// 0 positions.
uint32_t projection_source(uint32_t mode) {
  const uint32_t source = mode & 0xF;
  return source == 0 ? 1 : source == 1 ? 2 : 0;
}

// A projection takes precedence over the environment map, and with neither the plain coordinates
// are used. A projection from unit normals writes 1 | 2 << 8 = 0x201.
void flush_texture_map() {
  const GmoDrawState& s = GmoState;
  if (s.projection >= 0) {
    if (gmo_room(1)) gmo_command(GE_CMD_TEXGEN_MODE, 1 | projection_source(s.projection_mode[s.projection]) << 8);
  } else if ((combined_state() & kEnvironmentMapBit) == 0) {
    if (gmo_room(1)) gmo_command(GE_CMD_TEXGEN_MODE, 0);
  } else if (gmo_room(2)) {
    gmo_command(GE_CMD_TEXGEN_MODE, 2);
    gmo_command(GE_CMD_TEXGEN_LIGHTS, kEnvironmentLights);
  }
}

void flush_texture() {
  GmoDrawState& s = GmoState;
  if (s.end == nullptr) return;
  const uint64_t left = 4 * gmo_words_left();
  // The byte count is 32 bits wide, so a larger remainder is capped at the largest multiple of
  // four that fits.
  uint32_t bytes = left > 0xFFFFFFFCull ? 0xFFFFFFFCu : static_cast<uint32_t>(left);
  // ImgWriteBind is handed the list's own cursor, so no gmo_room call precedes it. A zero result
  // ends the list only when there was a texture to bind.
  if (ImgWriteBind(s.texture, &s.cursor, &bytes, 0xFFFF) == 0 && s.texture != nullptr) s.end = nullptr;
}

// Group 0 leaves the mask out of the test, for steps that check it themselves or only update
// state.
bool wants(uint32_t dirty, uint32_t group) {
  return (GmoState.dirty & dirty) != 0 && (group == 0 || (GmoState.group_mask & group) != 0);
}

void flush_geometry_state() {
  if (wants(kGmoDirtySkin, kGmoGroupSkin)) flush_skin();
  if (wants(kGmoDirtyMorph, kGmoGroupMorph)) flush_morph();
  if (wants(kGmoDirtyWorld, kGmoGroupWorld)) flush_world();
  if (wants(kGmoDirtyPatch, kGmoGroupPatch)) flush_patch();
}

// The order matters: the render state can mark the texture map dirty, and the modulation has to be
// current before the material uses it.
void flush_render_group() {
  if (wants(kGmoDirtyRender, 0)) flush_render_state();
  if (wants(kGmoDirtyModulation, 0)) update_modulation();
  if (wants(kGmoDirtyMaterial, kGmoGroupMaterial)) flush_material();
  if (wants(kGmoDirtyBlend, kGmoGroupBlend)) {
    write_blend(GmoState.equation, GmoState.source, GmoState.destination);
  }
  if (wants(kGmoDirtyUv, 0)) flush_uv();
  if (wants(kGmoDirtyTexMap, kGmoGroupTexMap)) flush_texture_map();
}

}  // namespace

extern "C" {

void GmoListFlush(void) {
  GmoDrawState& s = GmoState;
  if ((s.mode & kGmoListGeometry) != 0) flush_geometry_state();
  if ((s.mode & kGmoListRender) != 0) flush_render_group();
  if ((s.mode & kGmoListTexture) != 0 && wants(kGmoDirtyTexture, kGmoGroupTexture)) flush_texture();
  // All marks are cleared, including those of groups that the mode or the mask left out of this
  // flush.
  s.dirty = 0;
}

// Writes directly, without waiting for dirty marks, and stores the same values in the state so
// that later changes are compared with what the GE holds.
void GmoListRestoreDefaults(void) {
  GmoDrawState& s = GmoState;
  if ((s.mode & kGmoListRender) == 0) return;
  // With every bit locked by layer 0, whatever layers 1 and 2 hold cannot reach the combined
  // state.
  s.lock[0] = 0xFFFFFFFF;
  s.bits[0] = kGmoDefaultStateBits;
  flush_render_state();
  s.diffuse = s.ambient = kOpaqueWhite;
  s.specular = kOpaqueBlack;
  s.power = 0.0f;
  write_material(s.diffuse, s.ambient, s.specular, s.power);
  s.equation = 0;
  // Codes 6 and 7 become GE factors 2 and 3, source alpha and one minus source alpha: ordinary
  // transparency.
  s.source = 6;
  s.destination = 7;
  write_blend(s.equation, s.source, s.destination);
  // Cleared before flush_texture_map runs; as the default bits also leave the environment map off,
  // that call writes mode 0.
  s.projection = -1;
  for (const float*& slot : s.uv) slot = nullptr;
  write_uv_transform();
  flush_texture_map();
}

}
