#pragma once
#include <array>
#include <compare>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "kelprun/types.h"
#include "talvok/gpu/vertex_decode.h"
#include "talvok/gpu/vertex_transform.h"

// The 60 fps mode's in-between pictures: every draw of a frame is recorded under its identity
// and matched with the same draw of the previous frame; a draw that moved a little is drawn a
// second time, into the in-between draw list, half way between where it was and where it is.
namespace talvok {

using kelprun::u32;
using kelprun::u64;

// A draw's identity: the same draw in the next frame has the same key.
struct InBetweenKey {
  u32 primitive = 0;
  u32 count = 0;
  u32 vertex_type = 0;  // register 18, low 24 bits
  u32 texture = 0;      // texture address with its high bits
  u32 vertices = 0;     // the vertex and index addresses before the draw advanced them
  u32 indices = 0;      // 0 for a draw without indices
  auto operator<=>(const InBetweenKey&) const = default;
};

// One 2D vertex as the comparison sees it: through-mode x and y before render scaling, u, v.
using InBetweenPoint = std::array<float, 4>;

// One frame's records: under each key, that key's draws in draw order.
struct InBetweenTables {
  std::map<InBetweenKey, std::vector<std::vector<InBetweenPoint>>> table_2d;
  std::map<InBetweenKey, std::vector<DrawConstants>> table_3d;
  u64 recorded = 0;  // draws recorded in both tables
};

struct InBetweenStatistics {
  u64 draws = 0;
  u64 half_way = 0;
  u64 no_partner = 0;
  u64 jumps = 0;
  u64 camera_cuts = 0;  // jumps that were camera cuts
  u64 in_cinematics = 0;
  bool operator==(const InBetweenStatistics&) const = default;
};

// The GPU layer's in-between picture state.
struct InBetweenState {
  bool in_between_active = false;  // the 60 fps mode for this frame, decided at the last frame end
  bool in_between_drawn = false;   // the native path drew the in-between draws
  bool in_between_failed = false;  // a batch was drawn without the in-between picture
  std::set<u32> in_between_set;    // surface ids of the displayed framebuffers given an in-between picture
  u32 in_between_surface = 0;      // the picture to show: surface_id(address, true), 0 none
  u64 in_between_shown = 0;
  u32 shown_surface = 0;     // the surface present_frame showed this frame, 0 none
  bool next_active = false;  // the frame end's decision, taken over when the tables rotate
  InBetweenTables previous;
  InBetweenTables current;
  InBetweenStatistics statistics;
  std::vector<u32> vertex_addresses;  // the draw in hand's vertices, noted while active
};

// Past this many recorded draws in one frame (a guest drawing without ending frames), draws
// are no longer recorded and count as draws with no partner.
inline constexpr u64 kInBetweenRecordLimit = 100000;

// Reads `length` bytes of guest memory at an address; null when they are not all there.
using GuestBytesReader = std::function<const kelprun::u8*(u32 address, u32 length)>;

struct InBetweenDraw {
  InBetweenKey key;
  bool through = false;
  std::span<const ClipVertex> vertices;
  // 3D draws: each vertex's guest address, its format and the draw's matrices.
  std::span<const u32> vertex_addresses;
  const VertexFormat* format = nullptr;
  const DrawConstants* constants = nullptr;
};

// Records the draw and answers what the in-between list draws it from: null for the draw's
// own vertices, otherwise `copy`, filled with half-way positions.
const std::vector<ClipVertex>* in_between_vertices(InBetweenState& state, const InBetweenDraw& draw,
                                                   const GuestBytesReader& read, bool in_cinematic,
                                                   std::vector<ClipVertex>& copy);

// What the frame end weighs to turn the 60 fps mode on for the next frame.
struct SixtyFpsConditions {
  int frame_rate = 30;
  bool vulkan_running = false;
  bool draw_2d = false;
  bool native_on = false;
  bool keep_on_gpu = false;
  bool verify = false;
  bool window_open = false;
  bool vulkan_presents = false;
  bool fallback_over = false;    // the 30 fps fall-back window is over
  bool next_resimulated = false;  // the next frame is a re-simulated rollback frame
  bool sixty_hz_mode = false;
};
// On only when every path the in-between pictures need is on and nothing holds them back.
bool sixty_fps_mode(const SixtyFpsConditions& c);

// The frame end's rotation: with the mode on for the frame that ends, its records become the
// previous frame's; otherwise the previous records are dropped. The frame's own start empty.
void rotate_in_between_tables(InBetweenState& state, bool mode_was_on);

}  // namespace talvok
