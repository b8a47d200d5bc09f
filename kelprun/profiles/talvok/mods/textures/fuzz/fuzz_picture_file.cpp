// Fuzzed picture files (PNG, DDS): a decoded picture has its stated size and pixel count; and
// the input's first 16 bytes as a BC1, BC2 and BC3 block decode as the reference decoder does.
#include <squish.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pictures/block_decode.h"
#include "talvok/texture_mods/picture_file.h"

namespace {

void compare_block(talvok::BlockKind kind, int flags, const std::uint8_t* block) {
  const std::array<kelprun::u32, 16> ours = talvok::decode_block(kind, block);
  squish::u8 reference[64];
  squish::Decompress(reference, block, flags);
  if (std::memcmp(ours.data(), reference, sizeof reference) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<talvok::RgbaPicture> picture = talvok::decode_picture_bytes({data, size});
  if (picture) {
    if (picture->width < 1 || picture->height < 1 || picture->width > talvok::kPictureSideLimit ||
        picture->height > talvok::kPictureSideLimit ||
        picture->pixels.size() != static_cast<std::size_t>(picture->width) * picture->height) {
      std::abort();
    }
  }
  if (size >= 16) {
    compare_block(talvok::BlockKind::bc1, squish::kDxt1, data);
    compare_block(talvok::BlockKind::bc2, squish::kDxt3, data);
    compare_block(talvok::BlockKind::bc3, squish::kDxt5, data);
  }
  return 0;
}
