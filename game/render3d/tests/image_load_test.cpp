// Every format the loaders read, written by the asset writers: the object's header, flags,
// buffer width, transform and load count, and every stored pixel and palette byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "image_cases.h"
#include "image_guest.h"
#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/tim2_writer.h"
#include "talvok/asset_writer/ttd_writer.h"

namespace image_test {
namespace {

namespace aw = talvok::asset_writer;

// The ASSERT leaves just this helper, so the calling test carries on; `what` tells the picture's
// failures from the palette's.
void expect_plane(ImageGuest& guest, u32 address, const StoredPlane& want, const std::string& what) {
  ASSERT_NE(address, 0u) << what;
  const Header h = guest.header(address);
  EXPECT_EQ(h.header_size, 48) << what;
  EXPECT_EQ(h.refs, 1) << what;
  EXPECT_EQ(h.format, want.format) << what;
  EXPECT_EQ(h.order, want.order) << what;
  EXPECT_EQ(h.width, want.width) << what;
  EXPECT_EQ(h.height, want.height) << what;
  EXPECT_EQ(h.level_count, want.levels) << what;
  EXPECT_EQ(h.frame_count, want.frames) << what;
  EXPECT_EQ(h.plane_mask, want.plane_mask) << what;
  for (u32 f = 0; f < want.frames; ++f) {
    for (u32 l = 0; l < want.levels; ++l) {
      // Pixels are listed frame by frame with a frame's levels together, the same order as the
      // guest's table, so one index serves both.
      const std::vector<u8>& bytes = want.pixels[f * want.levels + l];
      const u32 at = guest.entry(address, f * want.levels + l);
      // Entries are guest addresses, so the header's address is added to its offsets. The level
      // must start no earlier than the pixel data and end within the plane's total size; otherwise
      // matching bytes could come from outside the plane.
      EXPECT_GE(at, address + h.pixel_offset) << what;
      EXPECT_LE(at + bytes.size(), address + h.total_size) << what;
      EXPECT_EQ(guest.level(address, f, l, static_cast<u32>(bytes.size())), bytes)
          << what << " frame " << f << " level " << l;
    }
  }
}

TEST(ImageLoad, EveryFormatLoadsAsTheRulesStoreIt) {
  ImageGuest guest;
  for (const ImageCase& c : image_cases()) {
    SCOPED_TRACE(c.name);
    guest.reset();
    const u32 image = guest.load(c.file);
    ASSERT_NE(image, 0u);
    const ImageReport r = guest.report(image);
    EXPECT_EQ(r.refs, 1u);
    EXPECT_EQ(r.flags, c.flags);
    EXPECT_EQ(r.buffer_width, c.buffer_width);
    EXPECT_EQ(r.load_count, c.load_count);
    // The report's last two `uv` values are the scales; the first two are not checked here.
    EXPECT_FLOAT_EQ(r.uv[2], c.u_scale);
    EXPECT_FLOAT_EQ(r.uv[3], c.v_scale);
    expect_plane(guest, r.picture, c.picture, "picture");
    if (c.palette) {
      expect_plane(guest, r.palette, *c.palette, "palette");
    } else {
      EXPECT_EQ(r.palette, 0u);
    }
    guest.release(image);
    // The slots must be empty after each format, since the next reset starts their counts afresh
    // and would hide a leftover block.
    for (u32 slot = 0; slot < 3; ++slot) EXPECT_EQ(guest.slot_blocks(slot), 0) << "slot " << slot;
  }
}

// With size 0 the loader has no outer length to check against, so this uses well-formed files.
// Comparing the flags is enough to show the load took the same path; the pixels are compared in
// the test above.
TEST(ImageLoad, SizeZeroReadsAWellFormedFileAsItsOwnSize) {
  ImageGuest guest;
  for (const ImageCase& c : image_cases()) {
    SCOPED_TRACE(c.name);
    guest.reset();
    const u32 image = guest.load_sized(c.file, 0);
    ASSERT_NE(image, 0u);
    EXPECT_EQ(guest.report(image).flags, c.flags);
    guest.release(image);
  }
}

TEST(ImageLoad, PictureNumbersPickTheirPicture) {
  ImageGuest guest;
  std::vector<aw::GimPicture> pictures;
  for (const u16 width : {u16{16}, u16{32}, u16{64}}) {
    // Each picture has its own width, which identifies the one loaded. Four rows at four bytes a
    // pixel make width * 16 bytes.
    aw::GimPlane plane{3, 0, width, 4, 1, 1, 0, {std::vector<u8>(width * 16u, static_cast<u8>(width))}};
    pictures.push_back({plane, std::nullopt, {}});
  }
  const std::vector<u8> gim = aw::write_gim(pictures);
  std::vector<aw::Tim2Picture> tims;
  // Two rows at one byte a pixel, hence width * 2 bytes.
  for (const u16 width : {u16{8}, u16{24}}) tims.push_back({5, width, 2, {std::vector<u8>(width * 2u, 1)}, 0, 0, {}});
  const std::vector<u8> tim2 = aw::write_tim2(tims);
  struct Case {
    // A reference, so the file vectors must outlive the table of cases.
    const std::vector<u8>& file;
    int n;
    u32 width;  // 0: refused
  };
  // Numbers count from zero: 2 picks the third GIM picture, 64 wide, and 3 is one past the end. -1
  // must be refused too, not wrap round to a picture.
  const Case cases[] = {{gim, 0, 16}, {gim, 2, 64}, {gim, 3, 0}, {gim, -1, 0},
                        {tim2, 1, 24}, {tim2, 2, 0}, {tim2, -1, 0}};
  for (const Case& c : cases) {
    // Images are not released in this loop; the reset gives the next case a fresh heap.
    guest.reset();
    const u32 image = guest.load(c.file, c.n);
    if (c.width == 0) {
      EXPECT_EQ(image, 0u) << c.n;
      continue;
    }
    ASSERT_NE(image, 0u) << c.n;
    EXPECT_EQ(guest.header(guest.report(image).picture).width, c.width) << c.n;
  }
}

TEST(ImageLoad, APictureBlockMakesAnImageAndAnyOtherBlockNone) {
  ImageGuest guest;
  // 32 pixels at two bytes each make a 64-byte row, times eight rows.
  aw::GimPlane plane{1, 0, 32, 8, 1, 1, 0, {std::vector<u8>(64 * 8, 9)}};
  const std::vector<u8> gim = aw::write_gim({{plane, std::nullopt, {}}});
  const u32 image = guest.create(gim, 32);  // the picture block, after the file header and root
  ASSERT_NE(image, 0u);
  EXPECT_EQ(guest.header(guest.report(image).picture).width, 32);
  guest.release(image);
  EXPECT_EQ(guest.create(gim, 48), 0u) << "the image block is no picture";
  // Covers both the released image and the refused create.
  for (u32 slot = 0; slot < 3; ++slot) EXPECT_EQ(guest.slot_blocks(slot), 0) << "slot " << slot;
}

TEST(ImageLoad, TextureSetsHoldLoadableImagesAfterTheirHeads) {
  ImageGuest guest;
  const std::vector<ImageCase> cases = image_cases();
  const ImageCase& gim = cases.front();
  // The result is dereferenced unchecked, so image_cases() must hold a case named with the "bmp_"
  // prefix.
  const ImageCase& bmp = *std::find_if(cases.begin(), cases.end(), [](const ImageCase& c) { return c.name.rfind("bmp_", 0) == 0; });
  // 31 characters and the terminator fill 32 bytes, the longest name tried here.
  const std::string long_name(31, 'n');
  const std::vector<u8> set = aw::write_ttd({{"face", gim.file}, {"", {}}, {long_name, bmp.file}});
  auto word = [&](std::size_t at) { return u32{set[at]} | u32{set[at + 1]} << 8 | u32{set[at + 2]} << 16 | u32{set[at + 3]} << 24; };
  EXPECT_EQ(word(0), 3u);
  EXPECT_EQ(word(16), gim.file.size());
  // The set's head takes 16 bytes and a filled entry has 80 before its image. The empty entry
  // takes 16 in all, so the last one starts 16 further on.
  const std::size_t empty = 16 + 80 + gim.file.size();
  EXPECT_EQ(word(empty), 0u);
  const std::size_t last = empty + 16;
  EXPECT_EQ(word(last), bmp.file.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&set[last + 16])), long_name);
  for (const auto& [at, c] : {std::pair<std::size_t, const ImageCase*>{16 + 80, &gim}, {last + 80, &bmp}}) {
    // Copied out on its own so the loader is given exactly the image's length, not the rest of the
    // set.
    const std::vector<u8> image(set.begin() + static_cast<std::ptrdiff_t>(at),
                                set.begin() + static_cast<std::ptrdiff_t>(at + c->file.size()));
    const u32 loaded = guest.load(image);
    ASSERT_NE(loaded, 0u) << c->name;
    EXPECT_EQ(guest.report(loaded).flags, c->flags) << c->name;
    guest.release(loaded);
  }
}

}  // namespace
}  // namespace image_test
