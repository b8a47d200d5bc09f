#include "talvok/gpu/ge_draw.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "draw/contact_shadow_draw.h"
#include "draw/draw_state.h"
#include "draw/mesh_step.h"
#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "talvok/game_state/game_state.h"
#include "talvok/game_state/title_popup.h"
#include "talvok/gpu/cutscene_audit_feed.h"
#include "talvok/gpu/draw_assembly.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/gpu_state.h"

namespace talvok {

using kelprun::Runtime;

namespace {

constexpr u32 kRenderTargetRangesLimit = 64;

bool count_not_drawn(GpuState& g, const char* reason) {
  g.statistics.not_drawn[reason] += 1;
  return false;
}

// The Replays card's pictures belong to the game's main menu: the title menu keeps its card
// pictures loaded behind its other screens, where the added card is not drawn. Whether a
// texture is one of them is decided once per decoded texture.
bool replay_card_off_the_main_menu(kelprun::Runtime& runtime, GpuState& g, const DrawHooks& hooks) {
  if ((g.registers.ge_registers[GE_CMD_TEXTURING_ON] & 1) == 0 || g.texture.bound_texture == nullptr) return false;
  // The entry belongs to the GPU record's texture cache, which this thread owns.
  auto& entry = const_cast<TextureCacheEntry&>(*g.texture.bound_texture);
  if (!entry.valid) return false;
  if (entry.replay_card < 0) {
    entry.replay_card = hooks.replay_card_picture && entry.scale == 1 &&
                        hooks.replay_card_picture(entry.texels, entry.width, entry.height);
  }
  return entry.replay_card == 1 && !main_menu_showing(runtime.memory);
}

// The viewer's clean view leaves the game's HUD out: every 2D draw but a clear, while a
// training battle or the viewer's battle runs.
bool game_hud_hidden(kelprun::Runtime& runtime, const GpuState& g, const VertexFormat& f, const DrawHooks& hooks) {
  if (!g.camera.hide_game_hud || !f.through || (g.registers.ge_registers[GE_CMD_CLEAR_MODE] & 1) != 0) return false;
  return training_battle_active(runtime.memory) || (hooks.viewer_battle_active && hooks.viewer_battle_active());
}

void note_render_target(GpuState& g, u32 address, u32 length) {
  auto& ranges = g.draw.render_target_ranges;
  const auto it = ranges.find(address);
  if (it != ranges.end() && it->second >= length) return;
  if (ranges.size() >= kRenderTargetRangesLimit) ranges.clear();
  u32& held = ranges[address];
  held = std::max(held, length);
}

void add_pending_range(GpuState& g, u32 address, u32 length) {
  if (length == 0) return;
  auto& pending = g.draw.lists.pending_ranges;
  const TargetRange range{address, length};
  if (std::find(pending.begin(), pending.end(), range) == pending.end()) pending.push_back(range);
}

// The guest address of element `i` of `size` bytes from `base`, when all of it is in guest
// memory; the sum is taken in 64 bits so that it cannot wrap back into memory.
const u8* element(Runtime& runtime, u32 base, u64 i, u32 size) {
  const u64 address = base + i * size;
  if (address > 0xFFFFFFFFu) return nullptr;
  return guest_range_view(runtime, static_cast<u32>(address), size);
}

u32 read_index(const u8* p, u32 size) {
  if (size == 1) return p[0];
  if (size == 2) return static_cast<u32>(p[0] | p[1] << 8);
  return static_cast<u32>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<u32>(p[3]) << 24;
}

// Decodes and transforms the draw's vertices; false (counted) when one lies outside memory.
// While the in-between pictures are made, a 3D draw notes each vertex's guest address too.
bool transform_vertices(Runtime& runtime, GpuState& g, const VertexFormat& f, const VertexPipeline& pipeline,
                        u32 count, u32 vertices, u32 indices, std::vector<ClipVertex>& out) {
  VertexAccumulators acc;
  out.clear();
  out.reserve(count);
  std::vector<u32>& addresses = g.in_between.vertex_addresses;
  addresses.clear();
  const bool note_addresses = g.in_between.in_between_active && !f.through;
  for (u32 i = 0; i < count; ++i) {
    u32 index = i;
    if (f.index != 0) {
      const u8* p = element(runtime, indices, i, f.index_size());
      if (p == nullptr) return count_not_drawn(g, "indices outside guest memory");
      index = read_index(p, f.index_size());
    }
    const u8* vertex = element(runtime, vertices, index, f.size);
    if (vertex == nullptr) return count_not_drawn(g, "vertices outside guest memory");
    if (note_addresses) addresses.push_back(vertices + index * f.size);
    out.push_back(transform_and_light(decode_vertex(vertex, f), f, pipeline, acc));
  }
  merge_vertex_accumulators(acc);
  return true;
}

// The view of a fighter draw (3D, skinned, writing depth to a depth buffer) for the pass shots.
// The depth buffer's width is the game's: above render scale 1 the target's is multiplied.
void note_shot_view(GpuState& g, const DrawConstants& constants, const DrawState& state, u32 scale) {
  PassShotView& shot = g.pass_shot;
  shot.shot_view_seen = true;
  shot.shot_constants = constants;
  shot.shot_mapping = screen_mapping(1);
  shot.depth_address = static_cast<u32>(state.target.depth_address);
  shot.depth_width = state.target.depth_stride / scale;
  shot.shot_view_frame = g.frame_number;
}

// The draw handler's own time on a rendered frame: the rasterizing and surface work done
// inside it (a flush of a full list, a texture read from a framebuffer) is not its own.
class PreparationTime {
 public:
  explicit PreparationTime(GpuState& g) : g_(g), start_(std::chrono::steady_clock::now()), inner_(inner_time(g)) {}
  ~PreparationTime() {
    const u64 inner = inner_time(g_) - inner_;
    const u64 spent = nanoseconds_since(start_);
    g_.times.preparation += spent > inner ? spent - inner : 0;
  }
  PreparationTime(const PreparationTime&) = delete;
  PreparationTime& operator=(const PreparationTime&) = delete;

