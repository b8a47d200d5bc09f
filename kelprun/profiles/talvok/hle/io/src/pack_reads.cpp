/*
 * Reads members of FPK packs, taking a pack's bytes from the merge configuration where they apply
 * and from the disc otherwise. One function fetches a single named entry, the other all entries
 * whose names end in a suffix. They choose differently: the first uses translation packs and
 * ignores `bytes`, while the second prefers non-empty `bytes`. Both clear `error` first and
 * explain a missing pack through it.
 */
#include "talvok/io/pack_reads.h"

#include "talvok/disc/disc_path.h"
#include "talvok/disc/fpk.h"
#include "talvok/io/disc_state.h"
#include "talvok/merge/merge_config.h"

namespace talvok {

using kelprun::u8;

std::optional<std::vector<u8>> read_pack_entry(kelprun::Runtime& runtime, std::string_view pack_path,
                                               std::string_view entry_name, std::string& error) {
  error.clear();
  for (const MergePack& pack : merge_config().packs) {
    if (pack.from_translation && names_match_at_component(pack_path, pack.path)) {
      return pack_entry(pack.translation_bytes, entry_name, error);
    }
  }
  const auto bytes = read_disc_file(runtime, pack_path, error);
  if (!bytes) {
    // A pack that is simply absent comes back without a text, so one is supplied here.
    if (error.empty()) error = "no such pack on the disc";
    return std::nullopt;
  }
  return pack_entry(*bytes, entry_name, error);
}

std::vector<std::pair<std::string, std::vector<u8>>> find_pack_entries(kelprun::Runtime& runtime,
                                                                      std::string_view pack_path,
                                                                      std::string_view suffix, std::string& error) {
  error.clear();
  std::vector<std::pair<std::string, std::vector<u8>>> found;
  const std::vector<u8>* chosen = nullptr;
  for (const MergePack& pack : merge_config().packs) {
    if (!names_match_at_component(pack_path, pack.path)) continue;
    if (!pack.bytes.empty()) {
      chosen = &pack.bytes;
    } else if (pack.from_translation) {
      chosen = &pack.translation_bytes;
    } else {
      // A configured pack with neither kind of bytes does not end the search; a later match may
      // still serve, and after that the disc.
      continue;
    }
    break;
  }
  // Declared outside the branch because `chosen` points into it until the last member is unpacked.
  std::optional<std::vector<u8>> disc;
  if (chosen == nullptr) {
    disc = read_disc_file(runtime, pack_path, error);
    if (!disc) {
      if (error.empty()) error = "no such pack";
      return found;
    }
    chosen = &*disc;
  }
  const auto table = read_fpk_table(*chosen, error);
  if (!table) return found;
  for (const FpkEntry& entry : *table) {
    if (!ends_with_ignoring_case(entry.name, suffix)) continue;
    std::vector<u8> bytes;
    // A member that does not unpack is left out of the result, and the others are still returned.
    if (unpack_fpk_member(*chosen, entry, bytes)) found.emplace_back(entry.name, std::move(bytes));
  }
  return found;
}

}  // namespace talvok
