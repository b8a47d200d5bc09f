/*
 * Converts the entries to the SfoMap that write_param_sfo serialises, choosing the kind from the
 * variant's held type.
 */
#include "talvok/disc_writer/psf_writer.h"

#include "kelprun/error.h"
#include "talvok/psf/param_sfo.h"

namespace talvok::disc_writer {

std::string write_psf(std::vector<PsfEntry> entries) {
  SfoMap map;
  for (auto& entry : entries) {
    SfoValue value;
    if (const auto* number = std::get_if<kelprun::u32>(&entry.value)) {
      value.kind = SfoKind::kInteger;
      value.integer = *number;
      value.max_length = 4;
    } else {
      value.kind = SfoKind::kString;
      value.text = std::get<std::string>(std::move(entry.value));
      // Room for the text and its terminator, rounded up to a multiple of 4: nine characters need
      // 10 bytes and get 12.
      value.max_length = static_cast<kelprun::u32>((value.text.size() + 1 + 3) & ~std::size_t{3});
    }
    map[std::move(entry.key)] = std::move(value);
  }
  const auto bytes = write_param_sfo(map);
  // A failed write becomes an exception, not an empty string.
  if (!bytes) throw kelprun::Error("PSF entries too large for a PARAM.SFO");
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace talvok::disc_writer
