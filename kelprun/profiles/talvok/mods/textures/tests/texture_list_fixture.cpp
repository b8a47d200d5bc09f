/*
 * Makes the pictures and list files the texture tests work on, inside each test's own temporary
 * folder, and sets the list up with its output caught. Files must be written before set_up for it
 * to find them.
 */
#include "texture_list_fixture.h"

#include "talvok/gpu/png_writer.h"

namespace talvok::test {

RgbaPicture TextureListTest::pattern(int width, int height, kelprun::u32 seed) {
  RgbaPicture picture{width, height, std::vector<kelprun::u32>(static_cast<std::size_t>(width) * height)};
  // The product is cut to 32 bits. The factor is odd, so no two pixels of a picture are equal and
  // a swapped or shifted pixel shows.
  for (std::size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = static_cast<kelprun::u32>((i + seed) * 2654435761u);
  return picture;
}

void TextureListTest::write_picture(const std::string& name, const RgbaPicture& picture) const {
  const std::filesystem::path path = folder() / name;
  std::filesystem::create_directories(path.parent_path());
  // A failed ASSERT leaves only this helper; the calling test runs on.
  ASSERT_TRUE(write_png_rgba(path, {reinterpret_cast<const kelprun::u8*>(picture.pixels.data()), picture.byte_size()},
                             picture.width, picture.height));
}

void TextureListTest::write_pack_file(const std::string& name, const std::string& text) const {
  const std::filesystem::path path = folder() / "packs" / name;
  std::filesystem::create_directories(path.parent_path());
  dir_.write_file("packs/" + name, text);
}

std::string TextureListTest::set_up() {
  return printed([] { textures_setup(); });
}

}  // namespace talvok::test
