#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/disc_writer/psf_writer.h"

namespace test_support {

using talvok::disc_writer::PsfEntry;

// A well-formed PARAM.SFO with these entries.
std::string build_psf(std::vector<PsfEntry> entries);

// One entry with every field chosen by the test, for PSF files that point where they should not.
struct RawPsfEntry {
  kelprun::u16 key_offset = 0;
  kelprun::u16 format = 0x0204;
  kelprun::u32 used_length = 0;
  kelprun::u32 data_offset = 0;
};

// A PSF header with the given table offsets and entry count, the entries, then `tail`
// (the bytes the offsets are meant to point into).
std::string build_raw_psf(kelprun::u32 key_table, kelprun::u32 data_table, kelprun::u32 count,
                          const std::vector<RawPsfEntry>& entries, const std::string& tail);

}  // namespace test_support
