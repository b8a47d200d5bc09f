/*
 * Checks a rendered frame against a stored PNG and reports the outcome as text, where an empty
 * string means success. Both comparisons go through the PNG reader and reject a differing byte
 * count before any pixel is read. The tolerant one hands over to the exact one when a write folder
 * is given, so saving is done in one place.
 */
#include "support/rgba_golden.h"

#include <cstdlib>
#include <cstring>

#include "support/png_reader.h"

namespace test_support {

std::string rgba_golden_difference(const std::vector<std::uint32_t>& rgba, std::int32_t width, std::int32_t height,
                                   const std::filesystem::path& golden,
                                   const std::optional<std::string_view>& write_to, const RgbaPngSaver& save) {
  // Viewing the pixels as bytes gives R, G, B, A order only on a little-endian host, where
  // 0xAABBGGRR is stored lowest byte first.
  const std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(rgba.data()), rgba.size() * 4};
  if (write_to) {
    const std::filesystem::path out = std::filesystem::path(*write_to) / golden.filename();
    return save(out, bytes, width, height) ? "" : "could not write " + out.string();
  }
  const auto picture = read_png_rgba(golden);
  if (!picture) return "no golden picture at " + golden.string();
  if (picture->pixels.size() != bytes.size()) return "the golden picture's size differs: " + golden.string();
  if (std::memcmp(picture->pixels.data(), bytes.data(), bytes.size()) != 0) return "the frame differs from " + golden.string();
  return "";
}

std::string rgba_near_golden_difference(const std::vector<std::uint32_t>& rgba, std::int32_t width,
                                        std::int32_t height, const std::filesystem::path& golden,
                                        const std::optional<std::string_view>& write_to, const RgbaPngSaver& save,
                                        std::int32_t compared_width) {
  if (write_to) return rgba_golden_difference(rgba, width, height, golden, write_to, save);
  const auto picture = read_png_rgba(golden);
  if (!picture) return "no golden picture at " + golden.string();
  if (picture->pixels.size() != rgba.size() * 4) return "the golden picture's size differs: " + golden.string();
  // A negative width, the default, means whole rows.
  const std::size_t columns = compared_width < 0 ? static_cast<std::size_t>(width) : static_cast<std::size_t>(compared_width);
  std::size_t further = 0;
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    if (i % static_cast<std::size_t>(width) >= columns) continue;
    for (int c = 0; c < 3; ++c) {
      // Channel c is bits 8c to 8c+7 of the pixel and byte c of the PNG's four; alpha is not
      // compared. A difference of 8 passes, 9 does not.
      if (std::abs(static_cast<int>(rgba[i] >> (8 * c) & 0xFF) - picture->pixels[4 * i + c]) > 8) {
        ++further;
        // One bad channel is enough: a pixel counts once however many channels differ.
        break;
      }
    }
  }
  // The division rounds down: 480 x 272 gives 130560 / 2000 = 65, so 65 pixels pass and 66 fail.
  if (further > columns * static_cast<std::size_t>(height) / 2000) {
    return std::to_string(further) + " pixels further than one 5-bit step from " + golden.string();
  }
  return "";
}

}  // namespace test_support
