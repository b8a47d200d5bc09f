// Copies, preparation and release: shared pictures counted, every block given back once.
#include <gtest/gtest.h>

#include "image_guest.h"
#include "talvok/asset_writer/gim_writer.h"

namespace image_test {
namespace {

namespace aw = talvok::asset_writer;

// Fills frame f with the byte f + 1, so that frames differ in content. The plane is set up first
// because gim_level_bytes takes it as its argument.
aw::GimPlane copy_plane(u16 format, u16 width, u16 height, u16 frames = 1) {
  aw::GimPlane p{format, 0, width, height, 1, frames, 0, {}};
  for (u32 f = 0; f < frames; ++f) p.pixels.emplace_back(aw::gim_level_bytes(p, 0), static_cast<u8>(f + 1));
  return p;
}

// A 32-byte record, zero apart from a 16-bit animation value stored low byte first at offset 14.
// The tests use 0 for a still image and 3 for an animated one.
std::vector<u8> sequence(u16 animation) {
  std::vector<u8> data(32, 0);
  data[14] = static_cast<u8>(animation);
  data[15] = static_cast<u8>(animation >> 8);
  return data;
}

class ImageCopy : public ::testing::Test {
 protected:
  // The caller must read heap_before ahead of the load, or the image's own memory would be part of
  // the baseline.
  void expect_all_given_back(u32 heap_before) {
    for (u32 slot = 0; slot < 3; ++slot) EXPECT_EQ(guest_.slot_blocks(slot), 0) << "slot " << slot;
    EXPECT_EQ(guest_.heap_used(), heap_before);
  }
  ImageGuest guest_;
};

TEST_F(ImageCopy, ModesCopyOnlyWhatTheyAskFor) {
  const std::vector<u8> still = aw::write_gim({{copy_plane(1, 16, 16), std::nullopt, {sequence(0)}}});
  const std::vector<u8> animated = aw::write_gim({{copy_plane(1, 16, 16), std::nullopt, {sequence(3)}}});
  struct Case {
    const char* what;
    const std::vector<u8>& file;
    int mode;
    bool copied;
  };
  const Case cases[] = {{"mode 0", animated, 0, false},       {"mode 1 copies a still image", still, 1, true},
                        {"mode 3 keeps a still image", still, 3, false}, {"mode 3 copies an animated one", animated, 3, true},
                        {"mode 2 never copies", animated, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    guest_.reset();
    const u32 heap = guest_.heap_used();
    const u32 image = guest_.load(c.file);
    ASSERT_NE(image, 0u);
    const u32 twin = guest_.copy(image, c.mode);
    // Reported after the copy so that the counts include it. A real copy shares the picture, whose
    // header then counts 2, while the two images count 1 apiece; otherwise the same image comes
    // back with its own count at 2.
    const ImageReport source = guest_.report(image);
    EXPECT_EQ(twin != image, c.copied);
    EXPECT_EQ(guest_.header(source.picture).refs, c.copied ? 2 : 1);
    EXPECT_EQ(source.refs, c.copied ? 1u : 2u);
    if (c.copied) {
      const ImageReport copy = guest_.report(twin);
      EXPECT_EQ(copy.refs, 1u);
      EXPECT_EQ(copy.picture, source.picture);
      EXPECT_EQ(copy.sequences, 1u);
    }
    // Both releases are needed in either case: when twin and image are the same address, the first
    // takes its count from 2 to 1 and the second ends it.
    guest_.release(twin);
    guest_.release(image);
    expect_all_given_back(heap);
  }
}

TEST_F(ImageCopy, AnAnimatedImageIsNeverCompiledAndEachCopyKeepsItsFrame) {
  const u32 heap = guest_.heap_used();
  const u32 image = guest_.load(aw::write_gim({{copy_plane(0, 16, 8, 3), copy_plane(1, 16, 1), {}}}));
  ASSERT_NE(image, 0u);
  EXPECT_NE(guest_.report(image).flags & 0x10, 0u);
  const u32 twin = guest_.copy(image, 3);
  ASSERT_NE(twin, image);
  // The frame is set on the twin alone, so the binds below must give entry 2 for it and still
  // entry 0 for the image, although both share one picture.
  guest_.set(twin, kFrame, 2);
  EXPECT_EQ(guest_.prepare(image, 1), 1);
  EXPECT_EQ(guest_.report(image).list, 0u);
  bool written = false;
  const std::vector<u32> words = guest_.bind(image, 1, 256, written);
  const std::vector<u32> twin_words = guest_.bind(twin, 1, 256, written);
  const u32 picture = guest_.report(image).picture;
  EXPECT_EQ(words[2] & 0xFFFFFF, guest_.entry(picture, 0) & 0xFFFFFF);
  EXPECT_EQ(twin_words[2] & 0xFFFFFF, guest_.entry(picture, 2) & 0xFFFFFF);
  guest_.release(image);
  EXPECT_EQ(guest_.header(picture).refs, 1) << "the copy still holds the picture";
  guest_.release(twin);
  expect_all_given_back(heap);
}

TEST_F(ImageCopy, PreparingMovesTheTablesAndCompilesTheCommands) {
  const u32 heap = guest_.heap_used();
  const u32 image = guest_.load(aw::write_gim({{copy_plane(5, 32, 8), copy_plane(3, 256, 1), {}}}));
  ASSERT_NE(image, 0u);
  bool written = false;
  // Taken before any preparation, as the reference that the last bind must match again.
  const std::vector<u32> plain = guest_.bind(image, 1, 256, written);
  ASSERT_EQ(guest_.prepare(image, 2), 1);
  const ImageReport prepared = guest_.report(image);
  ASSERT_NE(prepared.video, 0u);
  const u32 moved_picture = guest_.runtime_word(prepared.video);
  const u32 moved_palette = guest_.runtime_word(prepared.video + 4);
  // Entries are compared as offsets from their own table, since the absolute addresses change with
  // the move.
  EXPECT_EQ(guest_.entry(moved_picture, 0) - moved_picture, guest_.entry(prepared.picture, 0) - prepared.picture);
  EXPECT_EQ(guest_.entry(moved_palette, 0) - moved_palette, guest_.entry(prepared.palette, 0) - prepared.palette);
  const std::vector<u32> from_video = guest_.bind(image, 1, 256, written);
  ASSERT_EQ(from_video.size(), plain.size());
  EXPECT_EQ(from_video[2] & 0xFFFFFF, guest_.entry(moved_picture, 0) & 0xFFFFFF);
  EXPECT_EQ(from_video[7] & 0xFFFFFF, guest_.entry(moved_palette, 0) & 0xFFFFFF);

  ASSERT_EQ(guest_.prepare(image, 1), 1);
  const u32 list = guest_.report(image).list;
  ASSERT_NE(list, 0u);
  const std::vector<u32> call = guest_.bind(image, 1, 8, written);
  // The bind shrinks to two words. The first carries address bits 24 to 27 in its bits 16 to 19,
  // the second the low 24 bits: a list at 0x08ABCDE0 gives 0x10080000 and 0x0AABCDE0.
  EXPECT_EQ(call, (std::vector<u32>{0x10u << 24 | (list >> 8 & 0xF0000), 0x0Au << 24 | (list & 0xFFFFFF)}));
  for (u32 i = 0; i < from_video.size(); ++i) EXPECT_EQ(guest_.runtime_word(list + 4 * i), from_video[i]) << i;
  EXPECT_EQ(guest_.runtime_word(list + 4 * static_cast<u32>(from_video.size())), 0x0Bu << 24);

  // Mode 2 alone is undone here, yet the list made by mode 1 has to go with it.
  guest_.unprepare(image, 2);
  const ImageReport after = guest_.report(image);
  EXPECT_EQ(after.video, 0u);
  EXPECT_EQ(after.list, 0u) << "the list pointed into the video copy";
  EXPECT_EQ(guest_.bind(image, 1, 256, written), plain);
  guest_.release(image);
  expect_all_given_back(heap);
}

TEST_F(ImageCopy, WithoutAVideoAllocatorPreparingFails) {
  guest_.reset();
  const u32 image = guest_.load(aw::write_gim({{copy_plane(1, 16, 16), std::nullopt, {}}}));
  // The slot is restored after the load has succeeded, so the failure comes from prepare, which
  // must return 0 and leave video at 0.
  guest_.restore_default_video_slot();
  EXPECT_EQ(guest_.prepare(image, 2), 0);
  EXPECT_EQ(guest_.report(image).video, 0u);
}

}  // namespace
}  // namespace image_test
