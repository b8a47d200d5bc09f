#pragma once
#include <string>

#include "kelprun/types.h"
#include "talvok/vulkan/batch_2d_job.h"
#include "talvok/vulkan/native_job.h"

namespace talvok::platform {
class HostWindow;
}

// The Vulkan renderer's entry points. Every one takes the renderer's one recursive lock (but
// `vulkan_timings`); before `vulkan_start` they give false, -1, 0 or null, the setters keep
// their values for the start. No Vulkan failure ends the program: it is one "[vulkan] " line
// and a false result, and the host draws with software.
namespace talvok {

using kelprun::u32;
using kelprun::u64;

// The graphics settings as the renderer holds them (the settings keys' names).
struct GraphicsSettings {
  bool graphics = true;
  int graphics_contrast = 50;
  int graphics_saturation = 40;
  int graphics_warmth = 50;
  int graphics_sharpen = 30;
  int graphics_bloom = 50;
  bool graphics_occlusion = false;
  bool graphics_anisotropic = true;
  int graphics_msaa = 0;
};

// Kept across a stop.
struct VulkanCounters {
  u64 surface_round_trips = 0;
  u64 primitives = 0;
  u64 draw_calls = 0;
  u64 barriers = 0;
  u64 textures_uploaded = 0;
};


// On the window's Vulkan link, or off screen when null. True at once when already started.
bool vulkan_start(platform::HostWindow* window);
// Destroys every Vulkan object, prints the statistics of a started renderer, resets the state.
void vulkan_stop();
bool vulkan_started();
// True once a call answered that the device is lost, until the renderer stops.
bool vulkan_device_lost();

// A picture of width x height 0xAARRGGBB pixels into the window's destination rectangle.
bool vulkan_present(const u32* pixels, int width, int height, int dest_x, int dest_y, int dest_w, int dest_h);
// The same for a host screen: never graded.
bool vulkan_present_host_screen(const u32* pixels, int width, int height, int dest_x, int dest_y, int dest_w,
                                int dest_h);
void vulkan_show_surface(u32 surface, const u32* pixels);
void vulkan_set_graphics(const GraphicsSettings& settings);
void vulkan_set_alt_art(bool on);
// Premultiplied 0xAARRGGBB pixels (null clears), valid until the next call; uploaded again
// only when the version changes.
void vulkan_set_overlay(const u32* pixels, int width, int height, u64 version);
// The overlay picture handed over last (null when none).
const u32* vulkan_overlay_picture();
// 0 or 1 off, 2 or 3 twice, 4 and more four times; also reads TALVOK_TEXTURE_BUDGET_MB.
void vulkan_set_texture_upscale(int factor);
void vulkan_end_frame();
// One target's plain 2D draws, exactly as the software rasterizer draws them; the job's pixels
// change only on success.
bool vulkan_draw_2d(const Batch2DJob& job);
bool vulkan_draw_native(const NativeFrameJob& job);
void vulkan_drop_surfaces();
// One surface goes with its framebuffers (and the depth image made for it when it had none).
void vulkan_drop_surface(u32 surface);
// Every Vulkan texture goes (the GE texture cache was cleared).
void vulkan_drop_textures();
bool vulkan_copy_surface(u32 source, u32 target);
bool vulkan_read_surface(u32 surface, void* destination, u64 length);
int vulkan_begin_readback(u32 surface);
const kelprun::u16* vulkan_finish_readback(int slot);
int vulkan_surface_texture(u32 surface);
// Native job, fence wait and present milliseconds; answers the third.
double vulkan_timings(double out[3]);
VulkanCounters vulkan_stats();

// The GE frame number for the renderer's log lines (0 until one is given).
void vulkan_set_frame_number_source(u64 (*frame_number)());
// Tells whether the last frame drew the alternate art's light pictures, which are shown without
// the graphics passes (null: never). Read by the present, from any thread.
void vulkan_set_light_frame_source(bool (*light_frame)());
// Writes a screenshot (RGB rows, top first) as a PNG file; false when it cannot.
using VulkanShotWriter = bool (*)(const std::string& path, const kelprun::u8* rgb, int width, int height);
void vulkan_set_shot_writer(VulkanShotWriter writer);
// Errors the validation layer reported (TALVOK_VULKAN_VALIDATE=1) since the process started.
u64 vulkan_validation_errors();
// Stops the renderer and puts every kept value and once-per-process reading back, the injected
// failure's switch (TALVOK_VULKAN_FAIL) read anew (tests).
void reset_vulkan_for_tests();

}  // namespace talvok
