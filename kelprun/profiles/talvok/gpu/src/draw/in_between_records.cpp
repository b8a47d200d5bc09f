#include <algorithm>
#include <cmath>
#include <optional>

#include "talvok/game_state/camera_cut.h"
#include "talvok/gpu/in_between.h"

namespace talvok {

namespace {

// How far a 2D vertex may move (through-mode pixels) and still be drawn half way.
constexpr float kLargest2dMove = 48;
// A view that changed by more than these (translation, rotation elements) is a camera cut.
constexpr float kLargestViewTranslation = 2;
constexpr float kLargestViewRotation = 0.25f;
// How far (world units) a sampled vertex of a model may move and still be drawn half way.
constexpr float kLargestModelMove = 6;

// The n-th record of the previous frame under the draw's key, for the n-th such draw now.
template <typename Record>
const Record* partner(const std::map<InBetweenKey, std::vector<Record>>& previous,
                      std::map<InBetweenKey, std::vector<Record>>& current, const InBetweenKey& key, Record record) {
  auto& now = current[key];
  now.push_back(std::move(record));
  const auto it = previous.find(key);
  if (it == previous.end() || it->second.size() < now.size()) return nullptr;
  return &it->second[now.size() - 1];
}

const std::vector<ClipVertex>* draw_2d(InBetweenState& s, const InBetweenDraw& d, bool in_cinematic,
                                       std::vector<ClipVertex>& copy) {
  std::vector<InBetweenPoint> record;
  record.reserve(d.vertices.size());
  for (const ClipVertex& v : d.vertices) record.push_back({v.x, v.y, v.u, v.v});
  const std::vector<InBetweenPoint>* before = partner(s.previous.table_2d, s.current.table_2d, d.key, std::move(record));
  InBetweenStatistics& counts = s.statistics;
  if (before == nullptr || before->size() != d.vertices.size()) {
    ++counts.no_partner;
    return nullptr;
  }
  if (in_cinematic) {
    ++counts.in_cinematics;
    return nullptr;
  }
  bool moved = false;
  for (std::size_t i = 0; i < d.vertices.size(); ++i) {
    const ClipVertex& v = d.vertices[i];
    const InBetweenPoint& p = (*before)[i];
    if (std::fabs(v.x - p[0]) > kLargest2dMove || std::fabs(v.y - p[1]) > kLargest2dMove || v.u != p[2] ||
        v.v != p[3]) {
      ++counts.jumps;
      return nullptr;
    }
    moved = moved || v.x != p[0] || v.y != p[1];
  }
  ++counts.half_way;
  if (!moved) return nullptr;
  copy.assign(d.vertices.begin(), d.vertices.end());
  for (std::size_t i = 0; i < copy.size(); ++i) {
    copy[i].x = (copy[i].x + (*before)[i][0]) * 0.5f;
    copy[i].y = (copy[i].y + (*before)[i][1]) * 0.5f;
  }
  return &copy;
}

bool view_jumped(const std::array<float, 12>& before, const std::array<float, 12>& now) {
  for (int i = 0; i < 12; ++i) {
    const float limit = i >= 9 ? kLargestViewTranslation : kLargestViewRotation;
    if (!(std::fabs(now[i] - before[i]) <= limit)) return true;
  }
  return false;
}

std::array<std::array<float, 12>, 9> placement(const DrawConstants& c) {
  std::array<std::array<float, 12>, 9> m{};
  for (std::size_t b = 0; b < 8; ++b) std::copy_n(c.bones.begin() + 12 * b, 12, m[b].begin());
  m[8] = c.world;
  return m;
}

// The world position of vertex i under two placements; nothing when its bytes are gone.
struct WorldPair {
  std::array<float, 3> before, now;
};
std::optional<WorldPair> world_pair(const InBetweenDraw& d, const GuestBytesReader& read, std::size_t i,
                                    const std::array<std::array<float, 12>, 9>& before,
                                    const std::array<std::array<float, 12>, 9>& now) {
  const kelprun::u8* bytes = read(d.vertex_addresses[i], d.format->size);
  if (bytes == nullptr) return std::nullopt;
  return WorldPair{vertex_world_position(bytes, *d.format, before), vertex_world_position(bytes, *d.format, now)};
}

// A model whose bones or world changed: three sampled vertices that moved more than a fighter
// can in a frame make it a jump. A draw whose vertices cannot all be re-read is one too.
bool model_jumped(const InBetweenDraw& d, const GuestBytesReader& read, const DrawConstants& before) {
  const std::size_t n = d.vertices.size();
  if (n == 0 || d.vertex_addresses.size() < n) return true;
  const auto old_placement = placement(before), new_placement = placement(*d.constants);
  for (const std::size_t i : {std::size_t{0}, n / 2, n - 1}) {
    const std::optional<WorldPair> p = world_pair(d, read, i, old_placement, new_placement);
    if (!p) return true;
    for (int k = 0; k < 3; ++k) {
      if (!(std::fabs(p->now[k] - p->before[k]) <= kLargestModelMove)) return true;
    }
  }
  return false;
}

// Each vertex half way between its clip position now and the one the previous matrices give.
bool half_way_3d(const InBetweenDraw& d, const GuestBytesReader& read, const DrawConstants& before,
                 std::vector<ClipVertex>& copy) {
  const auto old_placement = placement(before);
  copy.assign(d.vertices.begin(), d.vertices.end());
  for (std::size_t i = 0; i < copy.size(); ++i) {
    const kelprun::u8* bytes = read(d.vertex_addresses[i], d.format->size);
    if (bytes == nullptr) return false;
    const std::array<float, 3> world = vertex_world_position(bytes, *d.format, old_placement);
    const std::array<float, 3> view = apply_point(before.view.data(), world[0], world[1], world[2]);
    const std::array<float, 4> clip = project_point(before.projection, view);
    ClipVertex& v = copy[i];
    v.x = (v.x + clip[0]) * 0.5f;
    v.y = (v.y + clip[1]) * 0.5f;
    v.z = (v.z + clip[2]) * 0.5f;
    v.w = (v.w + clip[3]) * 0.5f;
  }
  return true;
}

bool same_matrices(const DrawConstants& a, const DrawConstants& b) {
  return a.bones == b.bones && a.world == b.world && a.view == b.view && a.projection == b.projection;
}

const std::vector<ClipVertex>* draw_3d(InBetweenState& s, const InBetweenDraw& d, const GuestBytesReader& read,
                                       bool in_cinematic, std::vector<ClipVertex>& copy) {
  const DrawConstants& now = *d.constants;
  const DrawConstants* before = partner(s.previous.table_3d, s.current.table_3d, d.key, now);
  InBetweenStatistics& counts = s.statistics;
  if (before == nullptr) {
    ++counts.no_partner;
    return nullptr;
  }
  if (in_cinematic) {
    ++counts.in_cinematics;
    return nullptr;
  }
  if (is_camera_cut(before->view, before->projection, now.view, now.projection) || view_jumped(before->view, now.view)) {
    ++counts.jumps;
    ++counts.camera_cuts;
    return nullptr;
  }
  const bool placed_alike = before->bones == now.bones && before->world == now.world;
  if (!placed_alike && model_jumped(d, read, *before)) {
    ++counts.jumps;
    return nullptr;
  }
  ++counts.half_way;
  if (same_matrices(*before, now)) return nullptr;
  // The vertices were all re-read above unless the placement was alike; one that is gone now
  // leaves the draw as it is.
  if (d.vertex_addresses.size() < d.vertices.size() || !half_way_3d(d, read, *before, copy)) return nullptr;
  return &copy;
}

}  // namespace

const std::vector<ClipVertex>* in_between_vertices(InBetweenState& state, const InBetweenDraw& draw,
                                                   const GuestBytesReader& read, bool in_cinematic,
                                                   std::vector<ClipVertex>& copy) {
  ++state.statistics.draws;
  if (state.current.recorded >= kInBetweenRecordLimit) {
    ++state.statistics.no_partner;
    return nullptr;
  }
  ++state.current.recorded;
  return draw.through ? draw_2d(state, draw, in_cinematic, copy) : draw_3d(state, draw, read, in_cinematic, copy);
}

bool sixty_fps_mode(const SixtyFpsConditions& c) {
  return c.frame_rate == 60 && c.vulkan_running && c.draw_2d && c.native_on && c.keep_on_gpu && !c.verify &&
         c.window_open && c.vulkan_presents && c.fallback_over && !c.next_resimulated && !c.sixty_hz_mode;
}

void rotate_in_between_tables(InBetweenState& state, bool mode_was_on) {
  state.previous = mode_was_on ? std::move(state.current) : InBetweenTables{};
  state.current = InBetweenTables{};
}

}  // namespace talvok
