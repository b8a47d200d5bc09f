#include "support/rgba_golden.h"

#include <cstring>

#include "support/png_reader.h"

namespace test_support {

std::string rgba_golden_difference(const std::vector<std::uint32_t>& rgba, std::int32_t width, std::int32_t height,
                                   const std::filesystem::path& golden,
                                   const std::optional<std::string_view>& write_to, const RgbaPngSaver& save) {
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

}  // namespace test_support
