#pragma once
#include <array>
#include <cstdint>
#include <vector>

// The save image as the game is to write it, built on the host from the record's rules: the
// key bytes drawn from the game's random generator until the key is neither 0 nor a body
// byte (plain after 1,024 tries), zero bytes kept, the others XORed with the key.
namespace save_test {

constexpr std::uint32_t kRecordBytes = 12928;
constexpr std::uint32_t kHeaderBytes = 32;
constexpr std::uint32_t kStampOffset = 64;
constexpr std::uint32_t kTickOffset = 8;
constexpr std::uint32_t kRandomOffset = 16;

using Bytes = std::vector<std::uint8_t>;

struct ModelImage {
  Bytes image;
  std::uint32_t seed_after;
};

// The scramble bytes of game/data/save_constants.csv.
std::array<std::uint8_t, 2> scramble_bytes();
// The image of a whole record (header and body) from the generator's seed.
ModelImage model_image(const Bytes& record, std::uint32_t seed);
// The plain body of an image, 12,896 bytes, and the 16-bit sum of those bytes.
Bytes model_decode(const Bytes& image, std::uint16_t& sum);

}  // namespace save_test
