#pragma once
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "kelprun/hook_registry.h"
#include "talvok/gpu/camera_views.h"
#include "talvok/gpu/draw_list.h"
#include "talvok/gpu/mesh_draw.h"
#include "talvok/gpu/stage_look.h"
#include "talvok/gpu/vertex_transform.h"

namespace talvok {

struct ViewLean;

// The points where the camera features, the stage look and the display settings meet the draws.
// Each is filled in by its feature at start-up; an empty one is skipped (or gives the default
// named beside it). All run on the emulation thread except the fighter light, which the mesh
// threads may call at once and which must therefore only read shared state.
struct DrawHooks {
  // The follow view's per-frame step: whether it has a pose, its matrix and near distance.
  std::function<void(FollowView&)> follow_view_step;
  // The view lean's per-frame step: its offsets.
  std::function<void(ViewLean&)> view_lean_step;
  // Builds the camera override's matrix once it has been seeded; empty: the seed itself.
  std::function<void(CameraOverride&)> build_camera_override;
  // The stage look's key light for one draw, from its vertex format and matrices: may fill the
  // state's stage-look fields and decides what its vertices get; empty: nothing.
  std::function<StageLookPlan(const VertexFormat&, const DrawConstants&, DrawState&)> stage_key_light;
  // The per-vertex fighter light, for the draws whose plan turns it on.
  FighterLight fighter_light;
  // For a draw given the stage look, once its vertices are transformed (by the primitive type,
  // or the triangle list when given): whether it is the sky, which then keeps its own colours.
  std::function<bool(std::span<const ClipVertex>, kelprun::u32 primitive, std::optional<std::span<const kelprun::u32>>)>
      stage_sky;
  // The fighters' contact shadows when they are due, asked before a fighter-lit draw that covers
  // the screen; nothing when they are not (they are drawn once a frame).
  std::function<std::optional<std::vector<ShadowDisc>>()> contact_shadows;
  // The texture filter setting: 0 nearest, 1 bilinear, 2 the game's choice; empty: nearest.
  std::function<int()> texture_filter;
  // Whether enlarged replacement textures are sampled bilinear; empty: they are.
  std::function<bool()> texture_linear;
  // Whether a cinematic shows, so that the in-between pictures draw everything as it is;
  // empty: none does.
  std::function<bool()> in_cinematic;
  // Whether the 60 Hz mode is on, and whether the next frame is a re-simulated rollback
  // frame: either holds the in-between pictures back. Empty: no.
  std::function<bool()> sixty_hz_mode;
  std::function<bool()> next_frame_resimulated;
  // Whether rollback play runs the frame of this number again: it is neither drawn nor
  // presented. Empty: no frame is.
  std::function<bool(kelprun::u64 frame)> frame_run_again_hidden;
  // Whether the model viewer's battle runs, in which the game's HUD draws may be hidden;
  // empty: it does not.
  std::function<bool()> viewer_battle_active;
  // The mesh pack. Its reload request taken, for every 3D draw; empty: no mesh step at all.
  std::function<void()> mesh_reload;
  // Whether the pack replaces or dumps anything now.
  std::function<bool()> mesh_active;
  // The pack's answer for a strip, the replacement's vertices and triangles filled in.
  std::function<MeshAnswer(const MeshStrip&, MeshReplacement&)> mesh_replacement;
  // For the statistics at exit: the meshes dumped, after the last frame's groups are written.
  std::function<kelprun::u64()> meshes_dumped;
  // Whether decoded texels (red in the low byte, rows `width` apart) are one of the Replays
  // card's pictures, asked once per decoded texture; empty: none is.
  std::function<bool(std::span<const kelprun::u32>, kelprun::i32 width, kelprun::i32 height)> replay_card_picture;
};

inline DrawHooks& draw_hooks() { return kelprun::HookRegistry<DrawHooks>::calls(); }
inline void reset_draw_hooks() { kelprun::HookRegistry<DrawHooks>::reset(); }

}  // namespace talvok