 private:
  static u64 inner_time(const GpuState& g) {
    return g.raster.statistics.raster_nanoseconds + surface_nanoseconds(g.surfaces.counters);
  }
  GpuState& g_;
  std::chrono::steady_clock::time_point start_;
  u64 inner_;
};

// The blend mode of a blended draw, for the frame log.
void note_blend_mode(GpuState& g, const DrawState& state) {
  FrameLog& log = g.captures.frame_log;
  if (!log.file) return;
  const DrawTestsAndBlend& t = state.tests;
  ++log.blend_modes[static_cast<u32>(t.blend_equation << 8 | t.blend_destination << 4 | t.blend_source)];
}

// The draw's identity for the in-between records, from the registers and the addresses the
// draw started from.
InBetweenKey in_between_key(const GpuState& g, u32 primitive, u32 count, u32 vertices, u32 indices, bool indexed) {
  const auto& r = g.registers.ge_registers;
  return InBetweenKey{primitive,
                      count,
                      r[GE_CMD_VERTEX_TYPE] & 0xFFFFFF,
                      (r[GE_CMD_TEXTURE_WIDTH0] & 0x0F0000) << 8 | (r[GE_CMD_TEXTURE_ADDRESS0] & 0xFFFFF0),
                      vertices,
                      indexed ? indices : 0};
}

// Records the draw for the in-between picture and assembles it a second time, into the
// in-between list, from half-way vertices or its own.
void assemble_in_between(Runtime& runtime, GpuState& g, RecordSink sink, u32 primitive, const InBetweenKey& key,
                         const VertexFormat& f, const DrawConstants& constants,
                         const std::vector<ClipVertex>& transformed) {
  const InBetweenDraw draw{key, f.through, transformed, g.in_between.vertex_addresses, &f, &constants};
  const GuestBytesReader read = [&runtime](u32 address, u32 length) { return guest_range_view(runtime, address, length); };
  const DrawHooks& hooks = draw_hooks();
  const bool cinematic = hooks.in_cinematic && hooks.in_cinematic();
  std::vector<ClipVertex> copy;
  const std::vector<ClipVertex>* half_way = in_between_vertices(g.in_between, draw, read, cinematic, copy);
  assemble_strip_triangles(sink, primitive, half_way != nullptr ? *half_way : transformed);
}

// The stage look's sky test on the draw's transformed vertices: the game's own, or a
// replacement mesh's with its triangles.
bool stage_is_sky(const GpuState& g, const DrawHooks& hooks, MeshAnswer mesh, u32 primitive,
                  const std::vector<ClipVertex>& transformed) {
  if (mesh == MeshAnswer::mesh) {
    const MeshReplacement& replacement = g.draw.mesh.replacement;
    return hooks.stage_sky(replacement.vertices, GE_PRIM_TRIANGLES, replacement.triangles);
  }
  return hooks.stage_sky(transformed, primitive, std::nullopt);
}

}  // namespace

const u8* guest_range_view(Runtime& runtime, u32 address, u64 length) {
  return runtime.memory.host_pointer(address, length);
}

void ge_draw(Runtime& runtime, u32 word) {
  GpuState& g = gpu_state();
  const auto& r = g.registers.ge_registers;
  const u32 primitive = (word >> 16) & 7;
  const u32 count = word & 0xFFFF;
  const VertexFormat f = vertex_format(r[GE_CMD_VERTEX_TYPE]);
  const u32 vertices = g.addresses.vertex_address, indices = g.addresses.index_address;
  if (f.index != 0) {
    g.addresses.index_address += count * f.index_size();
  } else {
    g.addresses.vertex_address += count * f.size;
  }
  if (!g.frame.render_this_frame || count == 0) return;
  const PreparationTime preparation(g);
  if (primitive <= GE_PRIM_LINE_STRIP) {
    count_not_drawn(g, "points and lines");
    return;
  }
  if (primitive == 7) {
    count_not_drawn(g, "primitive type 7");
    return;
  }
  if (f.morph_count > 1) {
    count_not_drawn(g, "morphing");
    return;
  }
  if (f.position == 0) {
    count_not_drawn(g, "vertices with no position");
    return;
  }
  const DrawHooks& hooks = draw_hooks();
  if (game_hud_hidden(runtime, g, f, hooks)) {
    count_not_drawn(g, "2D hidden (viewer)");
    return;
  }

  DrawState state = build_draw_state(runtime, f);
  if (state.target.colour_stride == 0) {
    count_not_drawn(g, "no framebuffer");
    return;
  }
  if (state.target.colour == nullptr) {
    count_not_drawn(g, "framebuffer outside VRAM");
    return;
  }
  const u32 scale = static_cast<u32>(render_scale());
  const u32 colour_bytes = state.target.colour_stride / scale * (state.target.format == 3 ? 4 : 2) * 272;
  note_render_target(g, static_cast<u32>(state.target.colour_address), colour_bytes);
  if ((r[GE_CMD_TEXTURING_ON] & 1) != 0 && (r[GE_CMD_TEXGEN_MODE] & 3) != 0 && state.flags.clear == 0) {
    count_not_drawn(g, "texture coordinate generation (drawn with plain UVs)");
  }

  if (replay_card_off_the_main_menu(runtime, g, hooks)) {
    count_not_drawn(g, "Replays card off the main menu");
    return;
  }

  // The stage look's key light sees the draw first; its plan lasts for this draw only.
  VertexPipeline pipeline = vertex_pipeline(nullptr);
  const StageLookPlan stage_look =
      hooks.stage_key_light ? hooks.stage_key_light(f, pipeline.constants, state) : StageLookPlan{};
  set_stage_look(pipeline, stage_look);
  if (!f.through && state.flags.clear == 0 && f.weight_count > 0 && state.flags.depth_write != 0 &&
      state.target.depth != nullptr) {
    note_shot_view(g, pipeline.constants, state, scale);
    if (g.cutscene_audit.on) feed_cutscene_camera(g.cutscene_audit, g.frame_number, pipeline.constants);
  }
  if (state.flags.blend != 0) {
    g.statistics.blended_draws += 1;
    note_blend_mode(g, state);
  }

  const ScreenMapping mapping = screen_mapping(static_cast<float>(scale));
  const MeshAnswer mesh = mesh_step(runtime, g, f, primitive, count, vertices, indices, pipeline, mapping);
  if (mesh == MeshAnswer::suppressed) g.statistics.strips_suppressed += 1;
  if (mesh == MeshAnswer::empty_mesh || mesh == MeshAnswer::mesh) g.statistics.mesh_draws += 1;
  if (mesh != MeshAnswer::game_strip && mesh != MeshAnswer::mesh) return;

  std::vector<ClipVertex> transformed;
  if (mesh == MeshAnswer::game_strip) {
    bool transformed_all;
    {
      const ScopedTime time(g.times.vertex);
      transformed_all = transform_vertices(runtime, g, f, pipeline, count, vertices, indices, transformed);
    }
    if (!transformed_all) return;
    g.statistics.primitives += 1;
    g.statistics.vertices += count;
    if (g.cutscene_audit.on && !f.through && state.flags.clear == 0 && f.weight_count > 0) {
      feed_cutscene_vertices(g.cutscene_audit, g.frame_number, transformed);
    }
  }

  if (state.look.stage_look != 0 && hooks.stage_sky && stage_is_sky(g, hooks, mesh, primitive, transformed)) {
    state.look.stage_look = 0;
  }
  // The fighters' contact shadows go before the first fighter-lit draw over the whole screen.
  if (stage_look.fighter_light && hooks.contact_shadows && scissor_covers_screen(state.scissor, scale)) {
    if (const auto discs = hooks.contact_shadows()) draw_contact_shadows(g, state, pipeline, mapping, *discs);
  }

  FrameDrawLists& lists = g.draw.lists;
  const u32 state_index = static_cast<u32>(lists.states.size());
  lists.states.push_back(state);
  if (state.texture.bilinear != 0) g.statistics.bilinear_draws += 1;
  add_pending_range(g, static_cast<u32>(state.target.colour_address), colour_bytes);
  if (state.target.depth != nullptr) {
    add_pending_range(g, static_cast<u32>(state.target.depth_address), state.target.depth_stride / scale * 544);
  }
  RecordSink sink{lists.draws, state_index, mapping, draw_culling(state.flags.clear != 0), f.through};
  const std::size_t first_record = lists.draws.size();
  const bool in_between = g.in_between.in_between_active;
  if (mesh == MeshAnswer::mesh) {
    assemble_mesh_triangles(sink, g.draw.mesh.replacement, g.draw.mesh.triangle_chunks);
    // A replacement mesh goes into the in-between picture as drawn.
    for (std::size_t i = first_record; in_between && i < lists.draws.size(); ++i) {
      lists.in_between_draws.append(lists.draws[i]);
    }
  } else {
    assemble_strip_triangles(sink, primitive, transformed);
    if (in_between) {
      RecordSink in_between_sink{lists.in_between_draws, state_index, mapping, sink.culling, f.through};
      assemble_in_between(runtime, g, in_between_sink, primitive,
                          in_between_key(g, primitive, count, vertices, indices, f.index != 0), f, pipeline.constants,
                          transformed);
    }
  }
  if (g.census.dump_frame != 0 && g.census.dump_frame == g.frame_number + 1) {
    note_draws_by_state(g.census.draws_by_state, state, r, lists.draws, first_record);
  }
  if (sink.not_finite != 0) g.statistics.not_drawn["vertices that are not finite"] += sink.not_finite;

  if (lists.draws.size() >= kDrawListLimit || lists.states.size() >= kDrawListLimit) flush_draws(runtime);
}

}  // namespace talvok
