// Pass shots on fuzzed capture registers, viewport and depth bytes: the view is rebuilt from
// whatever the depth buffer holds. The pictures go to a folder that cannot be made, so every
// step runs but nothing is written.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kelprun/runtime.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/pass_shot.h"

namespace {

constexpr kelprun::u32 kColour = 0x04000000;
constexpr kelprun::u32 kDepth = 0x04088000;

template <typename T>
T take(const std::uint8_t*& data, std::size_t& size) {
  T value{};
  const std::size_t n = size < sizeof value ? size : sizeof value;
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kelprun::Runtime runtime(0x2000000);
  talvok::reset_gpu_state();
  talvok::GpuState& g = talvok::gpu_state();
  talvok::PassShotView& shot = g.pass_shot;
  shot.shot_view_seen = true;
  for (float& p : shot.shot_constants.projection) p = take<float>(data, size);
  for (float& v : shot.shot_constants.view) v = take<float>(data, size);
  talvok::ScreenMapping& m = shot.shot_mapping;
  for (float* f : {&m.scale_x, &m.scale_y, &m.scale_z, &m.centre_x, &m.centre_y, &m.centre_z, &m.offset_x, &m.offset_y}) {
    *f = take<float>(data, size);
  }
  shot.depth_width = take<std::uint16_t>(data, size) & 0x7FC;
  shot.depth_address = (take<std::uint32_t>(data, size) & 0x1FFFF0) | 0x04000000;
  shot.fighter_depth_min = take<float>(data, size);
  shot.fighter_depth_max = take<float>(data, size);
  const auto width = take<std::uint8_t>(data, size), height = take<std::uint8_t>(data, size);
  const bool scene = (take<std::uint8_t>(data, size) & 1) != 0;
  // The rest are depth values, repeated over the first rows of the depth buffer.
  if (size >= 2) {
    kelprun::u8* depth = runtime.memory.host_pointer(kDepth, 512 * 544);
    for (std::size_t i = 0; i < 512 * 544; ++i) depth[i] = data[i % size];
  }
  talvok::request_pass_shot("/proc/talvok-fuzz/shot", width, height, scene);
  talvok::screenshot_passes(runtime, kColour, 512, 3);
  return 0;
}
