/*
 * Reads the merge configuration line by line into the process-wide merge record. load_merge_config
 * splits each line into tokens and hands them to a MergeLoader, whose handlers check them and add
 * packs, memory words and holds. Once the lines are read, finish drops the sections left off,
 * gives each pack its sector window and rebuilds the packs whose bytes came from a file. A failure
 * empties the tables, except that an unobtainable picture record inside a section costs just that
 * section. Loading adds to what the record already holds, so a second run resets it first.
 */
#include "talvok/merge/merge_config.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "kelprun/env.h"
#include "kelprun/limited_file.h"
#include "merge_text.h"
#include "talvok/disc/fpk.h"
#include "talvok/merge/rebuild_pack.h"
#include "talvok/merge/translation.h"

namespace talvok {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSectorListNameLimit = 128;

// One reading of the file: the place of the current line, the data folder, the section, and
// the sections a failing picture line left off.
struct MergeLoader {
  fs::path config;
  fs::path data_folder;
  std::string section;
  bool in_section = false;
  std::string place;
  // Name and first reason of each such section. The drop waits for finish because later lines of
  // the section can still add patches.
  std::vector<std::pair<std::string, std::string>> sections_left_off;
  std::string failure;

  // Always returns false, so a handler can record its reason and give up in one return statement.
  bool fail(const std::string& reason) {
    failure = reason;
    return false;
  }

  std::optional<u32> number(const std::string& token) {
    const auto value = parse_merge_number(token);
    if (!value) fail("bad number at " + place);
    return value;
  }

  // data folder + name, refused when the name would leave the configuration's folder.
  std::optional<fs::path> data_path(const std::string& name) {
    if (!stays_in_folder(name)) {
      fail("path " + in_quotes(name) + " leaves the config's folder (" + place + ")");
      return std::nullopt;
    }
    return data_folder / name;
  }

  // A whole pack supplied by a file, as the game would accept it.
  bool read_pack_file(const fs::path& file, std::vector<u8>& bytes) {
    const kelprun::LimitedFile read = kelprun::read_file_limited(file, kMergeMaxPackBytes);
    if (read.outcome == kelprun::FileRead::kTooLarge) {
      return fail(file.string() + " is too large (" + place + ")");
    }
    // An empty file is refused too, since empty bytes in a pack mean that it is not built yet.
    if (read.outcome != kelprun::FileRead::kRead || read.bytes.empty()) {
      return fail(file.string() + " cannot be read (" + place + ")");
    }
    const std::string refusal = fpk_game_check(read.bytes);
    if (!refusal.empty()) {
      return fail(file.string() + " cannot be read (" + place + "): the game refuses it, " + refusal);
    }
    bytes = read.bytes;
    return true;
  }

  // A file the translation supplies under this name wins; the folder check applies just to names
  // taken from the configuration's own folder. Repeating the line for one pack replaces its bytes.
  bool overlay(const std::vector<std::string>& t) {
    fs::path file;
    if (const auto translated = translation_data_file(t[2])) {
      file = *translated;
    } else if (const auto path = data_path(t[2])) {
      file = *path;
    } else {
      return false;
    }
    std::vector<u8> bytes;
    if (!read_pack_file(file, bytes)) return false;
    MergePack& pack = find_or_add_pack(t[1]);
    pack.data_file = file.string();
    pack.bytes = std::move(bytes);
    return true;
  }

  bool add(const std::vector<std::string>& t) {
    if (t[1].size() >= kSectorListNameLimit) return fail("path too long for sector.lst at " + place);
    const auto& packs = merge_config().packs;
    // Any earlier line naming this path, even a patch, already made a pack and so blocks the add.
    // A patch line after the add is accepted and applied in finish.
    if (std::any_of(packs.begin(), packs.end(), [&](const MergePack& p) { return p.path == t[1]; })) {
      return fail(t[1] + " listed twice (" + place + ")");
    }
    const auto file = data_path(t[2]);
    if (!file) return false;
    std::vector<u8> bytes;
    if (!read_pack_file(*file, bytes)) return false;
    MergePack& pack = find_or_add_pack(t[1]);
    pack.added = true;
    pack.data_file = file->string();
    pack.bytes = std::move(bytes);
    return true;
  }

  bool patch(const std::vector<std::string>& t) {
    const auto offset = number(t[3]);
    // Each number is parsed only if the one before was good, so testing the last is enough and the
    // failure names this line.
    const auto old = offset ? number(t[4]) : std::nullopt;
    const auto value = old ? number(t[5]) : std::nullopt;
    if (!value) return false;
    find_or_add_pack(t[1]).patches.push_back(
        {t[2], *offset, translation_rebase(t[1], t[2], *offset, *old), *value, section});
    return true;
  }

