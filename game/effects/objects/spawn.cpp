/*
 * Copies effect parameter blocks, arrays of 32-bit words, into newly created effect objects; a
 * word's position decides whether it is read as an integer or as the bits of a float. The creator
 * gets the counts that size the object, and the fields are filled only once it has answered
 * non-null. Creators of the tether, chain band and weapon trail take the whole block themselves,
 * so only textures are added here. Where a creator builds a list of circles, edges or nodes, the
 * routine walks that list and an entry array in step, so the count word and the entries supplied
 * must agree. Node positions are mostly kept as pointers to matrices, not as copies.
 */
#include "effects/objects/spawn.h"

#include "core/base/game_rand.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "effects/common/eft_rand.h"
#include "effects/objects/eft_object.h"
#include "render3d/model/mdl_nodes.h"
#include "sdk/string.h"

namespace {

// Angles are in units of 65536 to a turn, so a degree is 65536 / 360 units and 90 degrees come to
// 16384.
constexpr float kHundredth = 0.01f, kUnitsPerDegree = 182.04445f;
// Kinds that count time in 1/256 frame multiply by this; the others keep whole frames, so the unit
// of a delay or life depends on the object's type.
constexpr int32_t kFrame = 256;

// The ring without a block of its own: a white disc fading to a clear rim, its circles unset.
constexpr uint32_t kRingBlock[25] = {4, 0x80, 0x80, 18, 0, 1, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000,
                                     0, 0, 0, 0, 0x3F800000, 0x3F800000, 0xFFFFFFFF, 0x00FFFFFF, 1, 10, 10,
                                     0, 0, 0, 0};
// Strides and offsets in words, not bytes: they are added to uint32_t pointers. A swing block is
// 13 words long, so its inline edges start at word 13 and the second one at word 18.
constexpr int kRingEntryWords = 8, kSwingBlockWords = 13, kSwingEdgeWords = 5, kSplineEntryWords = 5;
constexpr uint32_t kStrandsAllowed = 0x8, kAnotherGroup = static_cast<uint32_t>(-1);
// The strands' block bits: kind 0x400 keeps common bit 0x80 off, kind 0x800 the depth test;
// common 0x2000 releases the first strand at once.
constexpr uint32_t kStrandsKindNo80 = 0x400, kStrandsKindNoDepth = 0x800, kStrandsCommon80 = 0x80,
                   kStrandsReleaseAtOnce = 0x2000;
// A node group's indices end at a negative word; past this many the sequence ends.
constexpr int32_t kMostGroupWords = 1024;

// Reinterprets the bits and does not convert the number: the word 0x3F800000 reads as 1.0, where a
// cast would give 1065353216.
float real_at(const uint32_t* words, int i) { return __builtin_bit_cast(float, words[i]); }

// A missing model gives null, so callers need no check of their own before asking. The result
// points at the node's matrix and is stored as a pointer, so it must stay valid while the effect
// uses it.
const SdkMat4* node_matrix(ModelInstance* model, uint32_t node) {
  return model != nullptr ? reinterpret_cast<const SdkMat4*>(MdlNodeMatrix(model, static_cast<int32_t>(node))) : nullptr;
}

// A lightning emitter with the block's fields.
EftLightning* lightning_from(FighterObject* owner, const uint32_t* block, uint32_t kind_flags) {
  // The kind flags come as a parameter because modes 1 and 2 add bits to the block's word. Start,
  // direction and kill code are left for the caller to fill.
  EftLightning* e = EftLightningCreate(owner, block[0]);
  if (e == nullptr) return nullptr;
  e->kind_flags = kind_flags;
  // The spread is cut to whole degrees: 22.5 in the block becomes 22.
  e->spread_min = static_cast<int32_t>(real_at(block, 3));
  e->spread_max = static_cast<int32_t>(real_at(block, 4));
  e->texture = EftObjTextureRef(owner, block + 5);
  // Only the life is in 1/256 frame here; the bolt hold, bolt fade and emit interval below stay in
  // whole frames.
  e->life = static_cast<int32_t>(block[8]) * kFrame;
  e->bolt_hold = static_cast<int16_t>(block[9]);
  e->bolt_fade = static_cast<int16_t>(block[10]);
  e->bolts_per_emission = static_cast<int16_t>(block[11]);
  e->bolt.count = static_cast<int16_t>(block[12]);
  e->bolt.new_points_bound = static_cast<int32_t>(block[13]);
  e->emit_interval = static_cast<int16_t>(block[14]);
  e->bolt.width = real_at(block, 15) * kHundredth;
  e->bolt.segment_length = real_at(block, 16) * kHundredth;
  e->u_scale = real_at(block, 17);
  e->jag = static_cast<int32_t>(real_at(block, 18));
  e->bolt.branch_chance = real_at(block, 19);
  e->recorded_action = EftObjOwnerAction(owner);
  return e;
}

// The word after a node group's end, or null when the sequence ends there.
const int32_t* next_group(const int32_t* group) {
  // Index 0 is the group's count, so the search for the end mark starts at 1. For {2, 5, 9, -1, 1,
  // 4, -2} it stops at index 3 and answers the address of index 4, the next group's count; called
  // on that group, it meets -2 and answers null.
  for (int32_t i = 1; i <= kMostGroupWords; ++i) {
    if (group[i] >= 0) continue;
    return static_cast<uint32_t>(group[i]) == kAnotherGroup ? group + i + 1 : nullptr;
  }
  return nullptr;
}

// -1 is the mark for endless and must survive the scaling, which would turn it into -256. Other
// values are multiplied: 3 frames become 768.
int32_t frames_to_time(uint32_t frames) {
  const int32_t n = static_cast<int32_t>(frames);
  return n == -1 ? -1 : n * kFrame;
}

}  // namespace

