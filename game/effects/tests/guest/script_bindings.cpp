// Bindings on a hand-made model of three parts (two meshes on one material, no mesh, two
// materials on a flagged part) with two sub-models: templates, starts that reserve sub-models
// and the copies onto them, the sub-model binding, the colour clock, the rows of opcode 3 and
// every record back. Ends with a mark.
#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/spine/pause.h"
#include "effects/commands/eft_commands.h"
#include "effects/particles/eft_emitter.h"
#include "effects/script/eft_animators.h"
#include "effects/script/eft_bindings.h"
#include "effects/script/eft_ops.h"
#include "effects/system/eft_res_sets.h"
#include "effects/system/effect_system.h"
#include "fighters/stage_col_ray.h"
#include "guest_input.h"
#include "guest_test.h"
#include "render3d/light/scene_lights.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "render3d/view/view_camera.h"
#include "script_program.h"
#include "sdk/string.h"

namespace script_test {
namespace {

constexpr int kParts = 3, kMaterials = 3, kMeshes = 4, kSubs = 2, kNodes = 2;
// Part 2: flagged, slot 5 (bits 16-23), layer 4 (bits 24-31).
constexpr uint32_t kSlottedTags = 0x3 | 0x8 | (5u << 16) | (4u << 24);
// The descriptor word of a later immediate operand.
constexpr uint32_t kImmWord = kImm << 24;

// One GMO model and the model instances drawn from it.
struct Fixture {
  GmoMaterial materials[kMaterials];
  GmoMaterial* material_list[kMaterials];
  GmoLayer layers[kMaterials];
  GmoMesh meshes[kMeshes];
  GmoMesh* mesh_lists[kParts][2];
  GmoPart parts[kParts];
  GmoPart* part_list[kParts];
  GmoBone bones[kNodes];
  GmoBone* bone_list[kNodes];
  GmoModel gmo;
};

struct Instance {
  ModelInstance model;
  ModelPartRecord parts[kParts];
  int16_t nodes[1 + kNodes];
  ModelNode states[kNodes];
};

FIXED_ADDRESS Fixture shared_gmo, own_gmo;
FIXED_ADDRESS Instance parent, subs[kSubs];
FIXED_ADDRESS uint32_t flag_cell;

void make_gmo(Fixture& f, uint32_t colour) {
  memset(&f, 0, sizeof f);
  for (int i = 0; i < kMaterials; ++i) {
    f.materials[i].colours[kGmoDiffuse] = colour + i;
    f.materials[i].colours[kGmoSpecular] = colour + 0x10 + i;
    f.materials[i].colours[kGmoAmbient] = colour + 0x20 + i;
    f.material_list[i] = &f.materials[i];
    f.materials[i].layers[0] = &f.layers[i];
    f.materials[i].layer_count = 1;
  }
  const int32_t mesh_material[kMeshes] = {0, 0, 1, 2};
  for (int i = 0; i < kMeshes; ++i) f.meshes[i].material = mesh_material[i];
  const int mesh_count[kParts] = {2, 0, 2};
  for (int p = 0, m = 0; p < kParts; ++p) {
    for (int j = 0; j < mesh_count[p]; ++j) f.mesh_lists[p][j] = &f.meshes[m++];
    f.parts[p].meshes = f.mesh_lists[p];
    f.parts[p].mesh_count = mesh_count[p];
    f.part_list[p] = &f.parts[p];
  }
  for (int i = 0; i < kNodes; ++i) f.bone_list[i] = &f.bones[i];
  f.gmo.parts = f.part_list;
  f.gmo.part_count = kParts;
  f.gmo.materials = f.material_list;
  f.gmo.material_count = kMaterials;
  f.gmo.bones = f.bone_list;
  f.gmo.bone_count = kNodes;
}

void make_instance(Instance& in, Fixture& f, uint32_t flags) {
  memset(&in, 0, sizeof in);
  in.model.flags = flags;
  in.model.model = &f.gmo;
  in.model.part_count = kParts;
  in.model.parts = in.parts;
  in.parts[2].tags = kSlottedTags;
  in.nodes[0] = kNodes;
  for (int i = 0; i < kNodes; ++i) in.nodes[1 + i] = static_cast<int16_t>(i);
  in.model.nodes = in.nodes;
  in.model.node_count = kNodes;
  in.model.node_states = reinterpret_cast<uint8_t*>(in.states);
  ListInitHead(&in.model.clones);
}

void make_models() {
  make_gmo(shared_gmo, 0x100);
  make_gmo(own_gmo, 0x200);
  make_instance(parent, shared_gmo, 0);
  for (int n = 0; n < kNodes; ++n) {
    parent.states[n].flags = 0x8000002u | 0x40u | static_cast<uint32_t>(n);
    for (int i = 0; i < 16; ++i) parent.states[n].matrix[i] = static_cast<float>(n * 16 + i);
  }
  ListLink* after = &parent.model.clones;
  for (Instance& sub : subs) {
    make_instance(sub, own_gmo, 0x1 | 0x4 | 0x10000);
    sub.states[0].position[0] = 9.0f;
    after = ListInsertAfter(&sub.model, &sub.model.clone_link, after);
  }
}

void put_part(const EftBindPart* part) {
  result_put(part != nullptr);
  if (part == nullptr) return;
  result_put(part->flags);
  result_put(part->index);
  result_put(static_cast<uint32_t>(part->channel_count));
}

// The template's parts by slot and its first channel's words.
void report_templates() {
  EftBinding* t = EftBindingBuild(&parent.model, 1);
  result_put(t->flags);
  result_put(static_cast<uint32_t>(t->part_count));
  result_put(t->model == &parent.model && t->source == &parent.model);
  result_put(parent.model.flags);
  put_part(t->parts[0]);
  result_put(t->parts[1] == nullptr && t->parts[2] == nullptr);
  put_part(t->parts[5]);
  const EftBindChannel* ch = t->parts[5]->channels[1];
  result_put(ch->material == &shared_gmo.materials[2]);
  for (const uint32_t w : ch->material_words) result_put(w);
  result_put(ch->colour);
  EftBindingFree(t);
  // Without the part flags the flagged part takes the next slot.
  t = EftBindingBuild(&parent.model, 0x100);
  result_put(t->flags);
  put_part(t->parts[1]);
  EftBindingFree(t);
}

// c = 2 reserves both sub-models, c = 0 binds the model itself; copies on the sub-models.
void report_bound_starts() {
  EftBinding* t = EftBindingBuild(&parent.model, 1);
  EftScript* s = EftScriptStartBound(&parent.model, 0, 2, 0, kList);
  result_put(s != nullptr ? static_cast<uint32_t>(s->binding_count) : 0);
  result_put(s->bindings[0]->model == &subs[0].model && s->bindings[1]->model == &subs[1].model);
  result_put(s->bindings[0]->source == &parent.model);
  result_put(subs[0].model.flags);
  const ModelNode& root = subs[0].states[0];
  result_put(root.flags);
  result_put(subs[0].states[1].flags);
  for (const float v : root.position) result_put(f32(v));
  for (const float v : root.direction) result_put(f32(v));
  result_put(f32(subs[0].states[1].matrix[5]));
  result_put(EftScriptStartBound(&parent.model, 0, 1, 0, kList) == nullptr);  // none left
  result_put(static_cast<uint32_t>(EftBindLike(s, t)));
  const EftBinding* b = s->bindings[1];
  result_put(b->flags);
  result_put(static_cast<uint32_t>(b->part_count));
  put_part(b->parts[5]);
  const EftBindChannel* ch = b->parts[5]->channels[0];
  result_put(ch->material == &own_gmo.materials[1]);
  result_put(ch->material_words[0]);
  result_put(f32(ch->scale[0]));
  result_put(f32(ch->more[1]));
  result_put(b->texture_clock.flags);
  result_put(f32(b->texture_clock.upper));
  result_put(f32(b->texture_clock.time));
  result_put(subs[1].parts[2].tags);
  // The end gives both sub-models back.
  s->state = kEftScriptEnding;
  EftScriptTask(s, kTaskStep);
  result_put(subs[0].model.flags);
  result_put(subs[1].model.flags);
  // The model itself: not given back at the end.
  s = EftScriptStartBound(&parent.model, 0, 0, 0, kList);
  result_put(s->bindings[0]->model == &parent.model);
  const uint32_t flags = parent.model.flags;
  s->state = kEftScriptEnding;
  EftScriptTask(s, kTaskStep);
  result_put(parent.model.flags == flags);
  // A sub-model binding: both free again, then none left for a third, which frees the
  // instance and gives back the first.
  s = EftScriptStart(0, 2, 0, kList);
  result_put(static_cast<uint32_t>(EftBindSubModel(s, 0, &parent.model, t)));
  result_put(s->bindings[0]->model == &subs[0].model);
  result_put(static_cast<uint32_t>(EftBindSubModel(s, 2, &parent.model, t)));
  result_put(static_cast<uint32_t>(EftBindSubModel(s, 1, &parent.model, t)));
  result_put(static_cast<uint32_t>(EftBindSubModel(s, 1, &parent.model, t)));
  result_put(TaskIsLive(s));
  result_put(subs[0].model.flags);
  result_put(subs[1].model.flags);
  EftBindingFree(t);
}

// Bounds 1 and 10, step 1: held at 10 with the end flag from the frame it gets there; looping
// it wraps to the lower bound.
void report_clock() {
  EftScript* s = EftScriptStart(0, 1, 0, kList);
  s->bindings[0]->colour_clock = EftColourClock{&flag_cell, 1, {0, 1.0f, 10.0f, 1.0f, 1.0f}, 0};
  EftClock& c = s->bindings[0]->colour_clock.clock;
  for (int frame = 0; frame < 10; ++frame) {
    EftClockStep(s->bindings[0]);
    result_put(f32(c.time));
    result_put(c.flags);
  }
  c.flags = kEftClockLoop;
  EftClockStep(s->bindings[0]);
  result_put(f32(c.time));
  s->bindings[0]->colour_clock.active = 0;
  EftClockStep(s->bindings[0]);
  result_put(f32(c.time));
  EftScriptFree(s);
}

// Sub-codes 1, 5, 8, 9 and 10 of opcode 3.
void report_rows() {
  EftScript* s = EftScriptStart(1, 1, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  s->code = 77;
  int32_t* r = s->threads[0]->r;
  result_put(run(s, {head(3, 9)}));
  result_put(static_cast<uint32_t>(r[kEftResult2]) == address(s));
  // A child: 1 extra thread, 0 bindings; its pc is the label's target (word 3).
  result_put(run(s, {head(3, 1), 8, 1, 0, kList}));
  auto* child = reinterpret_cast<EftScript*>(static_cast<uintptr_t>(r[kEftResult2]));
  result_put(static_cast<uint32_t>(r[kEftResult]));
  result_put(static_cast<uint32_t>(child->thread_count));
  result_put(reported(child->threads[0]->r[kEftPc]));
  result_put(child->program_base == s->program_base && child->code == 77);
  result_put(run(s, {head(3, 1), 8, 10, 0, kList}));  // eleven threads: refused
  result_put(static_cast<uint32_t>(r[kEftResult]) | static_cast<uint32_t>(r[kEftResult2]));
  EftScriptFree(child);
  // Values into thread 1's registers 3-4; outside the threads or past register 32: nothing.
  r[10] = 1234;
  r[11] = 5678;
  const int32_t* r1 = s->threads[1]->r;
  result_put(run(s, {head(3, 5, kImm), address(s), 10, 0x020301}));
  result_put(static_cast<uint32_t>(r1[3]));
  result_put(static_cast<uint32_t>(r1[4]));
  result_put(run(s, {head(3, 5, kImm), address(s), 10, 0x022002}));
  result_put(run(s, {head(3, 5, kImm), address(s), 10, 0x022001}));
  result_put(static_cast<uint32_t>(r1[32]));
  // Flag words: store, or, and-not, xor, test, another W.
  const uint32_t ops[][2] = {{0, 0xF0}, {1, 0x0F}, {2, 0x30}, {3, 0x101}, {4, 0x1C0}, {9, 0}};
  for (const auto& op : ops) {
    r[kEftResult] = -1;
    run(s, {head(3, 10, kImm), address(&flag_cell), kImm, op[1], op[0]});
    result_put(flag_cell);
    result_put(static_cast<uint32_t>(r[kEftResult]));
  }
  // Colour clock 8: binding 0 from a source whose range words are (4, 20).
  const float range[4] = {0.0f, 0.0f, 4.0f, 20.0f};
  memcpy(program + 32, range, sizeof range);
  result_put(run(s, {head(3, 8, kImm), address(s), kImm, 0, kImm << 24, address(program + 32)}));
  const EftColourClock& c = s->bindings[0]->colour_clock;
  result_put(c.active);
  result_put(c.source == program + 32);
  result_put(f32(c.clock.lower));
  result_put(f32(c.clock.upper));
  result_put(run(s, {head(3, 8, kImm), address(s), kImm, 3, kImm << 24, address(program + 32)}));
  EftScriptFree(s);
}

void put_material(const GmoMaterial& m) {
  constexpr int kSlots[] = {kGmoDiffuse, kGmoSpecular, kGmoAmbient};
  for (const int slot : kSlots) result_put(m.colours[slot]);
}

// Opcode 15 on the model itself bound: channel colours, bytes and texture values through the
// apply pass, the saved colour restored, the texture clock (held while paused), every
// channel's colour, the colour clock's set-up, and a replaced texture outside the table.
void report_materials() {
  EftBinding* t = EftBindingBuild(&parent.model, 1);
  EftScript* s = EftScriptStartBound(&parent.model, 0, 0, 0, kList);
  EftBindLike(s, t);
  int32_t* r = s->threads[0]->r;
  const GmoMaterial* m = shared_gmo.materials;
  result_put(run(s, {head(15, 2, 0, kImm), 0, 5, 1, 0xAABBCCDDu}));
  result_put(run(s, {head(15, 4, 0, kImm), 0, 0, 0, 2, 0x77}));
  result_put(run(s, {head(15, 8, 0, kImm), 0, 5, 0, 3, f32(0.25f)}));
  result_put(run(s, {head(15, 0, 0, kImm), 0}));
  for (int i = 0; i < kMaterials; ++i) put_material(m[i]);
  for (int i = 0; i < 2; ++i) {
    const GmoLayer& layer = shared_gmo.layers[i];
    result_put(layer.flags);
    for (const float v : layer.uv) result_put(f32(v));
  }
  result_put(run(s, {head(15, 1, 0, kImm), 0, 0, 0, 0x800, 0x2}));
  result_put(run(s, {head(15, 0, 0, kImm), 0}));
  put_material(m[0]);
  const EftClock& clock = s->bindings[0]->texture_clock;
  result_put(run(s, {head(15, 18, kImm), 0, kImm, f32(0.5f)}));
  result_put(run(s, {head(15, 19, kImm), 0, kImm, 0}));
  result_put(static_cast<uint32_t>(r[kEftResult]));
  GamePause.value = 1;
  run(s, {head(15, 17, 0, kImm), 0});
  result_put(f32(clock.time));
  result_put(clock.flags);
  GamePause.value = 0;
  run(s, {head(15, 17, 0, kImm), 0});
  result_put(f32(clock.time));
  result_put(clock.flags);
  result_put(run(s, {head(15, 10, 0, kImm), 0, 0x11223344u}));
  run(s, {head(15, 0, 0, kImm), 0});
  for (int i = 0; i < kMaterials; ++i) result_put(m[i].colours[kGmoDiffuse]);
  result_put(run(s, {head(15, 31, kImm), 0, kImm, 1, kImm << 24, f32(2.0f), kImm << 24, f32(0.5f), kImm << 24,
                     f32(1.0f), kImm << 24, f32(3.0f)}));
  const EftColourClock& c = s->bindings[0]->colour_clock;
  const float values[] = {c.clock.time, c.clock.step, c.clock.lower, c.clock.upper};
  for (const float v : values) result_put(f32(v));
  result_put(c.clock.flags);
  run(s, {head(15, 1, 0, kImm), 0, 0, 0, 0x20, 0});
  r[kEftResult] = 7;
  result_put(run(s, {head(15, 0, 0, kImm), 0}));
  result_put(static_cast<uint32_t>(r[kEftResult]));
  EftScriptFree(s);
  EftBindingFree(t);
}

// The colour clock's source for the rows below: a .mil file from the input (its byte count,
// then its bytes); empty when the input has none that fits.
alignas(16) FIXED_ADDRESS uint8_t colour_source[1024];

bool read_colour_source() {
  uint32_t bytes = 0;
  return guest_input_read(&bytes, sizeof bytes) != 0 && bytes <= sizeof colour_source &&
         guest_input_read(colour_source, bytes) != 0;
}

// The template's three channels: part slot 0's, then slot 5's two.
EftBindChannel* const* channels_of(EftBinding* b) {
  static EftBindChannel* three[3];
  three[0] = EftBindChannelOf(b, 0, 0);
  three[1] = EftBindChannelOf(b, 5, 0);
  three[2] = EftBindChannelOf(b, 5, 1);
  return three;
}

void put_colours(EftBinding* b) {
  for (int i = 0; i < 3; ++i) result_put(channels_of(b)[i]->colour);
}
void put_flags(EftBinding* b) {
  for (int i = 0; i < 3; ++i) result_put(channels_of(b)[i]->flags);
}
void put_texture_values(EftBinding* b) {
  const EftBindChannel* ch = channels_of(b)[0];
  const float values[] = {ch->first, ch->scale[0], ch->scale[1], ch->offset[0], ch->offset[1]};
  for (const float v : values) result_put(f32(v));
  result_put(ch->flags);
}

// A template of the model with its part 2 in slot 5 again (copies onto the model itself clear
// the part's bit 0x1).
EftBinding* slotted_template() {
  parent.parts[2].tags = kSlottedTags;
  return EftBindingBuild(&parent.model, 1);
}

// A loaded resource set of id 7 whose dictionary 0 holds two textures.
FIXED_ADDRESS uint32_t set_texture_count;
FIXED_ADDRESS TexDictItem set_textures[2];
FIXED_ADDRESS TexDict set_dict;

void load_resource_set() {
  set_texture_count = 2;
  set_dict = {&set_texture_count, set_textures};
  EftResourceSet& set = GameEffects.res_sets[0];
  memset(&set, 0, sizeof set);
  set.in_use = 1;
  set.id = 7;
  set.refs = 1;
  set.dicts[0] = &set_dict;
}

// Row 23 on slot 5's second channel: set 6 (none), dictionary 1 of set 7 (none) and its
// dictionary 0's entry 2 (past its count) find nothing; entry 1 replaces the texture. Each:
// the words taken, the texture (1 + its entry, 0 another) and the channel's flags.
void report_texture_lookups(EftScript* s) {
  load_resource_set();
  const uint32_t lookups[][3] = {{6, 0, 1}, {7, 1, 1}, {7, 0, 2}, {7, 0, 1}};
  const EftBindChannel* ch = channels_of(s->bindings[0])[2];
  for (const auto& l : lookups) {
    result_put(run(s, {head(15, 23, 0, kImm), 0, 5, 1, l[0], l[1], l[2]}));
    const auto* item = static_cast<const TexDictItem*>(ch->texture);
    result_put(item >= set_textures && item < set_textures + 2 ? static_cast<uint32_t>(1 + (item - set_textures)) : 0u);
    result_put(ch->flags);
  }
  EftResSetsClear();
}

// A row of opcode 15 and what it changed.
struct MaterialRow {
  uint32_t words[10];
  uint32_t count;
  void (*show)(EftBinding*);
};

// Opcode 15's further rows on the model itself bound like the template: a channel's colour and
// byte from operands, its texture values from words and from an operand, every channel's
// colour and bytes, every channel's flags, a colour from a vector, the skipped row; the texture
// clock's bounds, step and loop rule through three advances; the colour clock set up while
// idle (and not once running), advanced and applied against the source's keys by part slot
// and channel, a locked component kept, then written into the material by the apply pass; a
// channel's texture from a loaded resource set.
void report_material_rows() {
  if (!read_colour_source()) {
    result_put(0);
    return;
  }
  EftBinding* t = slotted_template();
  EftScript* s = EftScriptStartBound(&parent.model, 0, 0, 0, kList);
  EftBindLike(s, t);
  EftBinding* b = s->bindings[0];
  int32_t* r = s->threads[0]->r;
  const float vector[4] = {1.9f, 2.0f, 127.5f, 255.0f};
  memcpy(&r[3], vector, sizeof vector);
  const MaterialRow rows[] = {
      {{head(15, 3, kImm), 0, kImm, 5, kImm << 24, 1, kImm << 24, 0x12345678u}, 8, put_colours},
      {{head(15, 5, kImm), 0, kImm, 0xAB, 5, 1, 3}, 7, put_colours},
      {{head(15, 7, 0, kImm), 0, 0, 0, f32(0.5f), f32(2.0f), f32(3.0f), f32(0.25f), f32(0.75f)}, 9, put_texture_values},
      {{head(15, 9, kImm), 0, kImm, f32(4.0f), 0, 0, 2}, 7, put_texture_values},
      {{head(15, 11, kImm), 0, kImm, 0x01020304u}, 4, put_colours},
      {{head(15, 12, 0, kImm), 0, 1, 0xEE}, 4, put_colours},
      {{head(15, 13, kImm), 0, kImm, 0x55, 0}, 5, put_colours},
      {{head(15, 29, 0, kImm), 0, 0x800, 0x2}, 4, put_flags},
      {{head(15, 32, kImm), 0, 3, 0, 0}, 5, put_colours},
      {{head(15, 16, 0, kImm), 9}, 2, put_flags},
  };
  for (const MaterialRow& row : rows) {
    result_put(run_words(s, row.words, row.count));
    row.show(b);
  }
  // Texture clock: bounds 2-8, step 3, no loop; from 1.0 to 4, 7, then held at 8 with the end.
  run(s, {head(15, 20, kImm), 0, kImm, f32(2.0f), kImm << 24, f32(8.0f)});
  run(s, {head(15, 21, kImm), 0, kImm, f32(3.0f)});
  result_put(run(s, {head(15, 22, kImm), 0, kImm, 0}));
  for (int i = 0; i < 3; ++i) {
    run(s, {head(15, 17, 0, kImm), 0});
    result_put(f32(b->texture_clock.time));
    result_put(b->texture_clock.flags);
  }
  // Colour clock: no loop, time 3, step 1, bounds 0-10 while idle; running, time is kept.
  EftColourClock& c = b->colour_clock;
  result_put(run(s, {head(15, 25, kImm), 0, kImm, 0, kImm << 24, f32(3.0f), kImm << 24, f32(1.0f)}));
  result_put(run(s, {head(15, 28, kImm), 0, kImm, f32(0.0f), kImm << 24, f32(10.0f)}));
  c.active = 1;
  c.source = colour_source;
  result_put(run(s, {head(15, 30, kImm), 0, kImm, f32(9.0f)}));
  const float clock[] = {c.clock.time, c.clock.step, c.clock.lower, c.clock.upper};
  for (const float v : clock) result_put(f32(v));
  result_put(c.clock.flags);
  run(s, {head(15, 27, 0, kImm), 0});
  result_put(f32(c.clock.time));
  result_put(run(s, {head(15, 26, 0, kImm), 0}));
  put_colours(b);
  put_flags(b);
  // Component 2 of slot 0's channel locked; one frame on; the apply pass into material 0.
  run(s, {head(15, 1, 0, kImm), 0, 0, 0, 0x200, 0});
  run(s, {head(15, 27, 0, kImm), 0});
  run(s, {head(15, 26, 0, kImm), 0});
  result_put(channels_of(b)[0]->colour);
  run(s, {head(15, 0, 0, kImm), 0});
  put_material(shared_gmo.materials[0]);
  report_texture_lookups(s);
  EftScriptFree(s);
  EftBindingFree(t);
}

// The tasks of a list of their own that opcode 3 steps and signals: the messages each got,
// with the kill words of the last signal; each signal counts as handled (toward a limit).
constexpr int kCountedList = 5;
struct Counted {
  uint32_t steps, signals, target, code;
};

int count_message(void* work, uint32_t message) {
  auto* c = static_cast<Counted*>(work);
  if (message == kTaskStep) ++c->steps;
  if (message == 0x1000) {
    ++c->signals, c->target = GameSysWork.kill_target, c->code = GameSysWork.kill_code;
    TaskMarkHandled();
  }
  return 1;
}

FIXED_ADDRESS FighterObject fighter;

void put_counted(Counted* const (&tasks)[3]) {
  for (const Counted* c : tasks) {
    const uint32_t words[] = {c->steps, c->signals, c->target, c->code};
    for (const uint32_t w : words) result_put(w);
  }
}

// Opcode 3's starts and bindings from a program: a child on two sub-models reserved from the
// model (r27 = 1, r28 the child, running the parent's program from the label for its owner),
// refused once none is left; the child bound like the template, or not without one; the end
// giving the sub-models back; sub-model bindings, an index past the bindings refused with the
// instance kept (this one too), none left freeing the instance (this one: nothing runs on); a
// task stepped; signals to the owner id of a fighter (or 0) with a code from a word or an
// operand, to every task of the list or as many as the limit.
void report_child_rows() {
  EftBinding* t = slotted_template();
  EftScript* s = EftScriptStart(0, 1, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  s->code = 77;
  fighter.slot = 3;
  EftScriptSetOwner(s, &fighter);
  int32_t* r = s->threads[0]->r;
  result_put(run(s, {head(3, 0, 0, kImm), address(&parent.model), 24, 1, 2, kList}));
  auto* child = reinterpret_cast<EftScript*>(static_cast<uintptr_t>(r[kEftResult2]));
  result_put(static_cast<uint32_t>(r[kEftResult]));
  result_put(static_cast<uint32_t>(child->thread_count));
  result_put(static_cast<uint32_t>(child->binding_count));
  result_put(child->bindings[0]->model == &subs[0].model && child->bindings[1]->model == &subs[1].model);
  result_put(reported(child->threads[0]->r[kEftPc]));
  result_put(child->owner == &fighter && child->owner_id == 103 && child->code == 77 &&
             child->program_base == s->program_base);
  result_put(run(s, {head(3, 0, 0, kImm), address(&parent.model), 24, 0, 1, kList}));
  result_put(static_cast<uint32_t>(r[kEftResult]) | static_cast<uint32_t>(r[kEftResult2]));
  result_put(run(s, {head(3, 2, kImm), address(child), kImm, address(t)}));
  result_put(static_cast<uint32_t>(r[kEftResult]));
  const EftBindPart* copied = child->bindings[1]->parts[5];
  result_put(copied != nullptr && copied->channels[0]->material == &own_gmo.materials[1]);
  result_put(run(s, {head(3, 2, kImm), address(child), kImm, 0}));
  result_put(static_cast<uint32_t>(r[kEftResult]));
  child->state = kEftScriptEnding;
  EftScriptTask(child, kTaskStep);
  result_put(subs[0].model.flags);
  result_put(subs[1].model.flags);
  // Sub-model bindings on another instance: both sub-models, then an index past the bindings.
  EftScript* x = EftScriptStart(0, 2, 0, kList);
  for (uint32_t index = 0; index < 3; ++index) {
    result_put(run(s, {head(3, 3, kImm), address(x), kImm, index, kImm << 24, address(&parent.model), kImm << 24,
                       address(t)}));
    result_put(static_cast<uint32_t>(r[kEftResult]));
  }
  result_put(x->bindings[0]->model == &subs[0].model && x->bindings[1]->model == &subs[1].model);
  result_put(TaskIsLive(x));
  // Tasks stepped and signalled.
  Counted* tasks[3];
  for (Counted*& c : tasks) {
    c = static_cast<Counted*>(TaskCreate(kCountedList, count_message, sizeof(Counted)));
    memset(c, 0, sizeof *c);
  }
  result_put(run(s, {head(3, 4, 0, kImm), address(tasks[1])}));
  result_put(run(s, {head(3, 6, 0, kImm), address(&fighter), 1117, kCountedList, 0}));
  put_counted(tasks);
  r[5] = 1200;
  result_put(run(s, {head(3, 7, kImm), 0, 5, kCountedList, 2}));
  put_counted(tasks);
  for (Counted* c : tasks) TaskDelete(c);
  // On this instance: an index past its one binding goes on; with none left it is freed.
  result_put(run(s, {head(3, 3, kImm), address(s), kImm, 1, kImm << 24, address(&parent.model), kImm << 24,
                     address(t)}));
  result_put(static_cast<uint32_t>(r[kEftResult]));
  result_put(TaskIsLive(s));
  result_put(run(s, {head(3, 3, kImm), address(s), kImm, 0, kImm << 24, address(&parent.model), kImm << 24,
                     address(t)}));
  result_put(TaskIsLive(s));
  // Another instance with none left: freed, giving its sub-models back.
  EftScript* y = EftScriptStart(0, 1, 0, kList);
  y->program_base = reinterpret_cast<uint8_t*>(program);
  result_put(run(y, {head(3, 3, kImm), address(x), kImm, 0, kImm << 24, address(&parent.model), kImm << 24,
                     address(t)}));
  result_put(static_cast<uint32_t>(y->threads[0]->r[kEftResult]));
  result_put(TaskIsLive(x));
  result_put(subs[0].model.flags);
  result_put(subs[1].model.flags);
  EftScriptFree(y);
  EftBindingFree(t);
}

void put_vector(const float* v) {
  for (int i = 0; i < 4; ++i) result_put(f32(v[i]));
}

// Opcode 16 on the model itself bound: flags of every node, a node's position set, added,
// multiplied by a vector (its w made 1.0) and a float, one element set and read back, the
// rotation by angle mode, the flag test over every node, nodes without a state and a binding
// past the instance's left alone, and the skipped row's length.
void report_nodes() {
  EftScript* s = EftScriptStartBound(&parent.model, 0, 0, 0, kList);
  int32_t* r = s->threads[0]->r;
  ModelNode* n = parent.states;
  const uint32_t all = 0xFFFFFFFFu;
  result_put(run(s, {head(16, 0, 0, kImm), 0, all, 0x100, 0x40}));
  result_put(n[0].flags);
  result_put(n[1].flags);
  result_put(run(s, {head(16, 1, 0, kImm), 0, 1, 0x200, f32(1), f32(2), f32(3), f32(4)}));
  result_put(run(s, {head(16, 2, 0, kImm), 0, 1, 0x200, f32(1), f32(1), f32(1), f32(1)}));
  put_vector(n[1].position);
  for (int i = 5; i < 9; ++i) r[i] = static_cast<int32_t>(f32(2.0f));
  result_put(run(s, {head(16, 6, kImm), 0, 5, 1, 0x200}));
  put_vector(n[1].position);
  result_put(static_cast<uint32_t>(r[8]));
  result_put(run(s, {head(16, 7, kImm), 0, kImm, f32(0.5f), 1, 0x200}));
  result_put(run(s, {head(16, 9, kImm), 0, kImm, f32(7.0f), 1, 0x200, 2}));
  put_vector(n[1].position);
  result_put(run(s, {head(16, 20, kImm), 0, 9, 1, 0x200, 2}));
  result_put(static_cast<uint32_t>(r[9]));
  result_put(run(s, {head(16, 19, kImm), 0, 10, 1, 0x200}));
  for (int i = 10; i < 14; ++i) result_put(static_cast<uint32_t>(r[i]));
  run(s, {head(16, 1, 0, kImm), 0, 1, 0x800, f32(9), f32(9), f32(9), f32(9)});
  result_put(run(s, {head(16, 12, kImm), 0, kImm, 1, 0x4, 0}));
  run(s, {head(16, 1, 0, kImm), 0, 1, 0x800, f32(8), f32(8), f32(8), f32(8)});
  result_put(f32(n[1].direction[0]));
  result_put(f32(n[1].angles[0]));
  r[kEftResult] = 0;
  result_put(run(s, {head(16, 23, 0, kImm), 0, all, 0x104}));
  result_put(static_cast<uint32_t>(r[kEftResult]));
  result_put(run(s, {head(16, 1, 0, kImm), 0, 5, 0x200, f32(1), f32(1), f32(1), f32(1)}));
  result_put(run(s, {head(16, 1, 0, kImm), 3, 1, 0x200, f32(1), f32(1), f32(1), f32(1)}));
  put_vector(n[1].position);
  result_put(run(s, {head(16, 8, kImm), 0, kImm, 0, 1, 2, 3}));
  result_put((s->flags & kEftFaulted) != 0);
  EftScriptFree(s);
}

// A row of opcode 16 and the words it changed.
struct NodeRow {
  uint32_t words[9];
  uint32_t count;
  const void* target;
};

// Opcode 16's further rows on node 1 of the model itself bound, from position (1, 2, 3, 4) and
// r5-r8 (2, 3, 4, 5) each time: a vector multiplied by words, set and added from a vector
// operand (its w made 1.0), an element added to and multiplied; the node from an operand with
// the values from words and from a vector operand, set, added, multiplied; a node vector read
// from a model into r9-r12; one copied from another node of a fighter's model.
void report_node_rows() {
  EftScript* s = EftScriptStartBound(&parent.model, 0, 0, 0, kList);
  int32_t* r = s->threads[0]->r;
  ModelNode& n1 = parent.states[1];
  const float scale0[4] = {5.0f, 6.0f, 7.0f, 8.0f};
  memcpy(parent.states[0].scale, scale0, sizeof scale0);
  fighter.model = address(&parent.model);
  const uint32_t reg5 = 5u << 24;
  const NodeRow rows[] = {
      {{head(16, 3, 0, kImm), 0, 1, 0x200, f32(2.0f), f32(3.0f), f32(4.0f), f32(5.0f)}, 8, n1.position},
      {{head(16, 4, kImm), 0, 5, 1, 0x200}, 5, n1.position},
      {{head(16, 5, kImm), 0, 5, 1, 0x200}, 5, n1.position},
      {{head(16, 10, kImm), 0, kImm, f32(0.5f), 1, 0x200, 2}, 7, n1.position},
      {{head(16, 11, kImm), 0, kImm, f32(0.5f), 1, 0x200, 2}, 7, n1.position},
      {{head(16, 13, kImm), 0, kImm, 1, 0x200, f32(2.0f), f32(3.0f), f32(4.0f), f32(5.0f)}, 9, n1.position},
      {{head(16, 14, kImm), 0, kImm, 1, 0x200, f32(2.0f), f32(3.0f), f32(4.0f), f32(5.0f)}, 9, n1.position},
      {{head(16, 15, kImm), 0, kImm, 1, 0x200, f32(2.0f), f32(3.0f), f32(4.0f), f32(5.0f)}, 9, n1.position},
      {{head(16, 16, kImm), 0, kImm, 1, reg5, 0x200}, 6, n1.position},
      {{head(16, 17, kImm), 0, kImm, 1, reg5, 0x200}, 6, n1.position},
      {{head(16, 18, kImm), 0, kImm, 1, reg5, 0x200}, 6, n1.position},
      {{head(16, 21, kImm), address(&parent.model), 9, 1, 0x200}, 5, &r[9]},
      {{head(16, 22, kImm), address(&parent.model), kImm, address(&fighter), 1, 0x200, 0, 0x400}, 8, n1.position},
  };
  for (const NodeRow& row : rows) {
    const float start[4] = {1.0f, 2.0f, 3.0f, 4.0f}, values[4] = {2.0f, 3.0f, 4.0f, 5.0f};
    memcpy(n1.position, start, sizeof start);
    memcpy(&r[5], values, sizeof values);
    memset(&r[9], 0, 4 * sizeof *r);
    result_put(run_words(s, row.words, row.count));
    for (int i = 0; i < 4; ++i) result_put(static_cast<const uint32_t*>(row.target)[i]);
  }
  EftScriptFree(s);
}

// The rows that only skip what they are given, by the words they take: opcode 14's 11-13, 23
// and 28 (one operand), opcode 17's 10, 14 and 15 (two operands, then 3, 6 and 2 words),
// nothing else changed; then opcode 17 by operands: 16 the node matrix's address into r9, 17
// row 2 of node 1's matrix set from r5-r7, 6 its row 0 from the owner's model's world matrix,
// 23 and 24 its frame from a direction.
void report_skipped_and_matrix_rows() {
  EftScript* s = EftScriptStartBound(&parent.model, 0, 0, 0, kList);
  int32_t* r = s->threads[0]->r;
  const uint32_t skips[][3] = {{14, 11, 0}, {14, 12, 0}, {14, 13, 0}, {14, 23, 0}, {14, 28, 0},
                               {17, 10, 3}, {17, 14, 6}, {17, 15, 2}};
  for (const auto& skip : skips) {
    uint32_t words[12] = {head(skip[0], skip[1], 0, kImm), 0};
    uint32_t count = 2;
    if (skip[0] == 17) words[0] = head(17, skip[1], kImm), words[2] = kImm, words[3] = 0, count = 4;
    for (uint32_t i = 0; i < skip[2]; ++i) words[count++] = 0xFFFFFFFFu;
    result_put(run_words(s, words, count));
  }
  result_put((s->flags & kEftFaulted) != 0);
  r[9] = 0;
  result_put(run(s, {head(17, 16, 9, kImm), 0, kImmWord, 1}));
  result_put(static_cast<uint32_t>(r[9]) == address(parent.states[1].matrix));
  const float row[3] = {7.0f, 8.0f, 9.0f};
  memcpy(&r[5], row, sizeof row);
  result_put(run(s, {head(17, 17, kImm), 0, kImm, 1, kImmWord, 2, 5u << 24}));
  for (int i = 8; i < 11; ++i) result_put(f32(parent.states[1].matrix[i]));
  // 17/6: row 0 of node 1's matrix = row 1 of the world matrix of node 0 of the owner's model.
  fighter.model = address(&parent.model);
  EftScriptSetOwner(s, &fighter);
  const float world_row[3] = {4.0f, 5.0f, 6.0f};
  memcpy(&shared_gmo.bones[0].world[4], world_row, sizeof world_row);
  result_put(run(s, {head(17, 6, kImm), 0, kImm, 0, 1, 0, 1}));
  for (int i = 0; i < 3; ++i) result_put(f32(parent.states[1].matrix[i]));
  // Frames from r5-r7 with the direction as row "order": 23 as it stands, the translation
  // kept; 24 normalised, and a zero vector pointing up.
  float* m = parent.states[1].matrix;
  const float place[3] = {10.0f, 11.0f, 12.0f};
  memcpy(&m[12], place, sizeof place);
  const float directions[3][3] = {{0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, -4.0f}, {0.0f, 0.0f, 0.0f}};
  const uint32_t frames[3][6] = {{head(17, 23, kImm), 0, 5, 1, 2},
                                 {head(17, 24, kImm), 0, 5, 1, 1, 2},
                                 {head(17, 24, kImm), 0, 5, 1, 0, 1}};
  const uint32_t counts[3] = {5, 6, 6}, rows[3] = {2, 2, 1};
  for (int i = 0; i < 3; ++i) {
    memcpy(&r[5], directions[i], sizeof directions[i]);
    result_put(run_words(s, frames[i], counts[i]));
    for (int k = 0; k < 3; ++k) result_put(f32(m[4 * rows[i] + k]));
  }
  for (int k = 12; k < 15; ++k) result_put(f32(m[k]));
  EftScriptFree(s);
}

FIXED_ADDRESS alignas(16) float source_matrix[16];
FIXED_ADDRESS ViewCamera facing_view;

void put_row(const float* m, int r) {
  for (int i = 0; i < 3; ++i) result_put(f32(m[4 * r + i]));
}

// Opcode 17 on node 1 of the model itself bound: the identity, rows set and added from a
// vector, rows scaled and normalised, a point transformed into a row, a rotation set and
// multiplied in, aligned matrices copied whole and by (negated) row while an unaligned one
// is ignored, rows through operands, the node matrix's address by binding and by model, a row
// read into another matrix, the camera faced in place, a node without a matrix and a binding past the instance left
// alone, and a row outside 0-3 stopping the instance.
void report_node_matrices() {
  EftScript* s = EftScriptStartBound(&parent.model, 0, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  int32_t* r = s->threads[0]->r;
  float* m = parent.states[1].matrix;
  const auto set_r = [r](int first, float x, float y, float z) {
    r[first] = static_cast<int32_t>(f32(x));
    r[first + 1] = static_cast<int32_t>(f32(y));
    r[first + 2] = static_cast<int32_t>(f32(z));
  };
  result_put(run(s, {head(17, 0, 0, kImm), 0, 1}));
  put_row(m, 0);
  result_put(f32(m[15]));
  set_r(5, 1, 2, 3);
  result_put(run(s, {head(17, 3, kImm), 0, 5, 1, 3}));
  result_put(run(s, {head(17, 4, kImm), 0, 5, 1, 3}));
  put_row(m, 3);
  set_r(5, 2, 3, 4);
  result_put(run(s, {head(17, 25, kImm), 0, 5, 1}));
  result_put(f32(m[0]));
  result_put(f32(m[5]));
  result_put(f32(m[10]));
  result_put(run(s, {head(17, 22, 0, kImm), 0, 1}));
  result_put(f32(m[0]));
  result_put(f32(m[5]));
  result_put(f32(m[10]));
  set_r(5, 1, 0, 0);
  result_put(run(s, {head(17, 26, kImm), 0, 5, 1, 2}));
  put_row(m, 2);
  result_put(run(s, {head(17, 12, kImm), 0, kImm, f32(90.0f), 1, 2}));
  put_row(m, 0);
  put_row(m, 1);
  put_row(m, 3);
  result_put(run(s, {head(17, 13, kImm), 0, kImm, f32(-90.0f), 1, 2}));
  put_row(m, 0);
  for (int i = 0; i < 16; ++i) source_matrix[i] = static_cast<float>(100 + i);
  result_put(run(s, {head(17, 1, kImm), 0, kImm, address(source_matrix) + 4, 1}));
  result_put(f32(m[4]));
  result_put(run(s, {head(17, 1, kImm), 0, kImm, address(source_matrix), 1}));
  result_put(f32(m[4]));
  result_put(run(s, {head(17, 2, kImm), 0, kImm, address(source_matrix), 1, 0, static_cast<uint32_t>(-3)}));
  put_row(m, 0);
  set_r(5, 7, 8, 9);
  result_put(run(s, {head(17, 18, kImm), 0, kImm, 1, head(0, 0, 0, kImm), 1, head(0, 0, 0, 5)}));
  put_row(m, 1);
  result_put(run(s, {head(17, 11, 3, kImm), 0, head(0, 0, 0, kImm), 1}));
  result_put(static_cast<uint32_t>(r[3]) == address(m));
  result_put(run(s, {head(17, 19, 4, kImm), address(&parent.model), head(0, 0, 0, kImm), 1}));
  result_put(static_cast<uint32_t>(r[4]) == address(m));
  r[3] = static_cast<int32_t>(address(source_matrix));
  result_put(run(s, {head(17, 20, 3, kImm), 0, head(0, 0, 0, kImm), 1, 2, 3}));
  put_row(source_matrix, 2);
  ViewCamera* const current = GameView.current;
  facing_view.requested_eye = {0.0f, 0.0f, -10.0f, 0.0f};
  GameView.current = &facing_view;
  sdk_mat4_identity(reinterpret_cast<SdkMat4*>(GameSysWork.unit_matrix));
  m[12] = m[13] = m[14] = 0.0f;
  result_put(run(s, {head(17, 21, 0, kImm), 0, 1, 0}));
  for (int row = 0; row < 4; ++row) put_row(m, row);
  GameView.current = current;
  result_put(run(s, {head(17, 0, 0, kImm), 0, 5}));
  result_put(run(s, {head(17, 0, 0, kImm), 3, 1}));
  result_put(f32(m[0]));
  result_put((s->flags & kEftFaulted) != 0);
  result_put(run(s, {head(17, 3, kImm), 0, 5, 1, 4}));
  result_put((s->flags & kEftFaulted) != 0);
  EftScriptFree(s);
}


FIXED_ADDRESS FighterObject model_owner;

void put_rows(const float* m) {
  for (int row = 0; row < 4; ++row) put_row(m, row);
  result_put(f32(m[15]));
}

// Opcode 17: node 1 laid on the ground under it; with a view whose x, y, z axes are (0, 0, -1),
// (0, 1, 0), (1, 0, 0): node 1 facing it (mode 0) under a parent bone moved by (1, 2, 3), and
// node 0 turned about its own y axis (mode 1, rows 0 and 2 swapped by mode2 2), its position kept.
void report_facing(EftScript* s) {
  float* m1 = parent.states[1].matrix;
  float* m0 = parent.states[0].matrix;
  m1[12] = 1.0f, m1[13] = 50.0f, m1[14] = 2.0f;
  const SdkVec3 under = {1.0f, 50.0f, 2.0f};
  const float ground = StgColGroundHeight(&under) + 0.001f;
  result_put(run(s, {head(17, 7, 0, kImm), 0, 1}));
  result_put(m1[13] == ground && m1[12] == 1.0f && m1[14] == 2.0f);
  ViewCamera* const current = GameView.current;
  memset(&facing_view, 0, sizeof facing_view);
  facing_view.view.rows[0] = {0.0f, 0.0f, 1.0f, 0.0f};
  facing_view.view.rows[1] = {0.0f, 1.0f, 0.0f, 0.0f};
  facing_view.view.rows[2] = {-1.0f, 0.0f, 0.0f, 0.0f};
  facing_view.view.rows[3] = {0.0f, 0.0f, 0.0f, 1.0f};
  GameView.current = &facing_view;
  sdk_mat4_identity(reinterpret_cast<SdkMat4*>(GameSysWork.unit_matrix));
  sdk_mat4_identity(reinterpret_cast<SdkMat4*>(shared_gmo.bones[0].world));
  shared_gmo.bones[0].world[12] = 1.0f, shared_gmo.bones[0].world[13] = 2.0f, shared_gmo.bones[0].world[14] = 3.0f;
  shared_gmo.bones[1].parent = 0;
  result_put(run(s, {head(17, 8, 0, kImm), 0, 1, 0}));
  put_rows(m1);
  sdk_mat4_identity(reinterpret_cast<SdkMat4*>(m0));
  m0[12] = 4.0f, m0[13] = 5.0f, m0[14] = 6.0f;
  result_put(run(s, {head(17, 9, 0, kImm), 0, 0, 1, 2}));
  put_rows(m0);
  GameView.current = current;
}

// Opcode 14 on the model itself bound: its flag word, node flags marked (every node state) with
// and without posing, node matrices handed out by binding, by model and through the owner,
// sub-code 8 stopping the instance, the skipped rows' words, a node state's flags, the
// animation player's words and the end test, part entries' flags and draw bits, the placement
// matrix. Then opcode 17 laying a node on the ground and facing the camera two ways.
void report_models() {
  EftScript* s = EftScriptStartBound(&parent.model, 0, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  int32_t* r = s->threads[0]->r;
  const uint32_t model = address(&parent.model);
  const uint32_t flags = parent.model.flags;
  parent.model.flags = 0xF0;
  result_put(run(s, {head(14, 0, 0, kImm), 0, 0x3, 0x30}));
  result_put(parent.model.flags);
  parent.states[0].flags = 0x40;
  parent.states[1].flags = 0x40000;
  result_put(run(s, {head(14, 1, 0, kImm), static_cast<uint32_t>(-1), 5}));
  result_put(parent.states[0].flags);
  result_put(parent.states[1].flags);
  result_put(run(s, {head(14, 2, 0, kImm), 0}));
  result_put(parent.states[0].flags);
  const float* m1 = MdlNodeMatrix(&parent.model, 1);
  result_put(run(s, {head(14, 17, 3, kImm), 0, head(0, 0, 0, kImm), 1}));
  result_put(static_cast<uint32_t>(r[3]) == address(parent.states[1].matrix));
  result_put(run(s, {head(14, 17, 3, kImm), 4, head(0, 0, 0, kImm), 1}));
  result_put(static_cast<uint32_t>(r[3]));
  result_put(run(s, {head(14, 9, 3, kImm), 0}));
  result_put(static_cast<uint32_t>(r[3]) == model);
  model_owner.model = model;
  EftScriptSetOwner(s, &model_owner);
  r[kEftResult] = 0;
  result_put(run(s, {head(14, 7, 3, kImm), 0, head(0, 0, 0, kImm), 1}));
  result_put(static_cast<uint32_t>(r[3]) == address(m1) && r[kEftResult] == r[3]);
  result_put(run(s, {head(14, 3, 4, kImm), model, head(0, 0, 0, kImm), 1, 0}));
  result_put(static_cast<uint32_t>(r[4]) == address(MdlNodeMatrix3(&parent.model, 1)));
  // The skipped rows: one operand (and a word for 16); 22's second operand only for W = 1; 29
  // nothing after the head.
  result_put(run(s, {head(14, 10, 0, kImm), 0}));
  result_put(run(s, {head(14, 16, 0, kImm), 0, 9}));
  result_put(run(s, {head(14, 22, 0, kImm), 0, 1, head(0, 0, 0, kImm), 0}));
  result_put(run(s, {head(14, 22, 0, kImm), 0, 0}));
  result_put(run(s, {head(14, 29), 0}));
  result_put(run(s, {head(14, 100, 0, kImm), 0}));
  result_put(run(s, {head(14, 21, kImm), model, kImm, 1, 0x3000, 0x40000}));
  result_put(parent.states[1].flags);
  // The player: the second mode word, pause set and cleared by C's low byte, the frame read.
  EftBinding* b = s->bindings[0];
  b->player[3] = f32(12.5f);
  result_put(run(s, {head(14, 26, kImm), 0, kImm, 77}));
  result_put(b->player[5]);
  result_put(run(s, {head(14, 35, kImm), static_cast<uint32_t>(-1), kImm, 0x101}));
  result_put(b->player[0]);
  result_put(run(s, {head(14, 35, kImm), 0, kImm, 0x100}));
  result_put(b->player[0]);
  result_put(run(s, {head(14, 36, 3, kImm), static_cast<uint32_t>(-1)}));
  result_put(static_cast<uint32_t>(r[3]));
  // The end test: nothing asked is 1; the player not ended is 0; ended, with the texture clock
  // asked but not ended, 0; both ended 1; binding 2 (none) 0.
  const uint32_t ends[][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 2}, {1, 1, 0, 0x22}, {0, 0, 0, 0x100}};
  for (const auto& e : ends) {
    b->player[0] = e[3] & 0xF;
    b->texture_clock.flags = (e[3] >> 4) & 0xF;
    r[kEftResult] = r[kEftResult2] = 9;
    result_put(run(s, {head(14, 30, 0, kImm), (e[3] & 0x100) != 0 ? 2u : 0u, e[0], e[1], e[2]}));
    result_put(static_cast<uint32_t>(r[kEftResult]) * 16 + static_cast<uint32_t>(r[kEftResult2]));
  }
  // Part 2's flags; its draw bits (blend 1, sort 2, depth 2) replacing earlier ones; part 3
  // (none) and a null placement matrix: nothing.
  parent.parts[2].flags = 0x1F00F;
  result_put(run(s, {head(14, 51, kImm), 0, kImm, 2, head(0, 0, 0, kImm), 0x100000, head(0, 0, 0, kImm), 0x3}));
  result_put(parent.parts[2].flags);
  result_put(run(s, {head(14, 63, kImm), 0, kImm, 2, 1, 2, 2}));
  result_put(parent.parts[2].flags);
  result_put(run(s, {head(14, 63, kImm), 0, kImm, 3, 1, 2, 2}));
  for (int i = 0; i < 16; ++i) source_matrix[i] = static_cast<float>(200 + i);
  result_put(run(s, {head(14, 70, kImm), 0, kImm, address(source_matrix)}));
  result_put(f32(parent.model.matrices[kMdlPlacement][13]));
  result_put(run(s, {head(14, 70, kImm), 0, kImm, 0}));
  report_facing(s);
  result_put(run(s, {head(14, 8, 0)}));
  result_put((s->flags & kEftFaulted) != 0);
  EftScriptFree(s);
  parent.parts[2].flags = 0;
  parent.model.flags = flags;
}

// Opcode 18 on node 1 of the bound model and channel 0 of part 0, each animator advanced frame
// by frame: a position moved to a goal from words, a scale element to a goal operand, an
// accelerated element ramp (the acceleration kept, then capped at 2d / N^2), a given speed and
// acceleration, a vector ramp without acceleration, a colour fade (channel 0 of the first part
// once bound like the template); then two sub-model bindings
// (B = -1) with r28 the second one's animator.
// An instance bound to the model itself, its program the test's words.
EftScript* bound_instance() {
  EftScript* s = EftScriptStartBound(&parent.model, 0, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  return s;
}

void advance_animators(EftScript* s, int frames) {
  for (int i = 0; i < frames; ++i) EftAnimAdvance(&s->animators);
}

void report_animator_rows() {
  EftScript* s = bound_instance();
  int32_t* r = s->threads[0]->r;
  ModelNode& n1 = parent.states[1];
  const auto advance = [s](int frames) { advance_animators(s, frames); };
  memset(n1.position, 0, sizeof n1.position);
  result_put(run(s, {head(18, 3, kImm), 4, kImm, 0, 1, 0x200, f32(4.0f), f32(8.0f), f32(12.0f)}));
  result_put(r[kEftResult2] != 0 && EftAnimCount(&s->animators) == 1);
  advance(1);
  result_put(f32(n1.position[1]));
  advance(3);
  for (int i = 0; i < 4; ++i) result_put(f32(n1.position[i]));
  result_put(static_cast<uint32_t>(EftAnimCount(&s->animators)));
  n1.scale[1] = 1.0f;
  result_put(run(s, {head(18, 38, kImm), 2, kImm, 0, head(0, 0, 0, kImm), f32(3.0f), 1, 0x400, 1}));
  advance(1);
  result_put(f32(n1.scale[1]));
  advance(1);
  result_put(f32(n1.scale[1]));
  const float requests[] = {1.0f, 2.0f, -2.0f};
  for (const float requested : requests) {
    n1.scale[2] = 0.0f;
    result_put(run(s, {head(18, 8, kImm), 4, kImm, 0, 1, 0x400, 2, f32(10.0f), f32(requested)}));
    for (int i = 0; i < 4; ++i) {
      advance(1);
      result_put(f32(n1.scale[2]));
    }
  }
  n1.scale[0] = 0.0f;
  result_put(run(s, {head(18, 40, kImm), 3, kImm, 0, head(0, 0, 0, kImm), f32(1.0f), head(0, 0, 0, kImm),
                     f32(0.5f), 1, 0x400, 0}));
  advance(3);
  result_put(f32(n1.scale[0]));
  memset(n1.position, 0, sizeof n1.position);
  r[5] = static_cast<int32_t>(f32(2.0f)), r[6] = static_cast<int32_t>(f32(-4.0f)), r[7] = static_cast<int32_t>(f32(6.0f));
  result_put(run(s, {head(18, 9, kImm), 2, kImm, 0, head(0, 0, 0, 5), head(0, 0, 0, kImm), 0, 1, 0x200}));
  advance(1);
  for (int i = 0; i < 3; ++i) result_put(f32(n1.position[i]));
  advance(1);
  EftBinding* t = EftBindingBuild(&parent.model, 1);
  EftBindLike(s, t);
  uint32_t slot = 0;
  while (slot < kEftBindParts && s->bindings[0]->parts[slot] == nullptr) ++slot;
  result_put(slot);
  EftBindChannel* ch = EftBindChannelOf(s->bindings[0], static_cast<int32_t>(slot), 0);
  ch->colour = 0x80402000u;
  result_put(run(s, {head(18, 0, kImm), 4, kImm, 0, slot, 0, 0x00204080u}));
  advance(1);
  result_put(ch->colour);
  advance(3);
  result_put(ch->colour);
  // A node without a state: none made, r28 0.
  result_put(run(s, {head(18, 3, kImm), 4, kImm, 0, 5, 0x200, 0, 0, 0}));
  result_put(static_cast<uint32_t>(r[kEftResult2]));
  result_put(static_cast<uint32_t>(EftAnimCount(&s->animators)));
  EftScriptFree(s);
  EftBindingFree(t);
  s = EftScriptStartBound(&parent.model, 0, 2, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  result_put(run(s, {head(18, 6, kImm), 4, kImm, static_cast<uint32_t>(-1), 0, 0x200, 0, f32(1.0f)}));
  result_put(static_cast<uint32_t>(EftAnimCount(&s->animators)));
  const ListLink* last = s->animators.prev;
  result_put(static_cast<uint32_t>(s->threads[0]->r[kEftResult2]) == address(last->owner));
  const auto* made = static_cast<const EftAnimator*>(last->owner);
  result_put(made->scalar.target == &subs[1].states[0].position[0]);
  EftScriptReleaseModels(s);
  EftScriptFree(s);
}

// Opcode 18's ramps to a goal, turns, thrown and bouncing nodes, node curves and the channel
// rows, on node 1 of the model and on a template's channel; then the rows' program faults.

void report_animator_goals() {
  EftScript* s = bound_instance();
  int32_t* r = s->threads[0]->r;
  ModelNode& n1 = parent.states[1];
  const auto advance = [s](int frames) { advance_animators(s, frames); };
  const auto last = [s]() { return static_cast<const EftAnimator*>(s->animators.prev->owner); };
  // 12: (4, 0, 0) in 4 frames with factor 0.5, snapped on the last; at the goal: none made.
  memset(n1.position, 0, sizeof n1.position);
  result_put(run(s, {head(18, 12, kImm), 4, kImm, 0, 1, 0x200, f32(4.0f), 0, 0, f32(0.5f)}));
  advance(3);
  result_put(f32(n1.position[0]));
  advance(1);
  result_put(f32(n1.position[0]));
  result_put(static_cast<uint32_t>(EftAnimCount(&s->animators)));
  result_put(run(s, {head(18, 12, kImm), 4, kImm, 0, 1, 0x200, f32(4.0f), 0, 0, f32(0.5f)}));
  result_put(static_cast<uint32_t>(r[kEftResult2]));
  result_put(static_cast<uint32_t>(EftAnimCount(&s->animators)));
  // 14: to r5-r7 = (2, -4, 6) from 0 in 2 frames without a factor.
  memset(n1.position, 0, sizeof n1.position);
  r[5] = static_cast<int32_t>(f32(2.0f)), r[6] = static_cast<int32_t>(f32(-4.0f)), r[7] = static_cast<int32_t>(f32(6.0f));
  result_put(run(s, {head(18, 14, kImm), 2, kImm, 0, 5u << 24, kImmWord, 0, 1, 0x200}));
  advance(1);
  for (int i = 0; i < 3; ++i) result_put(f32(n1.position[i]));
  advance(1);
  for (int i = 0; i < 3; ++i) result_put(f32(n1.position[i]));
  // 13, 15, 21, 22: scale z from 0 towards 10 over 4 frames asking a = 1 (speed 0.5); at the
  // goal, none.
  const uint32_t element_rows[][16] = {
      {head(18, 13, kImm), 4, kImm, 0, 1, 0x400, 2, f32(10.0f), f32(1.0f)},
      {head(18, 15, kImm), 4, kImm, 0, kImmWord, f32(10.0f), kImmWord, f32(1.0f), 1, 0x400, 2},
      {head(18, 21, kImm), 4, kImm, 0, 1, 0x400, 2, f32(10.0f), f32(1.0f), f32(1.0f)},
      {head(18, 22, kImm), 4, kImm, 0, kImmWord, 1, kImmWord, f32(10.0f), kImmWord, f32(1.0f), 0x400, 2},
  };
  for (const auto& words : element_rows) {
    n1.scale[2] = 0.0f;
    memcpy(program, words, sizeof words);
    result_put(static_cast<uint32_t>(EftRunOp(s, s->threads[0], program) - program));
    advance(4);
    result_put(f32(n1.scale[2]));
    n1.scale[2] = 10.0f;
    EftRunOp(s, s->threads[0], program);
    result_put(static_cast<uint32_t>(EftAnimCount(&s->animators)));
  }
  // 23: row 3 (28, 29, 30) to (1, 2, 3) in 2 frames, snapped.
  sdk_mat4_identity(reinterpret_cast<SdkMat4*>(n1.matrix));
  n1.matrix[12] = 28.0f, n1.matrix[13] = 29.0f, n1.matrix[14] = 30.0f;
  r[5] = static_cast<int32_t>(f32(1.0f)), r[6] = static_cast<int32_t>(f32(2.0f)), r[7] = static_cast<int32_t>(f32(3.0f));
  result_put(run(s, {head(18, 23, kImm), 2, kImm, 0, 5u << 24, kImmWord, 0, 1, 3}));
  advance(1);
  for (int i = 12; i < 15; ++i) result_put(f32(n1.matrix[i]));
  advance(1);
  for (int i = 12; i < 15; ++i) result_put(f32(n1.matrix[i]));
  // 24: thrown along r5-r7 = (1, 0, 0) at 2 x 1, accelerated by 0.5 x (1, 0, 0) and -1 in y.
  r[5] = static_cast<int32_t>(f32(1.0f)), r[6] = 0, r[7] = 0;
  result_put(run(s, {head(18, 24, kImm), 2, kImm, 0, 5u << 24, kImmWord, f32(2.0f), kImmWord, f32(2.0f), kImmWord,
                     f32(0.5f), kImmWord, f32(-1.0f), 1}));
  advance(2);
  for (int i = 12; i < 15; ++i) result_put(f32(n1.matrix[i]));
  // 32: a bouncing node: r27 1 and its record; on a node without a state r27 = r28 = 0.
  result_put(run(s, {head(18, 32, kImm), 5, kImm, 0, 5u << 24, kImmWord, f32(0.5f), kImmWord, f32(-0.25f), kImmWord,
                     f32(0.75f), kImmWord, f32(0.5f), 1}));
  result_put(static_cast<uint32_t>(r[kEftResult]));
  const EftAnimator* bounce = last();
  result_put(bounce->kind == kAnimBounce && bounce->bounce.target == reinterpret_cast<SdkMat4*>(n1.matrix));
  put_vec3(bounce->bounce.speed);
  result_put(f32(bounce->bounce.radius));
  result_put(f32(bounce->bounce.gravity));
  result_put(f32(bounce->bounce.drag));
  result_put(f32(bounce->bounce.bounce));
  r[kEftResult] = 7;
  result_put(run(s, {head(18, 32, kImm), 5, kImm, 0, 5u << 24, kImmWord, 0, kImmWord, 0, kImmWord, 0, kImmWord, 0, 5}));
  result_put(static_cast<uint32_t>(r[kEftResult]));
  result_put(static_cast<uint32_t>(r[kEftResult2]));
  EftAnimFreeAll(&s->animators);
  // 11: 90 degrees about y in 2 frames without acceleration: 45 a frame; 16 as given; 17 between
  // equal bounds; 42 from operands.
  const uint32_t turn_rows[][10] = {
      {head(18, 11, kImm), 2, kImm, 0, 1, 1, f32(90.0f), 0},
      {head(18, 16, kImm), 2, kImm, 0, 1, 2, f32(3.0f), f32(0.5f)},
      {head(18, 17, kImm), 2, kImm, 0, 1, 0, f32(6.0f), f32(6.0f), f32(1.5f)},
      {head(18, 42, kImm), 2, kImm, 0, kImmWord, f32(-2.0f), kImmWord, f32(0.25f), 1, 2},
  };
  for (const auto& words : turn_rows) {
    memcpy(program, words, sizeof words);
    result_put(static_cast<uint32_t>(EftRunOp(s, s->threads[0], program) - program));
    const EftAnimator* turn = last();
    result_put(turn->kind == kAnimRotation && turn->rotation.target == reinterpret_cast<SdkMat4*>(n1.matrix));
    result_put(static_cast<uint32_t>(turn->rotation.axis));
    result_put(f32(turn->rotation.speed));
    result_put(f32(turn->rotation.accel));
  }
  EftAnimFreeAll(&s->animators);
  // 36: the position from v0 = (0, 0, 0) to v1 = (2, 4, 6), exponent 1, half-way after one of
  // two frames; 35: the matrix becomes m1 with row 3 half-way from m0's.
  memset(&GameEftScriptShared, 0, sizeof GameEftScriptShared.vectors + sizeof GameEftScriptShared.matrices);
  GameEftScriptShared.vectors[1] = {2.0f, 4.0f, 6.0f};
  sdk_mat4_identity(&GameEftScriptShared.matrices[1]);
  GameEftScriptShared.matrices[1].rows[3] = {8.0f, 6.0f, 4.0f, 1.0f};
  result_put(run(s, {head(18, 36, kImm), 2, kImm, 0, 46u << 24, 0, 46u << 24, 1, kImmWord, f32(1.0f), 1, 0x200}));
  advance(1);
  for (int i = 0; i < 3; ++i) result_put(f32(n1.position[i]));
  result_put(run(s, {head(18, 35, kImm), 2, kImm, 0, 47u << 24, 0, 47u << 24, 1, kImmWord, f32(1.0f), 1}));
  advance(1);
  for (const float v : n1.matrix) result_put(f32(v));
  EftAnimFreeAll(&s->animators);
  // The channel rows on a template's first channel of its first part.
  EftBinding* t = EftBindingBuild(&parent.model, 1);
  EftBindLike(s, t);
  uint32_t slot = 0;
  while (slot < kEftBindParts && s->bindings[0]->parts[slot] == nullptr) ++slot;
  EftBindChannel* ch = EftBindChannelOf(s->bindings[0], static_cast<int32_t>(slot), 0);
  // 1: byte 1 (0x20) to 0x60 in 2 frames; 31: byte 3 (0x80) to 0x40 from operands.
  ch->colour = 0x80402000u;
  result_put(run(s, {head(18, 1, kImm), 2, kImm, 0, slot, 0, 1, 0x60}));
  advance(1);
  result_put(ch->colour);
  advance(1);
  result_put(ch->colour);
  result_put(run(s, {head(18, 31, kImm), 2, kImm, 0, kImmWord, slot, kImmWord, 0, kImmWord, 3, kImmWord, 0x40}));
  advance(2);
  result_put(ch->colour);
  // 20: the first value from 1 to 2 in 2 frames; 25: further float 2 (float 7) to -1.
  ch->first = 1.0f;
  ch->more[2] = 0.0f;
  result_put(run(s, {head(18, 20, kImm), 2, kImm, 0, slot, 0, 0, f32(2.0f)}));
  result_put(run(s, {head(18, 25, kImm), 2, kImm, 0, kImmWord, slot, kImmWord, 0, kImmWord, 7, kImmWord, f32(-1.0f)}));
  advance(1);
  result_put(f32(ch->first));
  result_put(f32(ch->more[2]));
  advance(1);
  // 33: offset u (k 3) from 0 to 4 with exponent 2: a quarter after one of two frames, flag 0x8
  // and the animator's flag word 1; 37: colour byte 0 (0) to 200, exponent 1: half-way.
  ch->offset[0] = 0.0f;
  ch->flags = 0;
  ch->colour = 0;
  result_put(run(s, {head(18, 33, kImm), 2, kImm, 0, kImmWord, slot, kImmWord, 0, kImmWord, 3, kImmWord, f32(4.0f),
                     kImmWord, f32(2.0f)}));
  result_put(last()->flags);
  result_put(run(s, {head(18, 37, kImm), 2, kImm, 0, kImmWord, slot, kImmWord, 0, kImmWord, 0, kImmWord, 200, kImmWord,
                     f32(1.0f)}));
  advance(1);
  result_put(f32(ch->offset[0]));
  result_put(ch->colour);
  result_put(ch->flags);
  advance(1);
  // 41: float 0 blinks from B = 0 to A = 2 over 2 frames and back over 1, twice: 1, 2, 0, then
  // freed with the count spent.
  EftAnimFreeAll(&s->animators);
  result_put(run(s, {head(18, 41, kImm), 9, kImm, 0, kImmWord, slot, kImmWord, 0, kImmWord, 0, 2, 0, 2, 1, 2}));
  result_put(f32(ch->first));
  for (int i = 0; i < 4; ++i) {
    advance(1);
    result_put(f32(ch->first));
  }
  result_put(static_cast<uint32_t>(EftAnimCount(&s->animators)));
  EftScriptFree(s);
  EftBindingFree(t);
  // B = -1 on two sub-models: binding 0 already at the goal ends the instruction, so binding 1
  // gets none; with binding 0 away from it, one is made and binding 1 (at the goal) ends it.
  s = EftScriptStartBound(&parent.model, 0, 2, 0, kList);
  result_put(s != nullptr);
  if (s == nullptr) return;
  s->program_base = reinterpret_cast<uint8_t*>(program);
  const uint32_t at_goal[] = {head(18, 12, kImm), 4, kImm, static_cast<uint32_t>(-1), 0, 0x200, f32(9.0f), 0, 0, 0};
  const float firsts[] = {9.0f, 0.0f};
  for (const float first : firsts) {
    subs[0].states[0].position[0] = first;
    subs[1].states[0].position[0] = first == 9.0f ? 0.0f : 9.0f;
    for (Instance& sub : subs) sub.states[0].position[1] = sub.states[0].position[2] = 0.0f;
    result_put(run(s, at_goal));
    result_put(static_cast<uint32_t>(EftAnimCount(&s->animators)));
  }
  EftScriptReleaseModels(s);
  EftScriptFree(s);
  // Program faults: an axis of 3 (18/11), a row of 4 (18/23), a channel float of 10 (18/20),
  // a frame's axis order of 3 (17/5 and 12/10, which the frame maker would stop the game on).
  const uint32_t faults[][9] = {
      {head(18, 11, kImm), 2, kImm, 0, 1, 3, f32(90.0f), 0},
      {head(18, 23, kImm), 2, kImm, 0, kImmWord, 0, kImmWord, 0, 1},
      {head(18, 20, kImm), 2, kImm, 0, 0, 0, 10, f32(2.0f)},
      {head(17, 5, 3, 5), 1, 3},
      {head(12, 10, 3, 5), 3},
  };
  for (const auto& words : faults) {
    s = bound_instance();
    memcpy(program, words, sizeof words);
    program[9] = 4;
    result_put(EftRunOp(s, s->threads[0], program) == nullptr);
    result_put(static_cast<uint32_t>(EftAnimCount(&s->animators)));
    EftScriptFree(s);
  }
}

FIXED_ADDRESS alignas(16) float light_node[16];

// A row of opcode 18, the frames it runs and the words of its target.
struct AnimatorRow {
  uint32_t words[14];
  uint32_t count;
  int frames;
  const void* target;
  uint32_t target_words;
};

// Opcode 18's further forms, each from node 1's position (0, 0, 0), its scale (1, 1, 1) or
// channel 0 of part slot 0 (colour 0x80402000, further floats 0 and 1.0): goal vectors from
// an operand, the node from an operand, three float operands; a vector ramp from words; an
// element ramp and a given speed and acceleration; colour fades with the goal or the part
// and channel from operands; a colour byte ramped with the goal from an operand or a word; a
// curve on a further float; the two skipping rows. Each row's words taken, its target after
// the first frame and after the last, the animators left; then every animator freed at once.
void report_animator_forms() {
  EftBinding* t = slotted_template();
  EftScript* s = bound_instance();
  EftBindLike(s, t);
  int32_t* r = s->threads[0]->r;
  r[5] = static_cast<int32_t>(f32(4.0f)), r[6] = static_cast<int32_t>(f32(8.0f)), r[7] = static_cast<int32_t>(f32(12.0f));
  ModelNode& n1 = parent.states[1];
  EftBindChannel* ch = EftBindChannelOf(s->bindings[0], 0, 0);
  const uint32_t goal_colour = 0x00204080u, reg5 = 5u << 24;
  const AnimatorRow rows[] = {
      {{head(18, 4, kImm), 4, kImm, 0, reg5, 1, 0x200}, 7, 4, n1.position, 3},
      {{head(18, 5, kImm), 4, kImm, 0, kImmWord, 1, reg5, 0x200}, 8, 4, n1.position, 3},
      {{head(18, 39, kImm), 4, kImm, 0, kImmWord, f32(4.0f), kImmWord, f32(8.0f), kImmWord, f32(12.0f), 1, 0x200},
       12, 4, n1.position, 3},
      {{head(18, 7, kImm), 2, kImm, 0, 1, 0x200, f32(2.0f), f32(4.0f), f32(6.0f), 0}, 10, 2, n1.position, 3},
      {{head(18, 10, kImm), 4, kImm, 0, kImmWord, f32(8.0f), kImmWord, 0, 1, 0x400, 1}, 11, 4, n1.scale, 3},
      {{head(18, 27, kImm), 3, kImm, 0, 1, 0x400, 0, f32(1.0f), f32(0.5f)}, 9, 3, n1.scale, 3},
      {{head(18, 18, kImm), 4, kImm, 0, kImmWord, goal_colour, 0, 0}, 8, 4, &ch->colour, 1},
      {{head(18, 28, kImm), 4, kImm, 0, kImmWord, 0, kImmWord, 0, goal_colour}, 9, 4, &ch->colour, 1},
      {{head(18, 29, kImm), 4, kImm, 0, kImmWord, 0, kImmWord, 0, kImmWord, goal_colour}, 10, 4, &ch->colour, 1},
      {{head(18, 19, kImm), 4, kImm, 0, kImmWord, 0x60, 0, 0, 1}, 9, 4, &ch->colour, 1},
      {{head(18, 30, kImm), 4, kImm, 0, kImmWord, 0, kImmWord, 0, kImmWord, 1, 0x60}, 11, 4, &ch->colour, 1},
      {{head(18, 34, kImm), 4, kImm, 0, kImmWord, 0, kImmWord, 0, kImmWord, 1, kImmWord, f32(3.0f), kImmWord,
        f32(1.0f)}, 14, 4, ch->more, 2},
      {{head(18, 2, kImm), 4, kImm, 0, 1, 2, 3, 4, 5}, 9, 1, n1.position, 3},
      {{head(18, 26, kImm), 4, kImm, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 12, 1, n1.position, 3},
  };
  const auto put_target = [](const AnimatorRow& row) {
    const auto* w = static_cast<const uint32_t*>(row.target);
    for (uint32_t i = 0; i < row.target_words; ++i) result_put(w[i]);
  };
  for (const AnimatorRow& row : rows) {
    memset(n1.position, 0, 3 * sizeof(float));
    n1.scale[0] = n1.scale[1] = n1.scale[2] = 1.0f;
    ch->colour = 0x80402000u;
    ch->more[0] = 0.0f, ch->more[1] = 1.0f;
    result_put(run_words(s, row.words, row.count));
    advance_animators(s, 1);
    put_target(row);
    advance_animators(s, row.frames - 1);
    put_target(row);
    result_put(static_cast<uint32_t>(EftAnimCount(&s->animators)));
  }
  run_words(s, rows[0].words, rows[0].count);
  run_words(s, rows[1].words, rows[1].count);
  result_put(static_cast<uint32_t>(EftAnimCount(&s->animators)));
  result_put(run(s, {head(18, 80)}));
  result_put(static_cast<uint32_t>(EftAnimCount(&s->animators)));
  EftScriptFree(s);
  EftBindingFree(t);
}

void put_light(const FadingLight& light) {
  result_put(light.flags & 0xE50);
  put_vec3(light.position);
  result_put(light.follow == nullptr ? 0 : light.follow == reinterpret_cast<const SdkMat4*>(light_node) ? 1 : 2);
  put_vec3(light.offset);
  result_put(static_cast<uint32_t>(light.fade_in));
  result_put(static_cast<uint32_t>(light.hold));
  result_put(static_cast<uint32_t>(light.fade_out));
  result_put(f32(light.range[0]));
  result_put(f32(light.range[1]));
  for (const float v : light.attenuation) result_put(f32(v));
  result_put(light.colour);
  result_put(static_cast<uint32_t>(light.curve));
}

// The effect commands from an effect script (opcode 90): the result registers under both
// machines' numbers, a data offset against the program base, the random angles at their
// edges, the fading light at a node (fixed and following; a model without the node answers 0
// and takes the same words), at a position, on the camera and reset, then a command past the
// table, an empty slot and an unknown sub-code stopping the instance.
void report_commands() {
  EftScript* s = EftScriptStart(1, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  EftScriptThread* t = s->threads[0];
  int32_t* r = t->r;
  result_put(EftCmdResultReg(t, 21, 1) == reinterpret_cast<uint32_t*>(&r[27]));
  result_put(EftCmdResultReg(t, 19, 1) == reinterpret_cast<uint32_t*>(&r[28]));
  result_put(EftCmdResultReg(t, 20, 1) == reinterpret_cast<uint32_t*>(&r[20]));
  result_put(EftCmdResultReg(t, 21, 0) == reinterpret_cast<uint32_t*>(&r[21]));
  const uint32_t offset = 12;
  result_put(EftCmdDataPtr(s, &offset, 1) == &program[3]);
  const int32_t compass[] = {16, 7, 8, 15, 0};
  for (const int32_t v : compass) result_put(static_cast<uint32_t>(EftRandCompassAngle(v, v)));
  const int32_t fine[] = {3, 15, 16, -1};
  for (const int32_t v : fine) result_put(static_cast<uint32_t>(EftRandFineAngle(v, v)));
  const int32_t half[] = {1, 8, 9};
  for (const int32_t v : half) result_put(static_cast<uint32_t>(EftRandHalfTurnStep(v, v)));
  sdk_mat4_identity(reinterpret_cast<SdkMat4*>(light_node));
  light_node[12] = 1.0f, light_node[13] = 2.0f, light_node[14] = 3.0f;
  parent.states[1].world = light_node;
  const uint32_t model = address(&parent.model);
  const uint32_t tail[] = {100, static_cast<uint32_t>(-50), 25, 10, 20, 30, 150, 300, 100, 50, 1, 0x00306090u, 4};
  const auto light_words = [&](uint32_t head, uint32_t first, uint32_t node, int from) {
    memset(program, 0, sizeof program);
    program[0] = head, program[1] = first;
    uint32_t n = 2;
    if (node != 0xFFFFFFFFu) program[n++] = node;
    for (int i = from; i < 13; ++i) program[n++] = tail[i];
    r[27] = r[28] = 7;
    const uint32_t* next = EftRunOp(s, t, program);
    result_put(next == nullptr ? 0xFFFFFFFFu : static_cast<uint32_t>(next - program));
    result_put(static_cast<uint32_t>(r[27]) == address(&GameFadingLight) ? 1 : static_cast<uint32_t>(r[27]));
    result_put(static_cast<uint32_t>(r[28]) == address(&GameFadingLight) ? 1 : static_cast<uint32_t>(r[28]));
  };
  LightSlots[kLightPointSlot].flags = 0;
  light_words(cmd(32, 13, kImm), model, 1, 0);
  put_light(GameFadingLight);
  result_put(LightSlots[kLightPointSlot].flags);
  light_words(cmd(32, 14, kImm), model, 1, 0);
  put_light(GameFadingLight);
  light_words(cmd(32, 13, kImm), model, 0, 0);
  light_words(cmd(32, 12, kImm), address(&GameFadingLight), 0xFFFFFFFFu, 13);
  result_put(static_cast<uint32_t>(GameFadingLight.state));
  r[5] = static_cast<int32_t>(f32(4.0f)), r[6] = static_cast<int32_t>(f32(5.0f)), r[7] = static_cast<int32_t>(f32(6.0f));
  memset(program, 0, sizeof program);
  program[0] = cmd(32, 51, 5);
  for (int i = 3; i < 13; ++i) program[i - 2] = tail[i];
  result_put(static_cast<uint32_t>(EftRunOp(s, t, program) - program));
  put_light(GameFadingLight);
  put_vec3(LightSlots[kLightPointSlot].vector);
  ViewCamera* const current = GameView.current;
  GameView.current = &facing_view;
  light_words(cmd(32, 52, kImm), 0, 0xFFFFFFFFu, 0);
  result_put(GameFadingLight.follow == &facing_view.frame);
  GameView.current = current;
  result_put(run(s, {cmd(32, 50, 0)}));
  result_put(static_cast<uint32_t>(GameFadingLight.state));
  parent.states[1].world = nullptr;
  result_put(run(s, {cmd(34, 0, 0)}));
  EftScriptFree(s);
  const uint32_t stops[][1] = {{cmd(5, 0, 0)}, {cmd(32, 99, kImm)}};
  for (const auto& stop : stops) {
    s = EftScriptStart(1, 0, 0, kList);
    s->program_base = reinterpret_cast<uint8_t*>(program);
    result_put(run(s, stop));
    result_put((s->flags & kEftFaulted) != 0);
    EftScriptFree(s);
  }
}

FIXED_ADDRESS EftpsEmitter frame_owner, frame_borrower;

void put_frame(const EftpsFrame& f) {
  put_vec3(f.translation);
  put_vec3(f.rotation);
  put_vec3(f.scale);
}

// Command 27 on a frame taken from a hand-made emitter: taken (and the same one asked for),
// attached to a second emitter once, placed at values, a model's and a fighter's node (their
// matrix turned a quarter about Z), a matrix, a vector; turned and scaled by component (axes
// outside 0-2 aside), an emitter's placement moved into it, its matrix copied, laid on the
// ground and turned; a null frame, emitter or fighter taking the same words; sub-code 17
// stopping the instance.
void report_frames() {
  EftScript* s = EftScriptStart(1, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  int32_t* r = s->threads[0]->r;
  memset(&frame_owner, 0, sizeof frame_owner);
  memset(&frame_borrower, 0, sizeof frame_borrower);
  frame_owner.id = 5;
  const uint32_t owner = address(&frame_owner), borrower = address(&frame_borrower);
  const auto results = [r](const void* p) {
    const auto put = [p](int32_t v) { result_put(static_cast<uint32_t>(v) == address(p) ? 1 : static_cast<uint32_t>(v)); };
    put(r[27]);
    put(r[28]);
  };
  constexpr uint32_t imm = kImm << 24;
  result_put(run(s, {cmd(27, 0, kImm), owner, imm, 2}));
  EftpsFrame* f = frame_owner.frame;
  results(f);
  result_put(f->mode);
  result_put(f->id);
  result_put(run(s, {cmd(27, 12, kImm), owner}));
  results(f);
  result_put(run(s, {cmd(27, 0, kImm), 0, imm, 2}));
  results(nullptr);
  result_put(run(s, {cmd(27, 1, kImm), borrower, imm, address(f)}));
  results(nullptr);
  result_put(run(s, {cmd(27, 1, kImm), borrower, imm, address(f)}));
  results(nullptr);
  const uint32_t frame = address(f);
  r[5] = static_cast<int32_t>(f32(4.0f)), r[6] = static_cast<int32_t>(f32(5.0f)), r[7] = static_cast<int32_t>(f32(6.0f));
  result_put(run(s, {cmd(27, 2, kImm), frame, 7u << 24, 6u << 24, 5u << 24}));
  put_vec3(f->translation);
  float* m = MdlNodeMatrix(&parent.model, 1);
  const float quarter[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  memcpy(m, quarter, sizeof quarter);
  model_owner.model = address(&parent.model);
  const uint32_t offset[] = {100, static_cast<uint32_t>(-50), 25};
  result_put(run(s, {cmd(27, 3, kImm), frame, imm, address(&parent.model), 1, offset[0], offset[1], offset[2]}));
  put_vec3(f->translation);
  f->translation = {};
  result_put(run(s, {cmd(27, 4, kImm), frame, imm, address(&model_owner), 1, offset[0], offset[1], offset[2]}));
  put_vec3(f->translation);
  f->translation = {};
  // A null fighter and a node without a matrix: nothing.
  result_put(run(s, {cmd(27, 4, kImm), frame, imm, 0, 1, offset[0], offset[1], offset[2]}));
  result_put(run(s, {cmd(27, 3, kImm), frame, imm, address(&parent.model), 7, offset[0], offset[1], offset[2]}));
  put_vec3(f->translation);
  result_put(run(s, {cmd(27, 5, kImm), frame, imm, address(m)}));
  put_vec3(f->translation);
  result_put(run(s, {cmd(27, 6, kImm), frame, 5u << 24}));
  result_put(run(s, {cmd(27, 7, kImm), frame, 5u << 24}));
  put_frame(*f);
  // Rotation y = 90 degrees, axis 3 nothing; scale all 2, then x 3, axis 5 nothing; the
  // owner's own frame's z 4.
  result_put(run(s, {cmd(27, 8, kImm), frame, imm, 1, imm, f32(90.0f)}));
  result_put(run(s, {cmd(27, 8, kImm), frame, imm, 3, imm, f32(45.0f)}));
  result_put(run(s, {cmd(27, 9, kImm), frame, imm, static_cast<uint32_t>(-1), imm, f32(2.0f)}));
  result_put(run(s, {cmd(27, 9, kImm), frame, imm, 0, imm, f32(3.0f)}));
  result_put(run(s, {cmd(27, 9, kImm), frame, imm, 5, imm, f32(9.0f)}));
  result_put(run(s, {cmd(27, 13, kImm), owner, imm, 2, imm, f32(4.0f)}));
  result_put(run(s, {cmd(27, 13, kImm), borrower, imm, static_cast<uint32_t>(-2), imm, f32(7.0f)}));
  put_frame(*f);
  // The borrower's position (form 0), then its local translation (form 1) into frame B; the
  // owner's own (form 1) with form 2 first doing nothing.
  frame_borrower.position = {7.0f, 8.0f, 9.0f};
  frame_borrower.local.rows[3] = {10.0f, 11.0f, 12.0f, 1.0f};
  result_put(run(s, {cmd(27, 10, kImm), borrower, imm, frame, 0}));
  put_vec3(f->translation);
  put_vec3(frame_borrower.position);
  result_put(run(s, {cmd(27, 10, kImm), borrower, imm, frame, 1}));
  put_vec3(f->translation);
  const SdkVec4& local = frame_borrower.local.rows[3];
  put_vec3({local.x, local.y, local.z});
  frame_owner.local.rows[3] = {13.0f, 14.0f, 15.0f, 1.0f};
  result_put(run(s, {cmd(27, 11, kImm), owner, 2}));
  put_vec3(f->translation);
  result_put(run(s, {cmd(27, 11, kImm), owner, 1}));
  put_vec3(f->translation);
  result_put(run(s, {cmd(27, 11, kImm), 0, 1}));
  // The matrix copied, laid on the ground, set to a quarter turn about Z, turned once more.
  result_put(run(s, {cmd(27, 14, kImm), frame, imm, address(m)}));
  result_put(f32(f->matrix.rows[0].y));
  f->translation = {1.0f, 50.0f, 2.0f};
  const float ground = StgColGroundHeight(&f->translation);
  result_put(run(s, {cmd(27, 15, kImm), frame}));
  result_put(f->translation.y == ground && f->translation.x == 1.0f && f->translation.z == 2.0f);
  result_put(run(s, {cmd(27, 16, kImm), frame, imm, 2, imm, f32(90.0f), 0}));
  put_rows(reinterpret_cast<const float*>(&f->matrix));
  result_put(run(s, {cmd(27, 16, kImm), frame, imm, 2, imm, f32(90.0f), 1}));
  put_row(reinterpret_cast<const float*>(&f->matrix), 0);
  result_put(run(s, {cmd(27, 16, kImm), frame, imm, 2, imm, f32(90.0f), 2}));
  put_row(reinterpret_cast<const float*>(&f->matrix), 0);
  // A null frame takes the same words.
  result_put(run(s, {cmd(27, 2, kImm), 0, 7u << 24, 6u << 24, 5u << 24}));
  result_put(run(s, {cmd(27, 16, kImm), 0, imm, 2, imm, f32(90.0f), 0}));
  result_put(run(s, {cmd(27, 17, kImm), frame}));
  result_put((s->flags & kEftFaulted) != 0);
  EftScriptFree(s);
  EftpsEmitterDetachFrame(&frame_borrower);
  EftpsEmitterDetachFrame(&frame_owner);
  result_put(static_cast<uint32_t>(GameEftCounts.frames));
  memset(m, 0, 16 * sizeof(float));
}

}  // namespace

void report_bindings() {
  const uint32_t bindings = free_items(GameEffects.pools[kEftPoolScriptBindings]);
  const uint32_t parts = free_items(GameEffects.pools[kEftPoolScriptParts]);
  const uint32_t channels = free_items(GameEffects.pools[kEftPoolScriptChannels]);
  make_models();
  report_templates();
  report_bound_starts();
  report_clock();
  report_rows();
  report_materials();
  report_nodes();
  report_node_matrices();
  result_put(kMark);
  report_models();
  result_put(kMark);
  report_animator_rows();
  result_put(kMark);
  report_animator_goals();
  result_put(kMark);
  report_commands();
  result_put(kMark);
  report_material_rows();
  result_put(kMark);
  report_child_rows();
  result_put(kMark);
  report_animator_forms();
  result_put(kMark);
  report_node_rows();
  result_put(kMark);
  report_skipped_and_matrix_rows();
  result_put(kMark);
  report_frames();
  result_put(free_items(GameEffects.pools[kEftPoolScriptBindings]) == bindings);
  result_put(free_items(GameEffects.pools[kEftPoolScriptParts]) == parts);
  result_put(free_items(GameEffects.pools[kEftPoolScriptChannels]) == channels);
  result_put(kMark);
}

}  // namespace script_test
