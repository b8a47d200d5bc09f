#include "talvok/merge/merged_reads.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "kelprun/runtime.h"
#include "merge_text.h"
#include "talvok/disc/disc_files.h"
#include "talvok/disc/disc_path.h"
#include "talvok/disc/fpk.h"
#include "talvok/merge/rebuild_pack.h"

namespace talvok {

namespace {

constexpr u32 kListHeader = 12;
constexpr u32 kListEntry = 136;
constexpr u32 kListName = 128;
constexpr u64 kSector = 2048;

struct ListEntry {
  std::string name;
  u64 at = 0;  // of the entry in the list's bytes
};

std::vector<ListEntry> list_entries(std::span<const u8> bytes) {
  std::vector<ListEntry> entries;
  for (u64 k = 0; kListHeader + kListEntry * (k + 1) <= bytes.size(); ++k) {
    const u64 at = kListHeader + kListEntry * k;
    const char* name = reinterpret_cast<const char*>(bytes.data() + at);
    entries.push_back({std::string(name, strnlen(name, kListName)), at});
  }
  return entries;
}

// An entry's sector and size words.
u32 entry_sector(std::span<const u8> list, const ListEntry& entry) { return read_le32(list, entry.at + kListName); }
u32 entry_size(std::span<const u8> list, const ListEntry& entry) { return read_le32(list, entry.at + kListName + 4); }

bool matches(const MergePack& pack, const ListEntry& entry) {
  return names_match_at_component(entry.name, pack.path);
}

// A pack path that names several entries (the part after a "/" that several packs share)
// would serve one pack for all of them: such a pack stays as on the disc.
void leave_ambiguous_packs(const std::vector<ListEntry>& entries) {
  for (MergePack& pack : merge_config().packs) {
    if (pack.left_as_on_disc || pack.added) continue;
    const auto count = std::count_if(entries.begin(), entries.end(),
                                     [&](const ListEntry& e) { return matches(pack, e); });
    if (count < 2) continue;
    pack.left_as_on_disc = true;
    merge_log("[merge] " + in_quotes(pack.path) + " matches " + std::to_string(count) +
              " sector.lst entries, left as on the disc");
  }
}

std::optional<std::vector<u8>> disc_pack(kelprun::Runtime& runtime, DiscFiles& disc, u32 sector, u32 size,
                                         std::string& message) {
  if (size <= kMergeMaxPackBytes) {
    std::vector<u8> bytes(size);
    if (disc.read_sectors(runtime, sector, bytes)) return bytes;
  }
  message = "cannot be read from the disc";
  return std::nullopt;
}

std::optional<std::vector<u8>> build_pack(kelprun::Runtime& runtime, DiscFiles& disc, std::span<const u8> list,
                                          const MergePack& pack, const ListEntry& entry, std::string& message,
                                          std::string& failed_section) {
  std::optional<std::vector<u8>> source;
  if (pack.from_translation) {
    if (pack.patches.empty() && pack.pictures.empty()) return pack.translation_bytes;
    source = pack.translation_bytes;
  } else {
    source = disc_pack(runtime, disc, entry_sector(list, entry), entry_size(list, entry), message);
    if (!source) return std::nullopt;
  }
  auto built = rebuild_pack(*source, pack.patches, pack.pictures, message, &failed_section);
  if (built && built->size() > kMergeMaxPackBytes) {
    message = "too large";
    return std::nullopt;
  }
  return built;
}

std::string blamed_section(const MergePack& pack) {
  for (auto it = pack.pictures.rbegin(); it != pack.pictures.rend(); ++it) {
    if (!it->section.empty()) return it->section;
  }
  for (auto it = pack.patches.rbegin(); it != pack.patches.rend(); ++it) {
    if (!it->section.empty()) return it->section;
  }
  return "";
}

// Pass 1: every changed disc pack built once; a failing section is left off and the pass
// starts again without it.
void build_disc_packs(kelprun::Runtime& runtime, DiscFiles& disc, std::span<const u8> list,
                      const std::vector<ListEntry>& entries) {
  auto& packs = merge_config().packs;
  bool again = true;
  while (again) {
    again = false;
    for (const ListEntry& entry : entries) {
      for (std::size_t i = 0; i < packs.size() && !again; ++i) {
        MergePack& pack = packs[i];
        if (!pack.data_file.empty() || !pack.bytes.empty() || pack.left_as_on_disc || !matches(pack, entry)) continue;
        std::string message;
        std::string failed_section;
        if (auto built = build_pack(runtime, disc, list, pack, entry, message, failed_section)) {
          pack.bytes = std::move(*built);
          continue;
        }
        // The section of the change that failed; the pack's own fault is the last section's.
        const std::string section = failed_section.empty() ? blamed_section(pack) : failed_section;
        if (!section.empty()) {
          for (MergePack& other : packs) {
            if (other.data_file.empty()) other.bytes.clear();
          }
          leave_section_off(section, entry.name + ": " + message);
          again = true;
        } else if (!pack.from_translation) {
          pack.left_as_on_disc = true;
          merge_log("[merge] " + in_quotes(entry.name) + " left as on the disc: " + message);
        } else {
          pack.bytes = pack.translation_bytes;
          merge_log("[merge] " + in_quotes(entry.name) + " left as the translation has it: " + message);
        }
      }
      if (again) break;
    }
  }
}

void point_entries(std::span<u8> list, const std::vector<ListEntry>& entries) {
  for (const ListEntry& entry : entries) {
    for (MergePack& pack : merge_config().packs) {
      if (pack.bytes.empty() || pack.left_as_on_disc || !matches(pack, entry)) continue;
      const u32 sector = entry_sector(list, entry);
      const u32 size = entry_size(list, entry);
      std::string line = "[merge] " + in_quotes(entry.name) + " sector " + std::to_string(sector) + " size " +
                         std::to_string(size) + " -> sector " + std::to_string(pack.base_sector) + " size " +
                         std::to_string(pack.bytes.size()) +
                         (pack.data_file.empty() ? " (disc copy" : " (" + pack.data_file);
      if (!pack.patches.empty()) line += ", " + std::to_string(pack.patches.size()) + " words changed";
      if (!pack.pictures.empty()) line += ", " + std::to_string(pack.pictures.size()) + " pictures replaced";
      merge_log(line + ")");
      write_le32(list, entry.at + kListName, pack.base_sector);
      write_le32(list, entry.at + kListName + 4, static_cast<u32>(pack.bytes.size()));
      ++pack.entries_rewritten;
    }
  }
}

void append_added_packs(std::span<u8> bytes, u32 first_added) {
  u64 at = first_added;
  for (MergePack& pack : merge_config().packs) {
    if (!pack.added) continue;
    if (at + kListEntry > bytes.size()) break;
    const std::span<u8> record = bytes.subspan(at, kListEntry);
    std::fill(record.begin(), record.end(), 0);
    std::memcpy(record.data(), pack.path.data(), std::min<std::size_t>(pack.path.size(), kListName - 1));
    write_le32(record, kListName, pack.base_sector);
    write_le32(record, kListName + 4, static_cast<u32>(pack.bytes.size()));
    merge_log("[merge] " + in_quotes(pack.path) + " added: sector " + std::to_string(pack.base_sector) + " size " +
              std::to_string(pack.bytes.size()) + " (" + pack.data_file + ")");
    ++pack.entries_rewritten;
    at += kListEntry;
  }
}

}  // namespace

u32 sector_list_growth() {
  const MergeConfig& merge = merge_config();
  if (!merge.on) return 0;
  const auto added = std::count_if(merge.packs.begin(), merge.packs.end(), [](const MergePack& p) { return p.added; });
  return static_cast<u32>(added) * kListEntry;
}

bool merge_rewrites_sector_list(std::string_view path) {
  const MergeConfig& merge = merge_config();
  return merge.on && !merge.packs.empty() && names_match_at_component(path, "sector.lst");
}

void merge_sector_list(kelprun::Runtime& runtime, DiscFiles& disc, std::span<u8> bytes, u32 first_added) {
  const std::vector<ListEntry> entries = list_entries(bytes.first(std::min<u64>(first_added, bytes.size())));
  leave_ambiguous_packs(entries);
  build_disc_packs(runtime, disc, bytes, entries);
  point_entries(bytes, entries);
  append_added_packs(bytes, first_added);
}

bool read_merged_sectors(u32 first, u32 count, std::span<u8> out) {
  if (first < kMergeFirstSector) return false;
  for (MergePack& pack : merge_config().packs) {
    if (first < pack.base_sector || first - pack.base_sector >= kMergeWindowSectors) continue;
    std::fill(out.begin(), out.end(), 0);
    const u64 offset = static_cast<u64>(first - pack.base_sector) * kSector;
    if (offset < pack.bytes.size()) {
      const u64 length = std::min<u64>(out.size(), pack.bytes.size() - offset);
      std::memcpy(out.data(), pack.bytes.data() + offset, length);
    }
    ++pack.reads;
    pack.sectors_read += count;
    return true;
  }
  return false;
}

std::vector<std::string> merge_files_for_character(std::string_view id) {
  std::vector<std::string> files;
  const MergeConfig& merge = merge_config();
  if (!merge.on || id.empty() || id == "-") return files;
  const std::string part = "chr/" + std::string(id) + "/";
  for (const MergePack& pack : merge.packs) {
    if (!pack.data_file.empty() && pack.path.find(part) != std::string::npos) files.push_back(pack.data_file);
  }
  return files;
}

}  // namespace talvok
