/*
 * Checks a drawn frame against a stored PNG by turning it into RGB bytes, saving it to a temporary
 * folder and reading it back before the golden is opened. A failure of the saver is thus reported
 * apart from a real difference in the picture.
 */
#include "support/golden_picture.h"

#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace test_support {

std::vector<std::uint8_t> rgb_bytes(const std::vector<std::uint32_t>& frame) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(frame.size() * 3);
  for (std::uint32_t p : frame) {
    // The top byte is dropped: 0x00112233 becomes 0x11, 0x22, 0x33.
    rgb.insert(rgb.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                           static_cast<std::uint8_t>(p)});
  }
  return rgb;
}

std::string golden_difference(const std::vector<std::uint32_t>& frame, int width, int height,
                              const std::filesystem::path& golden_folder, const std::filesystem::path& actual_folder,
                              const std::string& name, const PngSaver& save) {
  const std::vector<std::uint8_t> rgb = rgb_bytes(frame);
  const TempDir dir;
  const std::filesystem::path drawn = dir.path() / name;
  if (!save(drawn, rgb, width, height)) return "the frame could not be saved as " + drawn.string();
  const auto back = read_png(drawn);
  if (!back || back->pixels != rgb) return "the saved frame does not read back as drawn";
  const auto expected = read_png(golden_folder / name);
  // Equal bytes are not enough, since a 2x3 and a 3x2 picture can hold the same ones. An
  // unreadable golden counts as a difference.
  if (expected && expected->width == width && expected->height == height && expected->pixels == rgb) return {};
  const std::filesystem::path actual = actual_folder / name;
  // Replaces the picture of an earlier run; a failed copy throws.
  std::filesystem::copy_file(drawn, actual, std::filesystem::copy_options::overwrite_existing);
  return name + " differs from its golden in " + golden_folder.string() + "; the frame drawn is " + actual.string();
}

}  // namespace test_support
