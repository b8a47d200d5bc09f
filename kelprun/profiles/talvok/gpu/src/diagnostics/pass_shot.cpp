/*
 * Writes three PNG pictures of one frame: its colours, its depth as grey and its surface normals
 * as colour. request_pass_shot only records what is wanted in the shared GPU state;
 * handle_pass_shot_request later consumes that, runs screenshot_passes and stores a text and a
 * raised count for pass_shot_result. The depth buffer is turned back into view-space points with
 * the captured projection, the depth range and normals are derived from those points, and all
 * three pictures are then sampled through one centred crop. Failures travel as text, and an empty
 * string means success.
 */
#include "talvok/gpu/pass_shot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "kelprun/runtime.h"
#include "talvok/game_state/game_state.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/pixel_conversion.h"
#include "talvok/gpu/native_surfaces.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/gpu/surface_id.h"

namespace talvok {
namespace {

// Bounds the memory a request can take: at 8192 by 8192 the three RGB pictures together need
// 603,979,776 bytes.
constexpr u64 kLargestSide = 8192;

using Vec3 = std::array<double, 3>;

Vec3 minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

u8 to_byte(double v) {
  // NaN gives 0; everything else is rounded and limited to 0..255.
  if (!(v > 0)) return 0;
  return v >= 255 ? 255 : static_cast<u8>(std::lround(v));
}

// The reconstructed view of the frame: depth (0 where nothing was drawn) and position per pixel.
struct ViewPixels {
  int width = 0, height = 0;
  std::vector<float> depth;
  // View-space points with the camera at the origin looking along negative z, so depth holds -z.
  // An entry has meaning only where depth is above 0.
  std::vector<Vec3> position;
  // Number of pixels given a position. rebuild_view fails when it stays 0, which keeps depth_range
  // from indexing an empty list.
  std::size_t kept = 0;
};

// Steps 3 and 4: depth values back to view space with the captured projection and viewport.
std::string rebuild_view(kelprun::Runtime& runtime, const PassShotView& shot, int width, int height, int scale,
                         ViewPixels& out) {
  const u16* depth = nullptr;
  u64 pitch = 0;
  // Depth that Vulkan keeps on the GPU comes back first: into video memory at scale 1, into its
  // Surface's pixels above.
  if (shot.depth_address != 0) flush_native_surface(surface_id(shot.depth_address));
  if (scale == 1) {
    const u64 bytes = static_cast<u64>(shot.depth_width) * 544;
    depth = reinterpret_cast<const u16*>(runtime.memory.host_pointer(shot.depth_address, bytes));
    if (shot.depth_address == 0 || depth == nullptr) return "the depth buffer is outside VRAM";
    pitch = shot.depth_width;
  } else {
    const auto& surfaces = gpu_state().surfaces.depth_surfaces;
    const auto it = surfaces.find(surface_id(shot.depth_address));
    // The stride has to match too, because the row pitch below is computed from the captured depth
    // width and not from the surface.
    if (shot.depth_address == 0 || it == surfaces.end() || it->second.stride != shot.depth_width) {
      return "the depth buffer has no surface at the render scale";
    }
    pitch = static_cast<u64>(shot.depth_width) * static_cast<u64>(scale);
    if (it->second.pixels.size() / 2 < pitch * static_cast<u64>(height)) return "the depth surface is smaller than the frame";
    depth = reinterpret_cast<const u16*>(it->second.pixels.data());
  }
  // Rows are pitch apart and W values long: a narrower buffer would be read past its rows.
  if (pitch < static_cast<u64>(width)) return "the depth buffer is narrower than the frame";

  const auto& p = shot.shot_constants.projection;
  const ScreenMapping& m = shot.shot_mapping;
  out.width = width;
  out.height = height;
  // Every pixel starts as not drawn; the loop fills in just those whose depth value can be
  // inverted.
  out.depth.assign(static_cast<std::size_t>(width) * height, 0.0f);
  out.position.assign(out.depth.size(), Vec3{0, 0, 0});
  for (int i = 0; i < height; ++i) {
    for (int j = 0; j < width; ++j) {
      // Both ends of the 16-bit range count as nothing drawn.
      const u16 d = depth[static_cast<u64>(i) * pitch + static_cast<u64>(j)];
      // A zero x or y scale skips the pixel as a zero z scale does: they are divisors.
      if (d == 0 || d == 0xFFFF || m.scale_z == 0 || m.scale_x == 0 || m.scale_y == 0) continue;
      // Undoes the viewport step of screen_vertex, then solves the projection for z. Clip z is
      // p[10] * z + p[14] and clip w is p[11] * z + p[15]; setting their ratio to ndc_z gives the
      // quotient below. With p[10] = p[11] = -1, p[14] = -2, p[15] = 0 and ndc_z = 0.5, z is -2 /
      // 0.5 = -4, a depth of 4.
      const double ndc_z = (d - static_cast<double>(m.centre_z)) / m.scale_z;
      const double denominator = p[11] * ndc_z - p[10];
      if (std::fabs(denominator) < 1e-9) continue;
      const double z = (p[14] - p[15] * ndc_z) / denominator;
      const double w = p[11] * z + p[15];
      // A depth beyond the float range is as unusable as an infinite one.
      if (!(z < 0) || !(w > 0) || !(-z <= std::numeric_limits<float>::max())) continue;
      // Runs the x mapping backwards from the pixel's centre: divide by the render scale, remove
      // the screen offset and viewport, multiply by w, then take off the z and translation terms
      // of the projection. A projection with almost no x scale gives 0 instead of a division by
      // it. The y line does the same by rows.
      const double x = std::fabs(p[0]) <= 1e-9 ? 0
                           : (((j + 0.5) / scale + m.offset_x - m.centre_x) / m.scale_x * w - p[8] * z - p[12]) / p[0];
      const double y = std::fabs(p[5]) <= 1e-9 ? 0
                           : (((i + 0.5) / scale + m.offset_y - m.centre_y) / m.scale_y * w - p[9] * z - p[13]) / p[5];
      const std::size_t at = static_cast<std::size_t>(i) * width + j;
      out.depth[at] = static_cast<float>(-z);
      out.position[at] = {x, y, z};
      ++out.kept;
    }
  }
  return out.kept == 0 ? "the depth buffer holds nothing drawn" : "";
}

struct DepthRange {
  double near_depth = 0, far_depth = 0;
};

// Step 5.
DepthRange depth_range(kelprun::Runtime& runtime, const ViewPixels& v, const PassShotView& shot,
                       const PassShotRequest& request) {
  std::vector<float> kept;
  kept.reserve(v.kept);
  for (const float d : v.depth) {
    if (d > 0) kept.push_back(d);
  }
  std::sort(kept.begin(), kept.end());
  const std::size_t n = kept.size();
  // The nearest 0.05% and farthest 0.5% of the drawn depths are left out, so a few stray pixels
  // can't stretch the grey scale. With 10,000 depths the range runs from entry 5 to entry 9949;
  // with a single depth both ends are entry 0.
  DepthRange range{kept[std::min(n / 2000, n - 1)], kept[n - n / 200 - 1]};
  if (!request.scene_range) {
    if (shot.fighter_depth_max > shot.fighter_depth_min) {
      // Fighter depths of 3 to 5 with a margin of 1 give a range of 2.85 to 6, unless the scene's
      // own near end is already beyond 2.85.
      range.near_depth = std::max(range.near_depth, static_cast<double>(shot.fighter_depth_min) - 0.15);
      range.far_depth = request.margin + static_cast<double>(shot.fighter_depth_max);
    } else {
      // Without captured fighter depths, the far end comes from the fighters' world positions:
      // three heights on each side's active fighter are put through the view matrix's z terms and
      // negated into depths. The near end stays as measured from the pixels.
      const auto& view = shot.shot_constants.view;
      double farthest = 0;
      for (const u32 side : {0u, 1u}) {
        FighterPosition f;
        if (!fighter_position(runtime.memory, side_active_slot(runtime.memory, side), f)) continue;
        for (const double h : {0.0, 0.9, 1.8}) {
          farthest = std::max(farthest, -(f.x * view[2] + (f.y + h) * view[5] + f.z * view[8] + view[11]));
        }
      }
      if (farthest > range.near_depth) range.far_depth = request.margin + farthest;
    }
  }
  // The grey value is divided by far minus near, so an empty or reversed range is widened to 1.
  if (range.far_depth <= range.near_depth + 0.001) range.far_depth = range.near_depth + 1;
  return range;
}

// Steps 6 and 7: raw normals from the neighbours, then smoothed over a window.
std::vector<Vec3> smoothed_normals(const ViewPixels& v, int scale) {
  const int w = v.width, h = v.height;
  const auto at = [w](int x, int y) { return static_cast<std::size_t>(y) * w + x; };
  const auto kept = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && v.depth[at(x, y)] > 0; };
  // The tangent towards the neighbour with the smaller depth difference (the first on a tie).
  const auto tangent = [&](int x, int y, int dx, int dy, Vec3& t) {
    const bool first = kept(x + dx, y + dy), second = kept(x - dx, y - dy);
    if (!first && !second) return false;
    const float d = v.depth[at(x, y)];
    const bool use_first =
        first && (!second || std::fabs(v.depth[at(x + dx, y + dy)] - d) <= std::fabs(d - v.depth[at(x - dx, y - dy)]));
    // Both choices subtract in the direction of increasing x or y, so the tangent keeps its sense
    // whichever neighbour is used. Taking the closer depth keeps an object's edge from borrowing a
    // point off the background.
    t = use_first ? minus(v.position[at(x + dx, y + dy)], v.position[at(x, y)])
                  : minus(v.position[at(x, y)], v.position[at(x - dx, y - dy)]);
    return true;
  };
  std::vector<Vec3> raw(v.depth.size(), Vec3{0, 0, 0});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Vec3 horizontal, vertical;
      if (!kept(x, y) || !tangent(x, y, 1, 0, horizontal) || !tangent(x, y, 0, 1, vertical)) continue;
      Vec3 n = cross(vertical, horizontal);
      const double length = std::sqrt(dot(n, n));
      // Parallel or zero tangents have no usable cross product; the raw normal stays zero and adds
      // nothing to the smoothing sums.
      if (length <= 1e-12) continue;
      for (double& c : n) c /= length;
      // The camera sits at the origin, so a positive dot product with the position means the
      // normal points away from it and has to be turned round.
      if (dot(n, v.position[at(x, y)]) > 0) {
        for (double& c : n) c = -c;
      }
      raw[at(x, y)] = n;
    }
  }
  // The window grows with the render scale: 3 by 3 pixels at scale 1, 5 by 5 at scale 2.
  const int radius = std::max(1, scale);
  std::vector<Vec3> smooth(raw.size(), Vec3{0, 0, 0});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!kept(x, y)) continue;
      const float d = v.depth[at(x, y)];
      Vec3 sum{0, 0, 0};
      for (int yy = std::max(0, y - radius); yy <= std::min(h - 1, y + radius); ++yy) {
        for (int xx = std::max(0, x - radius); xx <= std::min(w - 1, x + radius); ++xx) {
          // Neighbours more than 2% away in depth belong to another surface and are left out. At
          // depth 5 the limit is 0.1.
          if (!kept(xx, yy) || std::fabs(v.depth[at(xx, yy)] - d) > 0.02f * d) continue;
          for (int c = 0; c < 3; ++c) sum[c] += raw[at(xx, yy)][c];
        }
      }
      const double length = std::sqrt(dot(sum, sum));
      if (length > 1e-6) smooth[at(x, y)] = {sum[0] / length, sum[1] / length, sum[2] / length};
    }
  }
  return smooth;
}

}  // namespace

