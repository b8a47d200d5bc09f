#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

// Writes 8-bit RGB rows as a PNG file (the project's writer, handed in by the test).
using PngSaver = std::function<bool(const std::filesystem::path&, const std::vector<std::uint8_t>& rgb, int width,
                                    int height)>;

// The frame's 0x00RRGGBB pixels as RGB bytes.
std::vector<std::uint8_t> rgb_bytes(const std::vector<std::uint32_t>& frame);

// Compares a frame, saved as PNG and read back, with the golden picture `golden_folder/name`
// pixel for pixel. Empty when equal; else the difference is said and the frame drawn is left
// in `actual_folder/name`, to be looked at and, when right, copied over the golden.
std::string golden_difference(const std::vector<std::uint32_t>& frame, int width, int height,
                              const std::filesystem::path& golden_folder, const std::filesystem::path& actual_folder,
                              const std::string& name, const PngSaver& save);

}  // namespace test_support
