/*
 * Writes two kinds of capture for the current frame: a framebuffer as a PNG, and guest user memory
 * as a raw file. Both take the frame number and their settings from the shared GPU state. A
 * picture goes from guest pixels to RGB bytes, optionally through the overlay blend, and then to
 * disk.
 */
#include "diagnostics/frame_captures.h"

#include <cstdio>
#include <fstream>

#include "kelprun/runtime.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/gpu_switches.h"
#include "talvok/gpu/pixel_conversion.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/gpu/window_calls.h"

namespace talvok {
namespace {

// With the length below, the range is 24 MiB and ends just before 0x0A000000.
constexpr u32 kUserMemory = 0x08800000;
constexpr u32 kUserMemoryBytes = 0x1800000;

// The meter shot: the overlay composed and laid over the dump, when it drew anything.
void blend_overlay_into(std::vector<u8>& rgb, int width, int height) {
  const OverlayLayer layer = compose_overlay();
  if (layer.pixels == nullptr) return;
  // Three bytes make a pixel, so 391680 bytes (480 x 272) give 130560 words for the blend.
  std::vector<u32> xrgb(rgb.size() / 3);
  rgb_to_xrgb(rgb.data(), xrgb);
  blend_overlay_layer(layer, xrgb.data(), width, height);
  xrgb_to_rgb(xrgb, rgb.data());
}

}  // namespace

bool screenshot_scheduled(u64 frame) { return gpu_state().captures.screenshots.contains(frame); }

std::string frame_dump_name(u64 frame) {
  char name[40];
  // Frame 42 gives frame_000042.png; even a 20-digit number fits the buffer.
  std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(frame));
  return name;
}

void frame_dump(kelprun::Runtime& runtime, u32 address, u32 stride, u32 format) {
  GpuState& g = gpu_state();
  FramePicture picture;
  std::vector<u8> rgb;
  {
    // The scope closes before the overlay and the PNG, keeping both out of the conversion time.
    const ScopedTime time(g.times.conversion);
    picture = read_framebuffer(runtime, address, stride, static_cast<i32>(format));
    if (picture.pixels == nullptr) return;
    rgb = picture_rgb(picture);
  }
  if (g.captures.meter_shots) blend_overlay_into(rgb, picture.width, picture.height);
  if (write_png_rgb(g.captures.screenshot_dir / frame_dump_name(g.frame_number), rgb, picture.width, picture.height)) {
    ++g.captures.screenshots_written;
  }
}

void memory_dump_step(kelprun::Runtime& runtime, const ShownFramebuffer&) {
  const u64 frame = gpu_state().frame_number;
  for (const MemoryDumpEntry& entry : gpu_state().captures.memory_dumps) {
    if (entry.frame != frame) continue;
    std::vector<u8> bytes(kUserMemoryBytes);
    // When the range is not in guest memory, the file holds the buffer's zeros.
    if (runtime.memory.in_range(kUserMemory, kUserMemoryBytes)) runtime.memory.copy_out(kUserMemory, bytes);
    std::ofstream file(entry.path, std::ios::binary | std::ios::trunc);
    // The flush is part of the test, so a failure while emptying the stream's buffer is reported
    // too.
    const bool written = file && file.write(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<std::streamsize>(bytes.size())) && file.flush();
    if (written) {
      std::printf("[gpu] frame %llu: user memory written to %s\n", static_cast<unsigned long long>(frame),
                  entry.path.c_str());
    } else {
      std::printf("[gpu] frame %llu: user memory could not be written to %s\n",
                  static_cast<unsigned long long>(frame), entry.path.c_str());
    }
  }
}

}  // namespace talvok
