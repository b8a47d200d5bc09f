/*
 * Looks up one text value straight from the index, without building a map. An unusable match is
 * passed over, so the first usable entry of the key wins.
 */
#include "psf_index.h"
#include "talvok/psf/param_sfo.h"

namespace talvok {

std::string read_psf_string(std::span<const kelprun::u8> bytes, std::string_view key) {
  const auto header = psf::read_header(bytes);
  if (!header) return {};
  const kelprun::u64 size = bytes.size();
  for (kelprun::u64 i = 0;; ++i) {
    const auto entry = psf::read_entry(bytes, *header, i);
    // This is the loop's end: read_entry gives nothing past the count or the bytes.
    if (!entry) return {};
    if (entry->key_at >= size || psf::text_at(bytes, entry->key_at) != key) continue;
    if (entry->format == psf::kFormatInteger) continue;
    if (entry->data_at + entry->used_length > size) continue;
    return std::string(psf::text_at(bytes, entry->data_at, entry->used_length));
  }
}

}  // namespace talvok
