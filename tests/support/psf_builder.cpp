/*
 * Builds PSF files for tests, either well formed through the disc writer or byte by byte from
 * fields the test chooses, with no check that they agree.
 */
#include "support/psf_builder.h"

namespace test_support {
namespace {

void append_le(std::string& out, kelprun::u32 value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string build_psf(std::vector<PsfEntry> entries) { return talvok::disc_writer::write_psf(std::move(entries)); }

std::string build_raw_psf(kelprun::u32 key_table, kelprun::u32 data_table, kelprun::u32 count,
                          const std::vector<RawPsfEntry>& entries, const std::string& tail) {
  // The explicit length keeps the leading zero byte, which would otherwise end the literal at
  // once.
  std::string out("\0PSF", 4);
  append_le(out, 0x0101, 4);
  append_le(out, key_table, 4);
  append_le(out, data_table, 4);
  append_le(out, count, 4);
  for (const auto& entry : entries) {
    append_le(out, entry.key_offset, 2);
    append_le(out, entry.format, 2);
    // The one length fills both length fields. The header takes 20 bytes and an entry 16, so with
    // one entry the tail begins at 36.
    append_le(out, entry.used_length, 4);
    append_le(out, entry.used_length, 4);
    append_le(out, entry.data_offset, 4);
  }
  return out + tail;
}

}  // namespace test_support