  // The picture record a `picture` line names, or the reason it cannot be had.
  bool picture(const std::vector<std::string>& t) {
    // The optional seventh token names the picture in the source file when it differs from the one
    // to replace; with six tokens both share t[3].
    const std::string& wanted = t.size() == 7 ? t[6] : t[3];
    fs::path source;
    if (const auto translated = translation_data_file(t[4])) {
      source = *translated;
    } else if (const auto path = data_path(t[4])) {
      source = *path;
    } else {
      return false;
    }
    std::string message;
    std::vector<u8> record;
    const kelprun::LimitedFile file = kelprun::read_file_limited(source, kMergeMaxPackBytes);
    if (file.outcome != kelprun::FileRead::kRead || file.bytes.empty()) {
      message = "cannot be read";
    } else if (const auto entry = pack_entry(file.bytes, t[5], message)) {
      if (!picture_bytes(*entry, wanted, record)) {
        message = in_quotes(t[5]) + " has no picture " + in_quotes(wanted);
      }
    }
    // An empty record is the one sign of failure for an unreadable file, a missing entry and a
    // missing picture alike.
    if (record.empty()) {
      const std::string reason = source.string() + ": " + message + " (" + place + ")";
      if (!in_section) return fail(reason);
      const bool noted = std::any_of(sections_left_off.begin(), sections_left_off.end(),
                                     [&](const auto& s) { return s.first == section; });
      if (!noted) sections_left_off.emplace_back(section, reason);
      // Success, so that reading goes on and the rest of the file still counts. A path leaving the
      // folder, by contrast, fails the whole load even inside a section.
      return true;
    }
    find_or_add_pack(t[1]).pictures.push_back({t[2], t[3], std::move(record), section, {}, {}});
    return true;
  }

  bool hold(const std::vector<std::string>& t) {
    const auto address = number(t[1]);
    const auto bits = address ? number(t[2]) : std::nullopt;
    if (!bits) return false;
    // The mask must fit one byte and hold something: 1 to 0xFF pass, 0 and 0x100 are refused.
    if (*bits == 0 || *bits > 0xFF) return fail("bad number at " + place);
    merge_config().holds.push_back({*address, static_cast<u8>(*bits), 0});
    return true;
  }

  bool memory(const std::vector<std::string>& t) {
    const auto address = number(t[1]);
    const auto old = address ? number(t[2]) : std::nullopt;
    const auto value = old ? number(t[3]) : std::nullopt;
    if (!value) return false;
    merge_config().memory_words.push_back({*address, *old, *value});
    return true;
  }

  // Expects at least one token. Token counts must match exactly, so a surplus word makes the line
  // unreadable instead of being ignored.
  bool line(const std::vector<std::string>& t) {
    const std::string& key = t[0];
    const std::size_t n = t.size();
    if (in_section) {
      if (key == "end" && n == 1) {
        in_section = false;
        section.clear();
        return true;
      }
      if ((key == "patch" && n == 6) || (key == "picture" && (n == 6 || n == 7))) {
        return key == "patch" ? patch(t) : picture(t);
      }
      return fail("only patch and picture lines can be in a section (" + place + ")");
    }
    if (key == "section" && n == 2) {
      section = t[1];
      in_section = true;
      return true;
    }
    if (key == "data_dir" && n == 2) {
      if (!stays_in_folder(t[1])) return fail("path " + in_quotes(t[1]) + " leaves the config's folder (" + place + ")");
      // Relative to the configuration's folder, not to the previous data_dir: "a" followed by "b"
      // gives b, not a/b. Lines already read keep the files they found.
      data_folder = config.parent_path() / t[1];
      return true;
    }
    if (key == "overlay" && n == 3) return overlay(t);
    if (key == "add" && n == 3) return add(t);
    if (key == "patch" && n == 6) return patch(t);
    if (key == "picture" && (n == 6 || n == 7)) return picture(t);
    if (key == "hold" && n == 3) return hold(t);
    if (key == "memory" && n == 4) return memory(t);
    return fail("cannot read " + place);
  }

