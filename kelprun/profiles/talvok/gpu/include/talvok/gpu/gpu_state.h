#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "talvok/gpu/camera_views.h"
#include "talvok/gpu/cutscene_audit_feed.h"
#include "talvok/gpu/draw_assembly.h"
#include "talvok/gpu/draw_list.h"
#include "talvok/gpu/mesh_draw.h"
#include "talvok/gpu/stage_look.h"
#include "talvok/gpu/vertex_transform.h"

#include "kelprun/types.h"
#include "talvok/gpu/soft_raster_state.h"
#include "talvok/gpu/frame_capture_state.h"
#include "talvok/gpu/ge_census.h"
#include "talvok/gpu/gpu_times.h"
#include "talvok/gpu/in_between.h"
#include "talvok/gpu/native_surfaces.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/texture_cache.h"
#include "talvok/gpu/vulkan_path_state.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// The GPU layer's one record, in groups; each group is the state of the GPU feature named
// beside it and is reset with the whole record.

// The last whole command word executed for each GE command number.
struct GeRegisterFile {
  std::array<u32, 256> ge_registers{};
};

// The matrices the GE loads, rows of floats in upload order: 12-float matrices are the
// images of the x, y and z axes, then the translation; the projection is four rows of four.
struct GeMatrices {
  std::array<float, 12> world_matrix{};
  std::array<float, 12> view_matrix{};
  std::array<float, 16> projection_matrix{};
  std::array<float, 12> texgen_matrix{};
  std::array<float, 96> bone_matrices{};  // 8 bones of 12
  std::array<float, 12> uploaded_view{};  // the view as uploaded, before the lean
  bool operator==(const GeMatrices&) const = default;
};

// The pass shots' record: the view of the last 3D draw of the fighters (skinned, depth
// written to a depth buffer, not a clear) and the fighters' depth range (view-space distances).
struct PassShotView {
  bool shot_view_seen = false;
  DrawConstants shot_constants;
  ScreenMapping shot_mapping;  // the viewport and the screen offset
  u32 depth_address = 0;
  u32 depth_width = 0;
  u64 shot_view_frame = 0;
  float fighter_depth_min = 1.0e30f;
  float fighter_depth_max = 0;
};

// Video-memory addresses whose contents live elsewhere (framebuffers read as textures).
struct TextureAliases {
  std::map<u32, u32> vram_aliases;
};

// GE addresses and the colour look-up table as last loaded.
// Camera and viewer switches.
struct CameraSwitches {
  bool free_camera = false;
  bool hide_game_hud = false;
  float focal_factor = 0;  // 1 / tan(fov / 2) of the field-of-view override, 0 off
};

struct GeAddresses {
  u32 vertex_address = 0;
  u32 index_address = 0;
  std::array<u8, 1024> clut{};
};

struct FramePictures {
  bool render_this_frame = false;
  bool renderer_initialised = false;  // set by gpu_init
};

// The lists the mesh step keeps between draws, so that a steady frame allocates nothing.
struct MeshStepLists {
  std::vector<u32> indices;
  MeshReplacement replacement;
  std::vector<DrawList> triangle_chunks;  // one per 1024 triangles of a replacement
};

// The frame's pending draws and the tables the draws keep beside them.
struct DrawTables {
  FrameDrawLists lists;
  std::map<u32, u32> render_target_ranges;  // colour address -> largest byte length drawn
  MeshStepLists mesh;
};

struct GeStatistics {
  u32 clut_address = 0;
  u32 clut_bytes = 0;
  u32 largest_clut_load = 0;
  std::map<std::string, u64> not_drawn;  // reason -> draws (or primitives) left out
  u64 blended_draws = 0;
  u64 bilinear_draws = 0;
  u64 primitives = 0;
  u64 vertices = 0;
  u64 mesh_draws = 0;        // draws given a mesh of the pack's
  u64 strips_suppressed = 0;  // group strips a group's mesh stood for
};

struct GpuState {
  GeRegisterFile registers;
  GeMatrices matrices;
  CameraSwitches camera;
  CameraViews views;
  PassShotView pass_shot;
  CutsceneAuditFeed cutscene_audit;
  StageDistances stage_distances;
  TextureAliases aliases;
  GeAddresses addresses;
  TextureBinding texture;
  TextureCache textures;
  SurfaceState surfaces;
  FramePictures frame;
  DrawTables draw;
  u64 frame_number = 0;
  GeStatistics statistics;
  SoftRasterState raster;
  FrameCaptureState captures;
  GeCensus census;
  GpuTimes times;
  VulkanPathState vulkan;
  NativeSurfaces native_surfaces;
  InBetweenState in_between;
};

// The process-wide record (emulation thread only) and its reset to a fresh default record.
GpuState& gpu_state();
void reset_gpu_state();

u64 gpu_frame_number();

// This service's member of the 12 machine-snapshot slots. save: the slot takes the live
// record's drawing state; else it is copied back and what was derived from it is dropped (the
// bound texture; the next textured draw decodes again).
void gpu_snapshot(u32 slot, bool save);

}  // namespace talvok