extern "C" {

EftTint* EftSpawnTint(void*, FighterObject* owner, int32_t variant, const uint32_t* block) {
  // The variant is checked before the creator runs, so a refused one leaves no half-filled object
  // behind.
  if (variant != 0 && variant != 1) return nullptr;
  EftTint* t = EftTintCreate(static_cast<int>(block[3]));
  if (t == nullptr) return nullptr;
  t->owner = owner;
  t->flags = block[0];
  t->pass_mask = block[2];
  t->hold = static_cast<int32_t>(block[5]);
  for (int c = 0; c < kEftTintChannels; ++c) {
    t->fade_in[c] = static_cast<int16_t>(block[4]);
    t->fade_out[c] = static_cast<int16_t>(block[6]);
  }
  // The variant slides a window of four channels: 0 writes channels 0 to 3, 1 writes 1 to 4. The
  // channel outside the window keeps the colour its creator gave it, though the fades above are
  // set for every channel.
  for (int c = variant; c < variant + 4; ++c) t->colour[c] = block[7];
  for (int i = 0; i < 4; ++i) t->shape[i] = __builtin_bit_cast(float, block[8 + i]);
  t->kill_id = static_cast<int16_t>(block[12]);
  t->kill_code = static_cast<int16_t>(block[13]);
  return t;
}

EftRingBand* EftSpawnRingBand(const uint32_t* block) {
  const float* real = reinterpret_cast<const float*>(block);
  // The start and end shapes are handed over as pointers into the block, at words 7 and 11; only
  // their accelerations are copied below.
  EftRingBand* b = EftRingBandCreate(static_cast<int>(block[2]), real + 7, real + 11);
  if (b == nullptr) return nullptr;
  b->flags = block[0];
  b->pass_mask = block[1];
  b->frames = static_cast<int32_t>(block[4]);
  b->segments = block[5];
  b->texture_repeat = real[6];
  for (int i = 0; i < kEftBandShape; ++i) b->shape_accel[i] = real[15 + i];
  b->strength = real[19];
  b->strength_speed = real[20];
  b->strength_accel = real[21];
  b->inner_colour = block[22];
  b->outer_colour = block[23];
  b->wave_phase = real[24];
  // The phase's end is not stored, only its change a frame, so the frame count must already be
  // set: from 0 to 90 over 30 frames gives 3 a frame.
  b->wave_phase_speed = (real[25] - real[24]) / static_cast<float>(b->frames);
  b->draw_repeat = block[26];
  return b;
}

EftTether* EftSpawnTether(FighterObject* owner, ModelInstance* model_a, ModelInstance* model_b, const uint32_t* block) {
  EftTether* t = EftTetherCreate(owner, model_a, model_b, block);
  if (t != nullptr) t->texture = EftObjTextureRef(owner, block + 5);
  return t;
}

EftScreenWave* EftSpawnScreenWave(FighterObject* owner, const uint32_t* block, uint32_t tag) {
  EftScreenWave* w = EftScreenWaveCreate(static_cast<int>(block[1]), tag);
  if (w == nullptr) return nullptr;
  const float* real = reinterpret_cast<const float*>(block);
  const int32_t life = static_cast<int32_t>(block[4]), fade_in = static_cast<int32_t>(block[3]);
  w->owner = owner;
  w->flags = block[0];
  w->delay = static_cast<int16_t>(block[2]);
  w->fade_in = fade_in;
  // The stored life includes the fade-in: a fade-in of 10 and a life of 30 give 40. Any negative
  // life becomes exactly -1, without the fade-in added, so it cannot turn into a finite one.
  w->life = static_cast<int16_t>(life < 0 ? -1 : life + fade_in);
  w->fade_out = static_cast<int32_t>(block[5]);
  for (int i = 0; i < 4; ++i) {
    w->phase_speed[i] = real[6 + i];
    w->amplitude[i] = real[10 + i];
    w->phase_step[i] = real[14 + i];
  }
  w->colour = block[18];
  w->kill_code = static_cast<int32_t>(block[19]);
  w->strength = 1.0f;
  return w;
}

EftRipple* EftSpawnRipple(FighterObject* owner, ModelInstance* model, int32_t node, const SdkVec3* offset,
                          const uint32_t* block) {
  EftRipple* r = EftRippleCreate(owner, block[0], block[1], static_cast<int>(block[3]), block[2]);
  if (r == nullptr) return nullptr;
  const float* real = reinterpret_cast<const float*>(block);
  for (int i = 0; i < 3; ++i) r->colours[i] = block[4 + i];
  r->segments = static_cast<int32_t>(block[7]);
  r->rings = static_cast<int32_t>(block[8]);
  r->amplitude_u = real[9];
  r->amplitude_v = real[10];
  r->phase_speed = real[11];
  r->phase_spread = real[12];
  const int32_t life = static_cast<int32_t>(block[17]), fade_out = static_cast<int32_t>(block[18]);
  r->radius = real[13] * kHundredth;
  // The change is start minus end, spread over life and fade-out in whole frames, so it is
  // positive for a shrinking radius: from 100 to 300 with 20 + 20 frames is (1 - 3) / 40 = -0.05.
  // An endless or zero life has no span to spread it over and keeps the radius constant.
  r->radius_change = life >= 1 ? (real[13] * kHundredth - real[14] * kHundredth) / static_cast<float>(life + fade_out) : 0.0f;
  // The delay is a 16-bit field in 1/256 frame, so the block may ask for at most 127 frames
  // (32512).
  r->delay = static_cast<int16_t>(static_cast<int32_t>(block[15]) * kFrame);
  r->fade_in = static_cast<int32_t>(block[16]) * kFrame;
  r->life = life == -1 ? -1 : life * kFrame;
  r->fade_out = fade_out * kFrame;
  r->draw_repeat = static_cast<int32_t>(block[19]);
  r->kill_code = static_cast<int32_t>(block[20]);
  for (auto& colour : r->random_colours) {
    for (float& c : colour) c = static_cast<float>(game_rand_range(0, 255));
  }
  // The first colour is repeated at the index where the ring closes, so the last edge meets the
  // first without a jump in colour. With 12 segments and more than 12 colours that is entry 12. A
  // negative count is caught first because its remainder could be a negative index.
  const int32_t seam = r->segments >= 0 ? r->segments % kEftRippleColours : 0;
  memcpy(r->random_colours[seam], r->random_colours[0], sizeof r->random_colours[0]);
  for (float& d : r->angular_damping) d = 1.0f;
  // This offset is taken as it comes, without the factor of a hundredth that the trail ribbon
  // applies to its own.
  if (offset != nullptr) r->offset = *offset;
  if (model != nullptr) r->node_matrix = reinterpret_cast<const SdkMat4*>(MdlNodeMatrix(model, node));
  // The matrix is copied here, so later movement of the node does not reach the fixed one. The
  // identity goes in first, to stand when there is no node.
  if ((r->flags & kEftRippleFixed) != 0) {
    sdk_mat4_identity(&r->fixed);
    if (r->node_matrix != nullptr) r->fixed = *r->node_matrix;
  }
  return r;
}

EftChainBand* EftSpawnChainBand(FighterObject* owner, ModelInstance* model, const uint32_t* block,
                                const uint32_t* nodes) {
  EftChainBand* c = EftChainBandCreate(owner, model, block, nodes);
  if (c == nullptr) return nullptr;
  c->texture_1 = EftObjTextureRef(owner, block + 10);
  // Words 20 to 22 are read as a texture only when the second pass is on; without that flag they
  // need not describe one.
  if ((c->flags & kEftChainSecondPass) != 0) c->texture_2 = EftObjTextureRef(owner, block + 20);
  return c;
}

EftWeaponTrail* EftSpawnWeaponTrail(FighterObject* owner, ModelInstance* model_a, ModelInstance* model_b,
                                    ModelInstance* model_c, const uint32_t* block) {
  EftWeaponTrail* t = EftWeaponTrailCreate(owner, model_a, model_b, model_c, block);
  if (t != nullptr) t->texture = EftObjTextureRef(owner, block + 5);
  return t;
}

EftTrail* EftSpawnTrailRibbon(FighterObject* owner, ModelInstance* model, int32_t node, const SdkVec3* offset,
                              const uint32_t* block) {
  EftTrail* t = EftTrailCreate(owner, block[0], block[1]);
  if (t == nullptr) return nullptr;
  const float* real = reinterpret_cast<const float*>(block);
  t->centre_colour = block[2];
  t->edge_colour = block[3];
  t->u_per_length = real[4];
  t->v_factor = real[5];
  t->spin_speed = real[6];
  t->damping = real[7];
  t->width_start = real[8] * kHundredth;
  t->width_end = real[9] * kHundredth;
  t->offset_start = real[10] * kHundredth;
  t->offset_end = real[11] * kHundredth;
  t->delay = static_cast<int16_t>(block[12]);
  t->fade_in = static_cast<int32_t>(block[13]);
  t->life = static_cast<int16_t>(block[14]);
  t->fade_out = static_cast<int32_t>(block[15]);
  t->repeat = static_cast<int32_t>(block[16]);
  t->kill_code = static_cast<int32_t>(block[17]);
  t->model = model;
  t->matrix = node_matrix(model, static_cast<uint32_t>(node));
  // The first sample needs both the matrix and the scaled offset, so it comes after them. Seeding
  // the centre and edge with the node's present point gives the ribbon a start at the node.
  // Without a node or an offset, both are left as the creator made them.
  if (t->matrix != nullptr && offset != nullptr) {
    t->offset = {offset->x * kHundredth, offset->y * kHundredth, offset->z * kHundredth};
    t->edges[0] = t->centres[0] = EftObjPoint(t->matrix, &t->offset);
  }
  return t;
}

EftRing* EftSpawnRing(FighterObject* owner, ModelInstance* model, const uint32_t* block, const uint32_t* items) {
  // The default must be in place before the creator call, which already reads the block.
  if (block == nullptr) block = kRingBlock;
  EftRing* r = EftRingCreate(block[5], owner, model, static_cast<int>(block[3]));
  if (r == nullptr) return nullptr;
  r->flags = block[0];
  r->kind_flags = block[1];
  r->pass_mask = block[2];
  r->size_x_start = real_at(block, 6);
  r->size_x_end = real_at(block, 7);
  r->size_y_start = real_at(block, 8);
  r->size_y_end = real_at(block, 9);
  r->duration = static_cast<float>(static_cast<int32_t>(block[10]) * kFrame);
  r->loop_mode = static_cast<int32_t>(block[11]);
  r->curve_x = static_cast<int32_t>(block[12]);
  r->curve_y = static_cast<int32_t>(block[13]);
  r->u_scale = real_at(block, 14);
  r->v_scale = real_at(block, 15);
  r->inner_colour = block[16];
  r->outer_colour = block[17];
  r->fade_in = frames_to_time(block[18]);
  r->life = static_cast<uint32_t>(frames_to_time(block[19]));
  r->fade_out = frames_to_time(block[20]);
  r->kill_code = static_cast<int32_t>(block[21]);
  r->pulse_low = real_at(block, 22);
  r->pulse_high = real_at(block, 23);
  r->segments = 12;
  r->clock = 0.0f;
  // This return has to come before the entries are looked up: the default block sets this flag and
  // ends after word 24, so there is nothing at word 25 to read.
  if ((r->kind_flags & kEftRingItemsUnset) != 0) return r;
  const uint32_t* entry = items != nullptr ? items : block + 25;
  // With either flag the circle records only the node's index, and no matrix pointer is set here.
  // Otherwise the index is resolved once, now, and a missing matrix is replaced by the unit matrix
  // so that the pointer is not null.
  const bool found_by_ring = (r->kind_flags & (kEftRingFollowNode | kEftRingNodeRefreshed)) != 0;
  // The list is circular with the ring's own link as its head, so the walk ends on coming back to
  // it; an empty list runs no pass.
  for (EftObjLink* link = r->items.next; link != &r->items; link = link->next, entry += kRingEntryWords) {
    EftRingItem* item = static_cast<EftRingItem*>(link->data);
    const int32_t node = static_cast<int32_t>(entry[0]);
    if (found_by_ring) {
      item->node_index = node;
    } else {
      const SdkMat4* m = node_matrix(model, entry[0]);
      item->matrix = m != nullptr ? m : reinterpret_cast<const SdkMat4*>(GameSysWork.unit_matrix);
    }
    item->offset = {real_at(entry, 1), real_at(entry, 2), real_at(entry, 3)};
    item->repeat = static_cast<int32_t>(entry[4]);
    item->scale = real_at(entry, 5);
    item->x_scale = real_at(entry, 6);
    item->orientation = entry[7];
  }
  return r;
}

EftSwing* EftSpawnSwing(FighterObject* owner, ModelInstance* model, const uint32_t* block, const uint32_t* edges) {
  EftSwing* s = EftSwingCreate(static_cast<int>(block[3]), owner, static_cast<int32_t>(block[4]),
                               static_cast<int32_t>(block[6]), static_cast<int32_t>(block[7]), block[2]);
  if (s == nullptr) return nullptr;
  s->flags = block[0];
  s->kind_flags = block[1];
  s->pass_mask = 128;
  s->reference_edge = static_cast<int16_t>(block[5]);
  s->shrink = real_at(block, 8);
  s->lead_in = static_cast<int16_t>(block[9]);
  s->life = static_cast<int16_t>(block[10]);
  s->fade_out = static_cast<int32_t>(block[11]);
  s->kill_code = static_cast<int32_t>(block[12]);
  // The model must be settled before the edges are read, since their nodes are looked up in it and
  // not in the parameter.
  s->model = model != nullptr ? model : EftObjOwnerModel(owner);
  const uint32_t* entry = edges != nullptr ? edges : block + kSwingBlockWords;
  for (EftObjLink* link = s->edges.next; link != &s->edges; link = link->next, entry += kSwingEdgeWords) {
    EftSwingEdge* e = static_cast<EftSwingEdge*>(link->data);
    e->node_matrix = node_matrix(s->model, entry[0]);
    e->local = {real_at(entry, 1) * kHundredth, real_at(entry, 2) * kHundredth, real_at(entry, 3) * kHundredth};
    e->colour = entry[4];
  }
  return s;
}

EftStreak* EftSpawnStreak(FighterObject* owner, ModelInstance* model, const uint32_t* block, const uint32_t* entry) {
  EftStreak* s = EftStreakCreate(static_cast<int>(block[3]), owner, static_cast<int32_t>(block[5]),
                                 static_cast<int32_t>(block[6]));
  if (s == nullptr) return nullptr;
  // The entry is read without a fallback: unlike the swing's edges, the point cannot follow the
  // block, so the caller must pass one.
  s->node_matrix = node_matrix(model, entry[0]);
  s->local = {real_at(entry, 1) * kHundredth, real_at(entry, 2) * kHundredth, real_at(entry, 3) * kHundredth};
  s->flags = block[0];
  s->kind_flags = block[1];
  s->pass_mask = block[2];
  s->centre_colour = block[7];
  s->edge_colour = block[8];
  s->delay = static_cast<int32_t>(block[9]);
  s->life = static_cast<int32_t>(block[10]);
  s->fade_out = static_cast<int32_t>(block[11]);
  s->kill_code = static_cast<int32_t>(block[12]);
  s->width = real_at(block, 13) * kHundredth;
  s->taper = real_at(block, 14);
  s->repeat = static_cast<int32_t>(block[15]);
  return s;
}

EftLightning* EftSpawnLightning(FighterObject* owner, ModelInstance* model, int32_t mode, const uint32_t* block,
                                const uint32_t* entry) {
  if (mode == 0) {
    EftLightning* e = lightning_from(owner, block, block[1]);
    if (e == nullptr) return nullptr;
    e->start_node = node_matrix(model, entry[0]);
    e->direction_node = node_matrix(model, entry[1]);
    const int32_t pitch = static_cast<int32_t>(entry[2]), yaw = static_cast<int32_t>(entry[3]);
    // Pitch and yaw are integers already in 1/65536 turn here, while the other modes give pitch in
    // float degrees. The constants turn them by three quarters and one quarter of a turn.
    MathDirFromAngles(&e->direction_offset, 0xC000 - yaw, -(pitch + 0x4000));
    // Keeps z from being exactly zero; for a component near 1 the addition is lost in float
    // rounding and changes nothing.
    e->direction_offset.z += 1e-8f;
    e->kill_code = static_cast<int16_t>(block[20]);
    return e;
  }
  if (mode != 1 && mode != 2) return nullptr;
  // Both layouts end in the same four words, so one pointer to the count serves both: it skips the
  // node in mode 1, and the node and its point in mode 2.
  const uint32_t* rest = mode == 1 ? entry + 1 : entry + 4;
  const int32_t count = static_cast<int32_t>(rest[0]);
  const float pitch = real_at(rest, 1), near = real_at(rest, 2), far = real_at(rest, 3);
  // Evenly around the node needs at least one emitter to divide the turn by.
  if (count < 1) return nullptr;
  // Drawn once before the loop, so all emitters share the starting angle and keep even gaps; only
  // the radius is drawn anew for each.
  const int32_t a0 = static_cast<int32_t>(kUnitsPerDegree * static_cast<float>(game_rand_range(0, 360)));
  EftLightning* last = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    last = lightning_from(owner, block, block[1] | 0xC);
    if (last == nullptr) continue;
    last->start_node = node_matrix(model, entry[0]);
    if (last->start_node == nullptr) continue;
    // Mode 1 starts below the node at height 0; mode 2 replaces this with its local point carried
    // through the node's matrix.
    SdkVec3 p = {last->start_node->rows[3].x, 0.0f, last->start_node->rows[3].z};
    if (mode == 2) {
      const SdkVec3 local = {real_at(entry, 1), real_at(entry, 2), real_at(entry, 3)};
      p = EftObjPoint(last->start_node, &local);
    }
    const float r = effect_rand(near, far);
    // The division comes first and drops its remainder: three emitters stand at 0, 21845 and 43690
    // units from the start angle, and the last gap is one unit wider.
    const int32_t angle = a0 + 65536 / count * i;
    p.x += kHundredth * r * MathCos16(angle);
    p.z += kHundredth * r * MathSin16(angle);
    last->start = p;
    // The heading runs against the angle around the node, offset by one and a half turns, so it
    // changes with each emitter's place. The pitch is shared: 45 degrees become 8192.
    EftDirFromAngles(&last->direction, static_cast<int32_t>(kUnitsPerDegree * pitch), 0x18000 - angle);
  }
  return last;
}

