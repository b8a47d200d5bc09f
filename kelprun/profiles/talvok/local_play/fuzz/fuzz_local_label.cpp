// The title menu's label painter on any picture record: the bytes as the record itself, or
// (the first byte's bit 1) as the palette and pixels of a well-formed 256 x 128 picture, so
// that every palette reaches the composing; bit 0 asks for the translated labels. Whatever it
// answers, a painted picture has no message, a refused one is left as it was, and the record
// keeps its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixed_advance_rasterizer.h"
#include "support/menu_disc.h"
#include "talvok/local_play/local_label.h"

namespace {

std::vector<std::uint8_t> well_formed(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint32_t> palette(256);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    for (std::size_t b = 0; b < 4; ++b) {
      const std::size_t at = 4 * i + b;
      palette[i] |= static_cast<std::uint32_t>(at < size ? data[at] : 0) << (8 * b);
    }
  }
  std::vector<std::uint8_t> indices(256 * 128, 0);
  for (std::size_t i = 0; i < indices.size() && 1024 + i < size; ++i) indices[i] = data[1024 + i];
  std::vector<std::uint8_t> record(80, 0);
  const std::vector<std::uint8_t> tim2 = test_support::indexed_tim2(256, 128, palette, indices);
  record.insert(record.end(), tim2.begin(), tim2.end());
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool translated = (data[0] & 1) != 0;
  std::vector<std::uint8_t> record =
      (data[0] & 2) != 0 ? well_formed(data + 1, size - 1) : std::vector<std::uint8_t>(data + 1, data + size);
  const std::vector<std::uint8_t> before = record;
  talvok::testing::FixedAdvanceRasterizer text({"Yu Gothic", "Segoe UI"});
  std::string message;
  const bool painted = talvok::draw_local_label(record, message, translated, &text);
  const bool refused = message == "not a TIM2 picture" ||
                       message == "not the 256x128 picture of 256 colours expected" ||
                       message == "the label's rows are not empty";
  if (painted != message.empty() || (refused && record != before) || record.size() != before.size()) std::abort();
  return 0;
}