  bool finish() {
    MergeConfig& merge = merge_config();
    if (in_section) return fail("section " + in_quotes(section) + " has no end");
    // Must come before the count and the windows, because it can erase packs and shift the indices
    // of those behind them.
    for (const auto& [name, reason] : sections_left_off) leave_section_off(name, reason);
    if (merge.packs.size() > kMergeMaxPacks) return fail("too many packs");
    for (std::size_t i = 0; i < merge.packs.size(); ++i) {
      // Windows follow list order: pack 0 starts at 0x400000, pack 1 at 0x410000 and the 64th at
      // 0x7F0000.
      merge.packs[i].base_sector = kMergeFirstSector + static_cast<u32>(i) * kMergeWindowSectors;
    }
    for (MergePack& pack : merge.packs) {
      // Packs without bytes are changed disc packs, which are built when sector.lst is first read;
      // packs without changes are already complete.
      if (pack.bytes.empty() || (pack.patches.empty() && pack.pictures.empty())) continue;
      std::string message;
      auto rebuilt = rebuild_pack(pack.bytes, pack.patches, pack.pictures, message);
      if (!rebuilt) return fail(pack.path + ": " + message);
      pack.bytes = std::move(*rebuilt);
      // Checked again because a rebuild can lengthen the pack, and a larger one would run into the
      // next pack's window.
      if (pack.bytes.size() > kMergeMaxPackBytes) return fail(pack.path + " is too large");
    }
    return true;
  }
};

}  // namespace

MergeConfig& merge_config() {
  static MergeConfig config;
  return config;
}

void reset_merge_config() {
  // A copy, not a reference, since the assignment below overwrites the original.
  const fs::path path = merge_config().config_path;
  merge_config() = MergeConfig{};
  merge_config().config_path = path;
}

void set_merge_config_path(const fs::path& path) { merge_config().config_path = path; }

void merge_log(const std::string& line) {
  const std::string text = line + "\n";
  std::fputs(text.c_str(), stdout);
}

std::vector<std::string> split_merge_line(std::string_view line) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (true) {
    while (at < line.size() && space(line[at])) ++at;
    // A '#' inside a token is kept: "a#b #c" gives just "a#b". Blank and comment lines give no
    // tokens.
    if (at == line.size() || line[at] == '#') break;
    const std::size_t start = at;
    while (at < line.size() && !space(line[at])) ++at;
    tokens.emplace_back(line.substr(start, at - start));
  }
  return tokens;
}

// Compares whole paths exactly. The reference holds until the pack list next grows or shrinks, so
// take it anew after adding another pack.
MergePack& find_or_add_pack(std::string_view path) {
  auto& packs = merge_config().packs;
  for (MergePack& pack : packs) {
    if (pack.path == path) return pack;
  }
  packs.push_back(MergePack{});
  packs.back().path = std::string(path);
  return packs.back();
}

void leave_merge_off(const std::string& reason) {
  MergeConfig& merge = merge_config();
  merge.packs.clear();
  merge.memory_words.clear();
  merge.holds.clear();
  merge.status = "left off: " + reason;
  merge_log("[merge] " + merge.status);
}

// Matches by name, and changes outside a section carry an empty name, so passing an empty one
// would drop those.
void leave_section_off(const std::string& section, const std::string& reason) {
  merge_log("[merge] section " + in_quotes(section) + " left off: " + reason);
  auto& packs = merge_config().packs;
  for (MergePack& pack : packs) {
    std::erase_if(pack.patches, [&](const MergePatch& p) { return p.section == section; });
    std::erase_if(pack.pictures, [&](const MergePicture& p) { return p.section == section; });
  }
  std::erase_if(packs, [](const MergePack& p) {
    // A pack with a file of its own or from the translation still has something to serve without
    // any changes.
    return p.data_file.empty() && p.patches.empty() && p.pictures.empty() && !p.from_translation;
  });
}

void load_merge_config() {
  MergeConfig& merge = merge_config();
  if (kelprun::env_text("TALVOK_MERGE") == "0") {
    merge.status = "turned off by TALVOK_MERGE=0";
    return;
  }
  std::ifstream in(merge.config_path);
  if (!in) {
    merge.status = "no merge config at " + merge.config_path.string();
    return;
  }
  MergeLoader loader;
  loader.config = merge.config_path;
  loader.data_folder = merge.config_path.parent_path();
  std::string text;
  u64 number = 0;
  bool read = true;
  while (read && std::getline(in, text)) {
    // Blank and comment lines count as well, so a reported place agrees with the file.
    ++number;
    const std::vector<std::string> tokens = split_merge_line(text);
    if (tokens.empty()) continue;
    loader.place = config_place(loader.config, number);
    read = loader.line(tokens);
  }
  // finish is skipped after a failed line, which keeps that line's reason from being overwritten.
  if (!read || !loader.finish()) {
    leave_merge_off(loader.failure);
    return;
  }
  const std::string path = merge.config_path.string();
  // A file that merely sets data_dir or holds comments lists nothing, and the merge is then not
  // on.
  const bool listed = !merge.packs.empty() || !merge.memory_words.empty() || !merge.holds.empty();
  merge.on = listed;
  merge.status = listed ? "on, from " + path : "nothing listed in " + path;
  merge_log("[merge] " + merge.status + ": " + std::to_string(merge.packs.size()) + " packs, " +
            std::to_string(merge.memory_words.size()) + " memory words");
}

}  // namespace talvok