EftStrands* EftSpawnStrands(FighterObject* owner, ModelInstance* model, void*, const uint32_t* block,
                            const int32_t* groups, const float* radius_list) {
  if ((GameSysWork.draw_enable & kStrandsAllowed) == 0) return nullptr;
  EftStrands* last = nullptr;
  for (const int32_t* group = groups; group != nullptr; group = next_group(group)) {
    // The radius list is passed unchanged for each group, so every group starts from its first
    // entry.
    last = EftStrandsCreate(owner, model, group, radius_list, group[0], static_cast<int32_t>(block[7]),
                            static_cast<int32_t>(block[8]), block[0], block[1]);
    // A null answer does not mean that nothing was made: effects for earlier groups are already
    // filled in and stay.
    if (last == nullptr) return nullptr;
    last->texture = EftObjTextureRef(owner, block + 4);
    last->speed = real_at(block, 9) * kHundredth;
    last->half_width = real_at(block, 10) * kHundredth;
    last->spacing = real_at(block, 11) * kHundredth;
    last->radius_jitter = real_at(block, 12) * kHundredth;
    last->alpha = real_at(block, 13);
    // The depth test is switched on whatever the block says, and kind 0x800 then takes it off, so
    // that order matters. Kind 0x400 differs: it only skips setting 0x80 and does not clear the
    // bit if it is already there.
    last->flags |= kEftObjDepthTest;
    if ((last->kind_flags & kStrandsKindNo80) == 0) last->flags |= kStrandsCommon80;
    if ((last->kind_flags & kStrandsKindNoDepth) != 0) last->flags &= ~kEftObjDepthTest;
    last->release_interval = static_cast<int16_t>(block[14]);
    last->loop_frames = static_cast<int32_t>(block[15]);
    last->kill_code = static_cast<int32_t>(block[16]);
    // Needs the interval set above; the counter then starts at a full interval instead of waiting
    // for one to pass.
    if ((last->flags & kStrandsReleaseAtOnce) != 0) last->release_counter = last->release_interval;
  }
  return last;
}

