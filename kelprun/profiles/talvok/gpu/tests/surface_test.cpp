/*
 * Follows a framebuffer's Surface, its picture at render scale, through its life: attached by a
 * draw, guarded, written back to guest memory and dropped. The draw helper takes the place of the
 * rasterizer, and guest16 looks at guest bytes without setting off a guard, so a test can tell
 * what has been written back from what still waits. Loads and stores through rt.memory do fault,
 * and most of the tests turn on that difference. The rest cover scaling down, reading pictures out
 * and video memory aliases.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "kelprun/runtime.h"
#include "talvok/gpu/draw_list.h"
#include "talvok/gpu/framebuffer_read.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/surface.h"
#include "talvok/settings/settings_state.h"

namespace talvok::test {
namespace {

constexpr u32 kPage = 4096;
constexpr u32 kAligned = 0x04000000;            // 512 x 272 x 2 bytes: 68 whole pages
// The first 0x800 and last 0x800 bytes share pages with other memory, which leaves 67 whole pages
// between them to guard.
constexpr u32 kMidPage = 0x04100000 + 0x800;    // starts half a page in
// Alpha 1 and red 31, with green and blue 0.
constexpr u16 kRed5551 = 0x801F;

class SurfaceTest : public ::testing::Test {
 protected:
  // Pointers go in after the reset, which would clear them. The scale is 2 for each test unless it
  // sets another.
  void SetUp() override {
    reset_gpu_state();
    gpu_state().raster.runtime = &rt;
    install_guard_handler(rt);
    settings.live.render_scale = 2;
    gpu_state().captures.settings = &settings;
  }
  void TearDown() override { reset_gpu_state(); }

  // A draw's surface step into a 5551 framebuffer, then every render-scale pixel of the
  // rectangle [x0, x1) x [y0, y1) (guest pixels) painted as the rasterizer would.
  Surface& draw(u32 address, u32 stride, u16 colour, u32 x0 = 0, u32 y0 = 0, u32 x1 = 480, u32 y1 = 272) {
    // The factors of 2 below are the render scale, so this helper is valid at scale 2 only. An
    // empty rectangle still attaches the Surface but paints nothing, which lets a test see what
    // attaching alone carried in.
    DrawState state;
    state.target.colour_address = static_cast<i32>(address);
    state.target.colour_stride = stride;
    state.target.format = 1;
    attach_surface_targets(rt, state);
    Surface& s = gpu_state().surfaces.colour_surfaces.at(address);
    EXPECT_EQ(state.target.colour, s.pixels.data());
    for (u32 y = 2 * y0; y < 2 * y1; ++y) {
      // A Surface row holds stride x 2 pixels of 2 bytes. With stride 512, guest pixel (0, 1)
      // begins at row 2, byte 2 x 1024 x 2 = 4096.
      for (u32 x = 2 * x0; x < 2 * x1; ++x) std::memcpy(&s.pixels[(y * stride * 2 + x) * 2], &colour, 2);
    }
    return s;
  }

  // Reads past the guards, so looking never triggers the write-back being tested. The mask turns
  // an address into an offset within the 2 MiB of video memory: 0x04100800 becomes 0x100800.
  u16 guest16(u32 address) const {
    u16 v;
    std::memcpy(&v, rt.memory.unguarded_video() + (address & 0x1FFFFF), 2);
    return v;
  }

  kelprun::Runtime rt{0x2000000};
  SettingsState settings;  // the program's record, which holds the render scale
};

TEST_F(SurfaceTest, PageAlignedFramebufferIsGuardedWholeAndAGuestReadWritesItBack) {
  Surface& s = draw(kAligned, 512, kRed5551);
  EXPECT_TRUE(s.guarded);
  EXPECT_EQ(s.guard_start, 0u);
  EXPECT_EQ(s.guard_length, s.size());
  surfaces_frame_end(rt);
  // This has to come before the load16 below, whose fault changes the guest bytes.
  EXPECT_EQ(guest16(kAligned), 0u) << "no edges: the frame end writes nothing";
  EXPECT_EQ(rt.memory.load16(kAligned + 2 * (512 * 100 + 100)), kRed5551) << "the read faulted the picture back";
  EXPECT_FALSE(s.guarded);
  EXPECT_FALSE(s.drawn);
  EXPECT_EQ(gpu_state().surfaces.counters.guard_faults, 1u);
}

TEST_F(SurfaceTest, MidPageFramebufferWritesItsEdgesBackEveryFrame) {
  Surface& s = draw(kMidPage, 512, kRed5551);
  EXPECT_EQ(s.guard_start, 0x800u);
  // The guard must end on a page boundary too: 0x100800 + 0x800 + 67 pages is 0x144000.
  EXPECT_EQ((s.video_offset() + s.guard_start + s.guard_length) % kPage, 0u);
  surfaces_frame_end(rt);
  EXPECT_EQ(guest16(kMidPage), kRed5551) << "the first partial page";
  // 33 pixels before the end of a 512-pixel row is column 479, the last one painted.
  EXPECT_EQ(guest16(kMidPage + s.size() - 2 * 33), kRed5551) << "the last partial page";
  EXPECT_EQ(guest16(kMidPage + s.guard_start), 0u) << "the guarded middle waits";
  EXPECT_TRUE(s.guarded);
  EXPECT_EQ(gpu_state().surfaces.counters.edge_write_backs, 1u);
}

TEST_F(SurfaceTest, LazyOffWritesTheWholeFramebufferBackAtFrameEnd) {
  // Switched off before the draw, since attaching the Surface is what would arm the guard.
  gpu_state().surfaces.lazy_write_back = false;
  Surface& s = draw(kAligned, 512, kRed5551);
  EXPECT_FALSE(s.guarded);
  EXPECT_FALSE(rt.memory.any_guard_armed());
  surfaces_frame_end(rt);
  EXPECT_EQ(guest16(kAligned + 2 * (512 * 271 + 479)), kRed5551);
  EXPECT_EQ(gpu_state().surfaces.counters.write_backs, 1u);
}

TEST_F(SurfaceTest, Stride512KeepsTheGuestPixelsRightOf480) {
  // Stored before any guard is armed. The draw then paints the Surface out to column 511, but the
  // write-back stops at 480, so this value has to survive.
  rt.memory.store16(kAligned + 2 * 500, 0x1234);
  draw(kAligned, 512, kRed5551, 0, 0, 512, 272);
  write_back_surfaces(rt);
  EXPECT_EQ(guest16(kAligned + 2 * 479), kRed5551);
  EXPECT_EQ(guest16(kAligned + 2 * 500), 0x1234);
}

TEST_F(SurfaceTest, ScaleDownAveragesEachBlockHalvesUp) {
  Surface& s = draw(kAligned, 512, 0);
  // Red 0, 8, 8, 16 (5-bit 0, 1, 1, 2 widened) averages to 8 (5-bit 1); green 0, 0, 0, 8 to 2
  // (5-bit 0).
  const u16 block[4] = {0x8000, 0x8001, 0x8001, 0x8002 | 1 << 5};
  // The block covers two Surface rows: bytes 0 and 2 are its upper pair, and the lower pair starts
  // one row of 1024 pixels, 2048 bytes, further on.
  std::memcpy(&s.pixels[0], &block[0], 2);
  std::memcpy(&s.pixels[2], &block[1], 2);
  std::memcpy(&s.pixels[512 * 2 * 2], &block[2], 2);
  std::memcpy(&s.pixels[512 * 2 * 2 + 2], &block[3], 2);
  std::vector<u8> out(4);
  scale_surface_down(s, 2, out.data(), 0, 1);
  u16 v;
  std::memcpy(&v, out.data(), 2);
  EXPECT_EQ(v, 0x8001);
}

TEST(ScaleSurfaceDown, UniformBlocksKeepTheirPixelInEveryFormat) {
  // Per format: a pixel whose channels all survive the format's round trip.
  const struct {
    int format;
    u32 bpp;
    u32 value;
  } cases[] = {{0, 2, 0xF81F}, {1, 2, 0xFC1F}, {2, 2, 0x5A3C}, {3, 4, 0x80FF2001}};
  for (const auto& c : cases) {
    // Scale 3 averages nine pixels instead of four, so the division is also tested where it is not
    // a power of two.
    for (i32 scale : {2, 3}) {
      Surface s;
      s.stride = 4;
      s.format = c.format;
      s.bytes_per_pixel = c.bpp;
      s.pixels.resize(static_cast<std::size_t>(s.size()) * static_cast<std::size_t>(scale * scale));
      for (std::size_t i = 0; i < s.pixels.size(); i += c.bpp) std::memcpy(&s.pixels[i], &c.value, c.bpp);
      std::vector<u8> guest(s.size());
      // The range counts guest pixels and excludes its end. Pixel 0 must keep the zero it was
      // allocated with, and pixel 5 is the second one of the second row.
      scale_surface_down(s, scale, guest.data(), 1, 4 * 272 - 1);
      u32 first = 0, middle = 0;
      std::memcpy(&first, guest.data(), c.bpp);
      std::memcpy(&middle, guest.data() + 5 * c.bpp, c.bpp);
      EXPECT_EQ(first, 0u) << "pixel 0 lies before the range";
      EXPECT_EQ(middle, c.value) << "format " << c.format << " scale " << scale;
    }
  }
}

TEST_F(SurfaceTest, AGuestWriteIntoAGuardedFramebufferLandsAndIsCarriedInByTheNextDraw) {
  Surface& s = draw(kAligned, 512, kRed5551);
  // The store faults first, which writes the whole picture back and lifts the guard, and then
  // completes. In the other order the write-back would paint red over the green.
  rt.memory.store16(kAligned + 2 * (512 * 10 + 20), 0x83E0);  // green
  EXPECT_FALSE(s.guarded);
  EXPECT_EQ(guest16(kAligned + 2 * (512 * 10 + 21)), kRed5551) << "written back first";
  EXPECT_EQ(guest16(kAligned + 2 * (512 * 10 + 20)), 0x83E0) << "then the write landed";
  ++gpu_state().frame_number;  // the next frame's first draw refreshes the Surface
  Surface& again = draw(kAligned, 512, kRed5551, 0, 0, 0, 0);
  u16 carried;
  // Guest pixel (20, 10) covers Surface rows 20 and 21, columns 40 and 41. The far corner is read
  // to show that the value filled the block and not just its first pixel.
  std::memcpy(&carried, &again.pixels[((10 * 2 + 1) * 1024 + 20 * 2 + 1) * 2], 2);
  EXPECT_EQ(carried, 0x83E0);
  EXPECT_TRUE(again.guarded);
}

TEST_F(SurfaceTest, AFaultOnAnotherThreadIsCountedAndWritesNothingBack) {
  Surface& s = draw(kAligned, 512, kRed5551);
  // Starts at 1 so that reading 0 proves the load took place.
  u16 read = 1;
  std::thread([&] { read = rt.memory.load16(kAligned + 64); }).join();
  EXPECT_EQ(read, 0u) << "that thread reads the stale guest bytes";
  EXPECT_EQ(guard_faults_elsewhere(), 1u);
  EXPECT_EQ(gpu_state().surfaces.counters.write_backs, 0u);
  // The fault on the other thread left the picture in the Surface, so it is still there to be
  // written back.
  surfaces_frame_end(rt);
  EXPECT_FALSE(s.guarded);
  EXPECT_EQ(guest16(kAligned + 64), kRed5551) << "the emulation thread's frame end brought it back";
}

TEST_F(SurfaceTest, AFaultOnAPageTwoSurfacesGuardWritesBothBack) {
  // Two framebuffers of stride 480 whose ranges share guest pages.
  draw(0x04000000, 480, kRed5551);
  // 136 rows down is half the height, so the lower half of the first framebuffer is the upper half
  // of the second.
  const u32 second_address = 0x04000000 + 480 * 2 * 136;
  Surface& second = draw(second_address, 480, 0x83E0);
  Surface& first_again = gpu_state().surfaces.colour_surfaces.at(0x04000000);
  // The first Surface is marked drawn and guarded again by hand, so that both guards cover the
  // shared pages at once.
  first_again.drawn = true;
  guard_surface(first_again, rt);
  ASSERT_TRUE(first_again.guarded && second.guarded);
  // The second starts at offset 0x1FE00 and its guard at 0x20000, making this 0x04020008, which
  // also lies inside the first one's guarded pages.
  const u32 shared = second_address + second.guard_start + 8;
  rt.memory.load8(shared);
  EXPECT_FALSE(first_again.guarded);
  EXPECT_FALSE(second.guarded);
  EXPECT_FALSE(rt.memory.any_guard_armed());
  EXPECT_EQ(guest16(0x04000000 + 2 * 5), kRed5551);
  EXPECT_EQ(guest16(second_address + second.size() - 2 * 40), 0x83E0);
}

TEST_F(SurfaceTest, AnotherStrideAtTheSameAddressWritesBackAndMakesAFreshSurface) {
  draw(kAligned, 512, kRed5551);
  Surface& other = draw(kAligned, 480, 0x83E0, 0, 0, 0, 0);
  EXPECT_EQ(other.stride, 480u);
  EXPECT_EQ(guest16(kAligned + 2 * (512 * 5 + 5)), kRed5551) << "the old Surface went back first";
  u16 scaled;
  // Guest pixel (5, 5) in rows of 480 x 2 = 960. Nothing was painted after attaching, so the value
  // can only have come from the guest bytes, which is why the write-back had to happen first.
  std::memcpy(&scaled, &other.pixels[((5 * 2) * 960 + 5 * 2) * 2 + 0], 2);
  EXPECT_EQ(scaled, guest16(kAligned + 2 * (480 * 5 + 5)));
}

TEST_F(SurfaceTest, TheMapIsBoundedAndDropsTheLeastRecentlyDrawn) {
  // Makes one Surface more than the limit. Each takes 16 x 272 x 2 = 0x2200 bytes, less than the
  // step of 0x8000, so none overlaps the next.
  for (u32 i = 0; i <= kSurfaceMapLimit; ++i) draw(0x04000000 + i * 0x8000, 16, kRed5551, 0, 0, 16, 4);
  const SurfaceMap& map = gpu_state().surfaces.colour_surfaces;
  EXPECT_EQ(map.size(), kSurfaceMapLimit);
  EXPECT_FALSE(map.contains(0x04000000));
  EXPECT_EQ(guest16(0x04000000), kRed5551) << "written back before it was dropped";
}

TEST_F(SurfaceTest, AFramebufferRunningPastVideoMemoryGetsNoSurface) {
  // 0x041F0000 plus 0x44000 bytes ends at 0x04234000, past the end of video memory at 0x04200000.
  EXPECT_EQ(find_surface(gpu_state().surfaces.colour_surfaces, rt, 0x041F0000, 512, 1, 2, true), nullptr);
}

TEST_F(SurfaceTest, ChangingTheScaleWritesTheSurfacesBackBeforeDroppingThem) {
  draw(kAligned, 512, kRed5551);
  // The Surface holds 2 x 2 pixels per guest pixel, so it must be scaled down while the old scale
  // is still in force; read at scale 3 its rows would not line up.
  change_render_scale(rt, 3);
  EXPECT_TRUE(gpu_state().surfaces.colour_surfaces.empty());
  EXPECT_FALSE(rt.memory.any_guard_armed());
  EXPECT_EQ(guest16(kAligned + 2 * (512 + 100)), kRed5551) << "written back at the record's old scale";
  EXPECT_EQ(settings.live.render_scale, 3) << "the new scale lives in the program's record";
  EXPECT_EQ(render_scale(), 3);
}

TEST_F(SurfaceTest, ReadFramebufferGivesTheRenderScalePicture) {
  Surface& s = draw(kAligned, 512, kRed5551);
  const FramePicture picture = read_framebuffer(rt, kAligned, 512, 1);
  // The picture is the Surface's own storage, not a copy.
  EXPECT_EQ(picture.pixels, s.pixels.data());
  EXPECT_EQ(picture.width, 960);
  EXPECT_EQ(picture.stride, 1024u);
  // A stride that differs from the Surface's, or an address with no framebuffer, gives no picture.
  EXPECT_EQ(read_framebuffer(rt, kAligned, 400, 1).pixels, nullptr);
  EXPECT_EQ(read_framebuffer(rt, 0, 512, 1).pixels, nullptr);
  EXPECT_TRUE(s.guarded) << "reading the picture does not touch the guest bytes";
}

// The last shown frame for the host screens: 0x00RRGGBB whatever the guest's format, as the
// picture handed to the window, and at render scale the Surface's picture.
TEST_F(SurfaceTest, LastFramePixelsAre00RRGGBBInEveryFormat) {
  std::vector<u32> pixels;
  i32 width = 0, height = 0;
  EXPECT_FALSE(last_frame_pixels(rt, pixels, width, height)) << "no frame shown yet";
  settings.live.render_scale = 1;
  struct Case {
    i32 format;
    u32 guest;  // the pixel as the guest stores it
    u32 expected;
  };
  // For 565, 0x441F has red 31, green 32 and blue 8. Widened by repeating the top bits these are
  // 0xFF, 0x82 and 0x42, giving 0x00FF8242. Format 3 keeps red in the low byte and its alpha,
  // 0x78, is dropped.
  for (const Case& c : {Case{0, 0x441F, 0x00FF8242}, Case{1, 0x8A1F, 0x00FF8410}, Case{2, 0xF18F, 0x00FF8811},
                        Case{3, 0x78563412, 0x00123456}}) {
    SCOPED_TRACE(c.format);
    const u32 at = kAligned + (5 * 512 + 3) * (c.format == 3 ? 4 : 2);
    if (c.format == 3) {
      rt.memory.store32(at, c.guest);
    } else {
      rt.memory.store16(at, static_cast<u16>(c.guest));
    }
    gpu_state().surfaces.displayed = {kAligned, 512, c.format};
    ASSERT_TRUE(last_frame_pixels(rt, pixels, width, height));
    ASSERT_EQ(width, 480);
    ASSERT_EQ(height, 272);
    // Guest rows are 512 pixels apart but the result is packed at 480, so row 5 begins at 5 x 480.
    EXPECT_EQ(pixels[5 * 480 + 3], c.expected);
    EXPECT_EQ(pixels[5 * 480 + 4], 0u);
  }

  settings.live.render_scale = 2;
  draw(kAligned, 512, kRed5551, 0, 0, 1, 1);
  gpu_state().surfaces.displayed = {kAligned, 512, 1};
  ASSERT_TRUE(last_frame_pixels(rt, pixels, width, height));
  ASSERT_EQ(width, 960);
  // Guest pixel (0, 0) covers a 2 x 2 block. Index 961 is row 1, column 1, its last pixel, and
  // index 2 is the first one beside it.
  EXPECT_EQ(pixels[961], 0x00FF0000u);
  EXPECT_EQ(pixels[2], 0u);
}

// There is no fixture here, so the shared state is reset at both ends.
TEST(VramAlias, AnAliasToItselfRemovesTheEntry) {
  reset_gpu_state();
  set_vram_alias(0x04000000, 0x04100000);
  EXPECT_EQ(gpu_state().aliases.vram_aliases.at(0x04000000), 0x04100000u);
  // Cleared so that the check below shows the removal itself marking the texture dirty.
  gpu_state().texture.texture_dirty = false;
  set_vram_alias(0x04000000, 0x04000000);
  EXPECT_TRUE(gpu_state().aliases.vram_aliases.empty());
  EXPECT_TRUE(gpu_state().texture.texture_dirty);
  reset_gpu_state();
}

}  // namespace
}  // namespace talvok::test
