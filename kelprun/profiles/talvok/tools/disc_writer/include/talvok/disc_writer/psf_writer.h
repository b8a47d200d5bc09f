#pragma once
#include <string>
#include <variant>
#include <vector>

#include "kelprun/types.h"

namespace talvok::disc_writer {

struct PsfEntry {
  std::string key;
  std::variant<std::string, kelprun::u32> value;  // text (zero-terminated) or a 32-bit integer
};

// A PSF file (PARAM.SFO) holding the entries, sorted by key as the format wants.
std::string write_psf(std::vector<PsfEntry> entries);

}  // namespace talvok::disc_writer