// Does no drawing itself. A second request made before the first is handled replaces it, and
// clearing the text stops an earlier result from being taken for this one.
void request_pass_shot(const std::filesystem::path& prefix, u64 width, u64 height, bool scene_range) {
  PassShotRequest& r = gpu_state().captures.pass_shot;
  r.requested = true;
  r.prefix = prefix;
  r.width = width;
  r.height = height;
  r.scene_range = scene_range;
  r.text.clear();
}

// The count rises by one for each handled request, failed or not, so a caller can tell a new
// result from an old one by comparing counts.
u64 pass_shot_result(std::string& text) {
  const PassShotRequest& r = gpu_state().captures.pass_shot;
  text = r.text;
  return r.count;
}

std::string screenshot_passes(kelprun::Runtime& runtime, u32 address, u32 stride, u32 format) {
  GpuState& g = gpu_state();
  const PassShotView& shot = g.pass_shot;
  const PassShotRequest& request = g.captures.pass_shot;
  // A view captured at frame 10 is still accepted at frame 12 and refused from frame 13 on.
  if (!shot.shot_view_seen || shot.shot_view_frame + 2 < g.frame_number) return "no fighter has been drawn in the last frames";
  if (request.width > kLargestSide || request.height > kLargestSide) return "the requested size is above 8192 a side";
  const FramePicture picture = read_framebuffer(runtime, address, stride, static_cast<i32>(format));
  if (picture.pixels == nullptr) return "the frame shown could not be read";
  const int width = picture.width, height = picture.height;
  // Whole multiples of 480 only: a width of 960 gives 2, and anything below 960 gives 1.
  const int scale = std::max(1, width / 480);
  const std::vector<u8> beauty_source = picture_rgb(picture);

  ViewPixels view;
  if (std::string failure = rebuild_view(runtime, shot, width, height, scale, view); !failure.empty()) return failure;
  const DepthRange range = depth_range(runtime, view, shot, request);
  const std::vector<Vec3> normals = smoothed_normals(view, scale);

  const u64 out_w = request.width < 17 ? 16 : request.width;
  const u64 out_h = request.height < 17 ? 16 : request.height;
  double area_w = width, area_h = height;
  // Picks the largest centred area of the frame with the requested shape, so nothing is stretched.
  // A 480 by 272 frame asked for as 272 by 272 keeps a 272 wide area starting at x = 104; asked
  // for as 1000 by 500 it keeps 240 rows starting at y = 16.
  if (static_cast<double>(width) / height > static_cast<double>(out_w) / static_cast<double>(out_h)) {
    area_w = height * static_cast<double>(out_w) / static_cast<double>(out_h);
  } else {
    area_h = width * static_cast<double>(out_h) / static_cast<double>(out_w);
  }
  const double offset_x = (width - area_w) / 2, offset_y = (height - area_h) / 2;
  const std::size_t pixels = static_cast<std::size_t>(out_w) * static_cast<std::size_t>(out_h);
  std::vector<u8> beauty(pixels * 3), depth_picture(pixels * 3), normal_picture(pixels * 3);
  // Coordinates are clamped because blending asks for one pixel beyond the right and bottom edges,
  // and enlarging can start half a pixel before the left and top ones.
  const auto source = [&](int x, int y, int c) {
    return beauty_source[(static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * width + std::clamp(x, 0, width - 1)) * 3 + c];
  };
  for (u64 r = 0; r < out_h; ++r) {
    for (u64 c = 0; c < out_w; ++c) {
      // Maps pixel centres to pixel centres. When output and frame have the same size, column 0
      // gives 0.5 - 0.5 = 0 and the colours come through unblended.
      const double sx = (c + 0.5) * area_w / static_cast<double>(out_w) + offset_x - 0.5;
      const double sy = (r + 0.5) * area_h / static_cast<double>(out_h) + offset_y - 0.5;
      const std::size_t o = (static_cast<std::size_t>(r) * out_w + c) * 3;
      const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      const double fx = std::clamp(sx - x0, 0.0, 1.0), fy = std::clamp(sy - y0, 0.0, 1.0);
      for (int k = 0; k < 3; ++k) {
        const double top = source(x0, y0, k) * (1 - fx) + source(x0 + 1, y0, k) * fx;
        const double bottom = source(x0, y0 + 1, k) * (1 - fx) + source(x0 + 1, y0 + 1, k) * fx;
        beauty[o + k] = to_byte(top * (1 - fy) + bottom * fy);
      }
      // Depth and normals take the nearest pixel rather than a blend, which across an edge would
      // give a depth or direction that neither surface has.
      const int nx = std::clamp(static_cast<int>(std::lround(sx)), 0, width - 1);
      const int ny = std::clamp(static_cast<int>(std::lround(sy)), 0, height - 1);
      const std::size_t at = static_cast<std::size_t>(ny) * width + nx;
      const double d = view.depth[at];
      // Near is white and far is black: in a range of 2 to 6 a depth of 3 gives 0.75 * 255, stored
      // as 191. Undrawn pixels are black as well.
      const u8 grey = d > 0 ? to_byte((range.far_depth - d) / (range.far_depth - range.near_depth) * 255) : 0;
      depth_picture[o] = depth_picture[o + 1] = depth_picture[o + 2] = grey;
      Vec3 n = normals[at];
      // Pixels without a normal are shown as facing the camera, which is stored as 128, 128, 255.
      if (d <= 0 || (n[0] == 0 && n[1] == 0 && n[2] == 0)) n = {0, 0, 1};
      for (int k = 0; k < 3; ++k) normal_picture[o + k] = to_byte((n[k] * 0.5 + 0.5) * 255);
    }
  }

  const std::filesystem::path& prefix = request.prefix;
  std::error_code ignored;
  // A failure to make the directory isn't reported here; the PNG writes that follow fail and are
  // reported instead.
  if (prefix.has_parent_path()) std::filesystem::create_directories(prefix.parent_path(), ignored);
  std::printf("[shot] beauty the game's own picture\n");
  const std::string base = prefix.string();
  const i32 w32 = static_cast<i32>(out_w), h32 = static_cast<i32>(out_h);
  // Writing stops at the first failure, so pictures written before it stay on disk.
  if (!write_png_rgb(base + "_beauty.png", beauty, w32, h32) || !write_png_rgb(base + "_depth.png", depth_picture, w32, h32) ||
      !write_png_rgb(base + "_normal.png", normal_picture, w32, h32)) {
    return "the PNG files could not be written beside " + base;
  }
  const float p5 = g.matrices.projection_matrix[5];
  // Only for the printed line. A scale of 1 gives 90 degrees, and the small floor avoids dividing
  // by 0.
  const double fov = 2 * std::atan(1 / std::max(std::fabs(static_cast<double>(p5)), 1e-6)) * 180 / M_PI;
  std::printf("[pass shot] %s_{beauty,depth,normal}.png: frame %llu at %dx%d (render %dx%d, scale %d): depth %.3f to "
              "%.3f (fighters %.3f to %.3f), %zu of %zu pixels drawn; game fov %.1f deg\n",
              base.c_str(), static_cast<unsigned long long>(g.frame_number), w32, h32, width, height, scale,
              range.near_depth, range.far_depth, shot.fighter_depth_min, shot.fighter_depth_max, view.kept,
              static_cast<std::size_t>(width) * height, fov);
  return "";
}

void handle_pass_shot_request(kelprun::Runtime& runtime, u32 address, u32 stride, u32 format) {
  PassShotRequest& request = gpu_state().captures.pass_shot;
  if (!request.requested) return;
  // Cleared before the attempt, so a failing request is tried once and not again on the next call.
  request.requested = false;
  const std::string failure = screenshot_passes(runtime, address, stride, format);
  if (!failure.empty()) {
    std::printf("[pass shot] not written: %s\n", failure.c_str());
    request.text = "failed: " + failure;
  } else {
    request.text = "saved " + request.prefix.string() + "_{beauty,depth,normal}.png";
  }
  ++request.count;
}

}  // namespace talvok
