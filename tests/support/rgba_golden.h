// The frames of booted scenes (0xAABBGGRR pixels) against their golden PNG pictures.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// Writes RGBA rows as a PNG file (the project's writer, handed in by the test).
using RgbaPngSaver = std::function<bool(const std::filesystem::path&, std::span<const std::uint8_t>, std::int32_t,
                                        std::int32_t)>;

// With a folder in `write_to` the frame is saved there under the golden's file name, to be
// looked at before it replaces the golden; else it is compared with the golden byte for byte.
// Empty when saved or equal; else what went wrong.
std::string rgba_golden_difference(const std::vector<std::uint32_t>& rgba, std::int32_t width, std::int32_t height,
                                   const std::filesystem::path& golden,
                                   const std::optional<std::string_view>& write_to, const RgbaPngSaver& save);

// As rgba_golden_difference, but for a GPU's frame: each colour channel within one 5-bit step
// (8) of the golden's, but for at most one pixel in 2000 where the rasterizer rounds an edge
// otherwise. With `compared_width`, only each row's first that many pixels count.
std::string rgba_near_golden_difference(const std::vector<std::uint32_t>& rgba, std::int32_t width,
                                        std::int32_t height, const std::filesystem::path& golden,
                                        const std::optional<std::string_view>& write_to, const RgbaPngSaver& save,
                                        std::int32_t compared_width = -1);

}  // namespace test_support
