/*
 * Moves names and texts between the guest's request block and host strings, and checks its key
 * fields, at the offsets declared in the header.
 */
#include "savedata_request.h"

#include <algorithm>
#include <vector>

namespace talvok::savedata_request {

SavedataNames read_names(const kelprun::GuestMemory& memory, u32 request) {
  return {memory.read_string(request + kGameName, kGameNameWidth),
          memory.read_string(request + kSaveName, kSaveNameWidth),
          memory.read_string(request + kFileName, kFileNameWidth)};
}

std::string read_text_field(const kelprun::GuestMemory& memory, u32 at, u32 width) {
  std::string out;
  for (u32 i = 0; i < width; ++i) {
    const char c = static_cast<char>(memory.load8(at + i));
    if (c == 0) break;
    out += c;
  }
  return out;
}

void write_text_field(kelprun::GuestMemory& memory, u32 at, u32 width, const std::string& text) {
  // The full width is written, so the rest of a longer earlier text is wiped. Text that fills or
  // exceeds the field is cut and leaves no NUL, which read_text_field accepts.
  std::vector<kelprun::u8> field(width, 0);
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), width), field.begin());
  memory.copy_in(at, field);
}

void write_save_name(kelprun::GuestMemory& memory, u32 request, const std::string& save) {
  write_text_field(memory, request + kSaveName, kSaveNameWidth, save == "<>" ? std::string() : save);
}

bool key_rule_holds(const kelprun::GuestMemory& memory, u32 request, u32 size) {
  if (size < kSizeFull) return true;
  const u32 version = memory.load32(request + kSecureVersion);
  if (version > 3) return false;
  if (version == 1) return true;
  // Version 1 has already passed; for 0, 2 and 3 a single nonzero byte among the 16 is enough.
  for (u32 i = 0; i < kKeySize; ++i) {
    if (memory.load8(request + kKey + i) != 0) return true;
  }
  return false;
}

}  // namespace talvok::savedata_request
