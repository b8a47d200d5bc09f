#include <cstring>

#include "talvok/viewer/faces.h"

namespace talvok {

using kelprun::u8;

namespace {

constexpr std::size_t kRecordHeader = 80;
constexpr std::size_t kPicturePrologue = 16;  // the TIM2 file header before the picture header

u32 word_at(std::span<const u8> bytes, std::size_t at) {
  return static_cast<u32>(bytes[at]) | static_cast<u32>(bytes[at + 1]) << 8 | static_cast<u32>(bytes[at + 2]) << 16 |
         static_cast<u32>(bytes[at + 3]) << 24;
}

u32 half_at(std::span<const u8> bytes, std::size_t at) {
  return static_cast<u32>(bytes[at]) | static_cast<u32>(bytes[at + 1]) << 8;
}

std::string record_name(std::span<const u8> bytes, std::size_t record) {
  const char* name = reinterpret_cast<const char*>(bytes.data() + record + 16);
  return std::string(name, strnlen(name, 16));
}

// The sheet of the record at `record` whose payload starts at `payload`; false when its sizes
// do not fit the entry. The sizes are summed in 64 bits so that no disc value wraps the test.
bool sheet_of(std::span<const u8> bytes, std::size_t payload, FaceSheet& sheet) {
  if (payload + 64 > bytes.size()) return false;
  const std::uint64_t palette_size = word_at(bytes, payload + 20);
  const std::uint64_t image_size = word_at(bytes, payload + 24);
  const std::uint64_t header_size = half_at(bytes, payload + 28);
  const std::uint64_t colours = half_at(bytes, payload + 30);
  if (image_size < 64) return false;
  const std::uint64_t image = payload + kPicturePrologue + header_size;
  const std::uint64_t palette = image + image_size;
  if (palette + palette_size > bytes.size()) return false;
  sheet.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(image),
                      bytes.begin() + static_cast<std::ptrdiff_t>(palette));
  if (colours == 0) return true;
  const std::uint64_t entry = palette_size / colours;
  for (std::uint64_t i = 0; i < 16 && i < colours && entry > 2; ++i) {
    const std::size_t at = static_cast<std::size_t>(palette + entry * i);
    sheet.first_colours.push_back({bytes[at], bytes[at + 1], bytes[at + 2]});
  }
  return true;
}

}  // namespace

std::vector<FaceSheet> read_face_sheets(std::span<const u8> entry, std::string_view prefix) {
  std::vector<FaceSheet> sheets;
  if (entry.size() < 16) return sheets;
  const u32 count = word_at(entry, 0);
  std::uint64_t record = 16;
  for (u32 i = 0; i < count; ++i) {
    if (record + kRecordHeader > entry.size()) break;
    const std::size_t at = static_cast<std::size_t>(record);
    const std::string name = record_name(entry, at);
    if (name.compare(0, prefix.size(), prefix) == 0 && name.size() >= prefix.size()) {
      FaceSheet sheet;
      sheet.name = name;
      if (sheet_of(entry, at + kRecordHeader, sheet)) sheets.push_back(std::move(sheet));
    }
    // The next record must start inside the entry past this one's header: a size that would
    // wrap or stand still ends the walk.
    record += kRecordHeader + static_cast<std::uint64_t>(word_at(entry, at));
  }
  return sheets;
}

}  // namespace talvok
