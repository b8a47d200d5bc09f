// The save image recompiled and under qemu-mipsel against the host's model of it: images of
// records from a fixed generator, then the edge cases, one row each.
#include <gtest/gtest.h>

#include "game_save_image_program_program.h"
#include "save_model.h"
#include "support/guest_program_run.h"

namespace {

using save_test::Bytes;
using save_test::kHeaderBytes;
using save_test::kRecordBytes;

std::uint32_t fnv(const Bytes& bytes, std::size_t first = 0, std::size_t count = SIZE_MAX) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = first; i < bytes.size() && i - first < count; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  return hash;
}

// The program's record n.
Bytes fill_record(std::uint32_t n) {
  const std::uint32_t zeros = 2 + n % 3;
  const std::uint32_t values = std::min(8u << n, 255u);
  std::uint32_t state = n + 1;
  Bytes record(kRecordBytes);
  for (auto& byte : record) {
    state = state * 1103515245u + 12345u;
    const std::uint32_t draw = state >> 16;
    byte = draw % zeros == 0 ? 0 : static_cast<std::uint8_t>(1 + draw % values);
  }
  return record;
}

void put_image(std::vector<std::uint32_t>& out, const Bytes& image) {
  out.insert(out.end(), {image[0], image[1], static_cast<std::uint32_t>(image[24] | image[25] << 8), fnv(image)});
}

std::vector<std::uint32_t> expected_words() {
  std::vector<std::uint32_t> out;
  std::uint32_t seed = 0;
  for (std::uint32_t n = 0; n < 6; ++n) {
    const save_test::ModelImage model = save_test::model_image(fill_record(n), 0x1000u * n + 77u);
    put_image(out, model.image);
    out.push_back(model.seed_after);
    seed = model.seed_after;
  }
  // Every non-zero value in the body: 1,024 failed draws, then plain; it decodes whole and its
  // B does not matter.
  Bytes every(kRecordBytes, 0);
  for (std::uint32_t i = kHeaderBytes; i < kRecordBytes; ++i) every[i] = static_cast<std::uint8_t>(1 + i % 255);
  const save_test::ModelImage plain = save_test::model_image(every, seed);
  EXPECT_EQ(plain.image[0], 0xFF);
  put_image(out, plain.image);
  out.insert(out.end(), {1, 1});
  // An all-zero body decodes to zeros with sum 0 whatever the key bytes.
  const std::uint32_t zeros = fnv(Bytes(kRecordBytes - kHeaderBytes, 0));
  out.insert(out.end(), {0, zeros, 0, zeros, 0, zeros});
  // The same save, then one flipped body byte.
  out.insert(out.end(), {1, 3});
  // Another version: the same stamp, applied without its body, the header from the stamp.
  out.insert(out.end(), {1, 1, 0x55, 7});
  // Right after start-up, then a save compared after its commit.
  out.insert(out.end(), {0, 1});
  return out;
}

std::vector<std::uint32_t> words(const std::vector<kelprun::u8>& bytes, std::size_t count) {
  std::vector<std::uint32_t> out = test_support::result_words(bytes);
  out.resize(count);
  return out;
}

TEST(SaveImageProgram, RecompiledAndQemuEqualTheModel) {
  const std::vector<std::uint32_t> expected = expected_words();
  const auto run = test_support::run_recompiled(game_save_image_program_program(), test_support::install_game_program_services,
                                                100000000);
  EXPECT_EQ(run.stop_reason, test_support::kThreadReturned);
  EXPECT_EQ(words(run.result, expected.size()), expected);
  EXPECT_EQ(words(test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_SAVE_IMAGE_PROGRAM_LINUX_ELF), expected.size()),
            expected);
}

}  // namespace