EftSplineBand* EftSpawnSplineBand(FighterObject* owner, ModelInstance* model, const uint32_t* block, const uint32_t* nodes) {
  EftSplineBand* b = EftSplineBandCreate(18, owner, block, block[1]);
  if (b == nullptr) return nullptr;
  b->pass_mask = 0x80;
  b->delay = static_cast<int32_t>(block[4]) * kFrame;
  // No value is kept aside as endless: -1 becomes -256 and stays negative.
  b->life = static_cast<int32_t>(block[5]) * kFrame;
  b->fade_out = static_cast<int32_t>(block[6]) * kFrame;
  b->width_first = real_at(block, 7) * kHundredth;
  b->width_last = real_at(block, 8) * kHundredth;
  b->kill_code = static_cast<int32_t>(block[9]);
  const uint32_t* entry = nodes;
  // The entries come only from the nodes argument, with no fallback to words after the block, so
  // it must hold five words for each node in the list.
  for (EftObjLink* link = b->nodes.next; link != &b->nodes; link = link->next, entry += kSplineEntryWords) {
    EftSplineNode* node = static_cast<EftSplineNode*>(link->data);
    node->matrix = node_matrix(model, entry[0]);
    node->offset = {real_at(entry, 1) * kHundredth, real_at(entry, 2) * kHundredth, real_at(entry, 3) * kHundredth};
    node->colour = entry[4];
  }
  return b;
}

}  // extern "C"
