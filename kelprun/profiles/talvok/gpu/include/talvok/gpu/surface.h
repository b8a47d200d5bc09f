#pragma once
#include <map>
#include <thread>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

struct DrawState;

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// A framebuffer (or depth buffer) at render scale: 272 x scale rows of stride x scale pixels in
// the guest's pixel format, beside a shadow of its guest bytes as last synchronised. While
// guarded, the whole guest pages inside its range are guarded in guest memory and hold exactly
// the shadow; the first guest touch writes the Surface back.
struct Surface {
  u32 address = 0;  // video-memory form, the key of its map
  u32 stride = 0;   // pixels
  i32 format = 0;   // 0 5650, 1 5551, 2 4444, 3 8888; depth buffers 0
  u32 bytes_per_pixel = 2;
  std::vector<u8> pixels;
  std::vector<u8> shadow;
  bool drawn = false;             // since the last write-back
  bool drawn_this_frame = false;  // since the last edge write-back
  u32 guard_start = 0;   // byte offset of the first whole guest page inside the buffer
  u32 guard_length = 0;  // bytes of whole pages; 0 none (always for depth buffers)
  bool guarded = false;
  u64 draw_count = 0;
  u64 last_refresh_frame = ~0ull;
  u64 last_drawn = 0;  // the surface map's draw sequence at the last draw

  u32 size() const { return stride * bytes_per_pixel * 272; }
  u32 video_offset() const { return address & 0x1FFFFF; }
};

using SurfaceMap = std::map<u32, Surface>;

inline constexpr std::size_t kSurfaceMapLimit = 32;

struct SurfaceCounters {
  u64 write_backs = 0;
  u64 edge_write_backs = 0;
  u64 guard_faults = 0;
  u64 refreshed_pixels = 0;  // pixels taken from the game's own writes
  u64 used_as_textures = 0;
  u64 resolve_nanoseconds = 0;
  u64 refresh_nanoseconds = 0;
};

// The time spent on render-scale surfaces: write-backs, snapshots and guest comparisons.
inline u64 surface_nanoseconds(const SurfaceCounters& c) { return c.resolve_nanoseconds + c.refresh_nanoseconds; }

// The framebuffer the frame end last showed.
struct DisplayedFramebuffer {
  u32 address = 0;  // 0 none
  u32 stride = 0;
  i32 format = 0;
};

struct SurfaceState {
  SurfaceMap colour_surfaces;
  SurfaceMap depth_surfaces;
  bool lazy_write_back = true;
  u64 self_test_frame = 0;  // 0 never
  u64 draw_sequence = 0;
  std::thread::id emulation_thread;
  SurfaceCounters counters;
  DisplayedFramebuffer displayed;
};

// The Surface of a framebuffer (guard: a colour target) in `map`, made (after flushing the
// draws and writing every colour Surface back) when none matches address, stride and format;
// a match is refreshed from guest memory at most once a frame. None when the buffer's range
// is not wholly inside guest memory or runs past the end of video memory.
Surface* find_surface(SurfaceMap& map, kelprun::Runtime& runtime, u32 address, u32 stride, i32 format,
                      u32 bytes_per_pixel, bool guard);

// The colour and depth Surfaces of a draw at render scale: the targets become their pixels
// (colour null when the framebuffer can have no Surface); the colour Surface is refreshed and
// guarded when lazy write-back needs it, and marked drawn.
void attach_surface_targets(kelprun::Runtime& runtime, DrawState& state);

// Carries guest writes into the Surface: the pixels whose guest bytes differ from the shadow
// are scaled up again (the unguarded edges only while guarded).
void surface_refresh(Surface& surface, kelprun::Runtime& runtime);
// Guards the whole pages of a colour Surface (lazy write-back only).
void guard_surface(Surface& surface, kelprun::Runtime& runtime);
// Scales a drawn Surface down into guest memory and releases its pages.
void surface_write_back(Surface& surface, kelprun::Runtime& runtime);
// Every colour Surface, in address order; each ends unguarded.
void write_back_surfaces(kelprun::Runtime& runtime);
// The guest pixels [first, end) (index y x stride + x; x below min(stride, 480)) of the
// render-scale buffer, each the rounded average of its scale x scale block, into `guest`.
void scale_surface_down(const Surface& surface, i32 scale, u8* guest, u32 first, u32 end);
// Copies guest pixel (x, y) into its scale x scale block.
void surface_upscale_pixel(Surface& surface, i32 scale, const u8* guest, u32 x, u32 y);

// Guards (accessible false) or releases the whole pages of a video-memory range. The guards
// are guest memory's own flags, so this cannot fail.
bool protect_pages(kelprun::Runtime& runtime, u32 video_offset, u32 length, bool accessible);
// Guest memory's guard handler: writes back every guarded colour Surface holding the page
// (on the emulation thread; elsewhere it only counts) and releases the page. False when no
// Surface guards it.
bool guard_fault(u32 video_offset);
// Guard faults taken on a thread other than the emulation thread.
u64 guard_faults_elsewhere();
// Registers guard_fault with the runtime's guest memory and records the emulation thread.
void install_guard_handler(kelprun::Runtime& runtime);

// The render scale of the program's settings record (1 until gpu_init binds one): the GPU
// keeps no copy of it.
i32 render_scale();

// Writes the Surfaces back at the record's render scale and drops both maps, the texture cache
// and the framebuffer textures, then sets the record's scale to the new one; the draws are
// flushed first. Nothing more without a bound record.
void change_render_scale(kelprun::Runtime& runtime, i32 scale);

// The edge write-back and the framebuffer-texture reset of the frame end.
void surfaces_frame_end(kelprun::Runtime& runtime);

}  // namespace talvok
