/*
 * Computes on the host the image the game should make of a record, and decodes such an image
 * again. Both directions derive one key from the image's first two bytes and two constants in a
 * data file, and treat a first byte of 0xFF as key 0. The random seed is passed in and handed
 * back, so successive images can continue one sequence.
 */
#include "save_model.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace save_test {
namespace {

// Wraps modulo 2^32 and returns the upper half: seed 0 becomes 2531011 and yields 38.
std::uint32_t next(std::uint32_t& seed) {
  seed = seed * 214013u + 2531011u;
  return (seed >> 16) & 0xFFFF;
}

std::uint8_t key_of(std::uint8_t a, std::uint8_t b) {
  const auto s = scramble_bytes();
  return static_cast<std::uint8_t>(a + s[0] + b + s[1]);
}

}  // namespace

std::array<std::uint8_t, 2> scramble_bytes() {
  std::ifstream in(std::string(TALVOK_GAME_DATA_DIR) + "/save_constants.csv");
  std::string line;
  while (std::getline(in, line)) {
    // The row's hex value is split high byte first: 1A2B would give 0x1A and 0x2B.
    if (line.rfind("scramble,", 0) == 0) {
      const std::uint32_t v = std::stoul(line.substr(9), nullptr, 16);
      return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    }
  }
  throw std::runtime_error("no scramble row in save_constants.csv");
}

ModelImage model_image(const Bytes& record, std::uint32_t seed) {
  Bytes stamped = record;
  // The stamp is filled in before the scan and the sum, so both cover it.
  for (std::uint32_t i = 0; i < 8; ++i) stamped[kStampOffset + i] = record[kTickOffset + i];
  for (std::uint32_t i = 0; i < 4; ++i) stamped[kStampOffset + 8 + i] = record[kRandomOffset + i];
  bool present[256] = {};
  for (std::uint32_t i = kHeaderBytes; i < kRecordBytes; ++i) present[stamped[i]] = true;
  // A plain image keeps the last draw's B.
  std::uint8_t a = 0xFF, b = 0;
  for (int tries = 0; tries < 1024; ++tries) {
    // Masked to 0..127, so a drawn A cannot be mistaken for the plain mark 0xFF. A is drawn before
    // B; swapping them would change every image.
    const std::uint8_t draw_a = static_cast<std::uint8_t>(next(seed) & 0x7F);
    b = static_cast<std::uint8_t>(next(seed));
    const std::uint8_t key = key_of(draw_a, b);
    // A key equal to a body byte would turn that byte into 0, which decodes as 0 and loses it.
    if (key != 0 && !present[key]) {
      a = draw_a;
      break;
    }
  }
  ModelImage out{Bytes(kRecordBytes, 0), seed};
  out.image[0] = a;
  out.image[1] = b;
  const std::uint8_t key = a == 0xFF ? 0 : key_of(a, b);
  std::uint16_t sum = 0;
  for (std::uint32_t i = kHeaderBytes; i < kRecordBytes; ++i) {
    const std::uint8_t plain = stamped[i];
    sum = static_cast<std::uint16_t>(sum + plain);
    out.image[i] = plain == 0 ? 0 : static_cast<std::uint8_t>(plain ^ key);
  }
  // The sum is of the unscrambled bytes modulo 65536, low byte first: 0x1234 is stored as 0x34,
  // 0x12.
  out.image[24] = static_cast<std::uint8_t>(sum);
  out.image[25] = static_cast<std::uint8_t>(sum >> 8);
  return out;
}

// Returns the body without its header and leaves comparing the sum with bytes 24 and 25 to the
// caller.
Bytes model_decode(const Bytes& image, std::uint16_t& sum) {
  const std::uint8_t key = image[0] == 0xFF ? 0 : key_of(image[0], image[1]);
  Bytes body(kRecordBytes - kHeaderBytes);
  sum = 0;
  for (std::uint32_t i = 0; i < body.size(); ++i) {
    const std::uint8_t stored = image[kHeaderBytes + i];
    body[i] = stored == 0 ? 0 : static_cast<std::uint8_t>(stored ^ key);
    sum = static_cast<std::uint16_t>(sum + body[i]);
  }
  return body;
}

}  // namespace save_test
