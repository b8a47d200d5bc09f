// The recompiled image library on fuzzed files: load, prepare, bind, copy and release. A
// finding: a stopped run (dispatch cap, memory error), a bound texture or palette outside the
// image's blocks, a block not given back or a heap left with more blocks.
#include "fuzz_run.h"
#include "image_guest.h"

using image_test::ImageGuest;
using image_test::ImageReport;
using kelprun::u32;
using kelprun::u8;

namespace {

// Small enough that clearing it on every input stays cheap; larger pictures are refused for
// want of memory, which the run checks too.
constexpr u32 kHeapBytes = 256u << 10;

struct Block {
  u32 start;
  u32 end;
};

bool inside(const std::vector<Block>& blocks, u32 address, u32 bytes) {
  for (const Block& b : blocks) {
    if (address >= b.start && address + bytes <= b.end) return true;
  }
  return false;
}

Block block_of(ImageGuest& guest, u32 header) { return {header, header + guest.header(header).total_size}; }

// Every texture level, and every colour the last CLUT load takes, lies in the image's blocks.
void check_bind(ImageGuest& guest, u32 image) {
  bool written = false;
  const std::vector<u32> words = guest.bind(image, 0xFFFF, 1024, written);
  if (!written) std::abort();
  const ImageReport r = guest.report(image);
  std::vector<Block> pictures{block_of(guest, r.picture)};
  std::vector<Block> palettes;
  if (r.palette != 0) palettes.push_back(block_of(guest, r.palette));
  if (r.video != 0) {
    pictures.push_back(block_of(guest, guest.runtime_word(r.video)));
    if (r.palette != 0) palettes.push_back(block_of(guest, guest.runtime_word(r.video + 4)));
  }
  u32 last_clut = 0, last_blocks = 0;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const u32 command = words[i] >> 24;
    const u32 address = (words[i + 1] >> 16 & 0xF) << 24 | (words[i] & 0xFFFFFF);
    if (command >= 0xA0 && command <= 0xA7 && !inside(pictures, address, 1)) std::abort();
    if (command == 0xB0) last_clut = address;
    if (command == 0xC4) last_blocks = words[i] & 0x3F;
  }
  if (last_clut != 0 && !inside(palettes, last_clut, 32 * last_blocks)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static ImageGuest guest;
  static kelprun::RamSnapshot start = set_up_once(guest, guest.guest().runtime().memory, kHeapBytes);
  return fuzz_one_input(guest, start, data, size, 3, [](u8 control, const std::vector<u8>& file) {
    const u32 image = guest.load(file, control & 3);
    if (image == 0) return;
    guest.set(image, image_test::kStateFlags, (control & 0x10) != 0 ? 0xF07 : 0);
    guest.set(image, image_test::kNextFrame, 1);
    guest.set(image, image_test::kNextPaletteFrame, 1);
    guest.prepare(image, control >> 2 & 3);
    check_bind(guest, image);
    const u32 twin = guest.copy(image, 3);
    check_bind(guest, twin);
    guest.release(twin);
    guest.release(image);
  });
}
