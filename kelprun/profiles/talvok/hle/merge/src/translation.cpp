/*
 * Loads the translation config into one process-wide record, from which the other functions
 * answer. load_translation_config feeds each line to a TranslationLoader, which fills a local
 * TranslationConfig; it replaces the record only once every line has been read and finish has
 * accepted the named files, otherwise the record is emptied and its status gives the reason.
 * set_translation_variant has to come before the load, because finish compares the program's
 * SHA-256 with the variant's digest. add_translation_packs works on the merge packs listed by the
 * time it is called, so the merge config has to be loaded first.
 */
#include "talvok/merge/translation.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "kelprun/env.h"
#include "kelprun/limited_file.h"
#include "kelprun/runtime.h"
#include "kelprun/sha256.h"
#include "merge_text.h"
#include "talvok/disc/fpk.h"
#include "talvok/merge/merge_config.h"

namespace talvok {

namespace fs = std::filesystem;
using kelprun::u32;

namespace {

constexpr u32 kReplacedSlots[] = {62, 63, 111};
constexpr const char* kNotThere = " is not there (tools/translation_extract.py writes it)";

// The two parts have separate lives: loading and turning off replace only the config, so the
// variant set once stays for later loads.
struct TranslationState {
  TranslationConfig config;
  TranslationVariant variant;
};

TranslationState& state() {
  static TranslationState s;
  return s;
}

// 1 to 8 characters of hexadecimal, an optional 0x among them.
std::optional<u32> parse_rebase_number(const std::string& token) {
  // The length counts the prefix too: "0x123456" is taken, "0x00123456" is refused for its ten
  // characters.
  if (token.empty() || token.size() > 8) return std::nullopt;
  std::string_view digits = token;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
  // This also refuses signs, which parse_merge_number itself takes, and a second prefix: "0x0x1"
  // is cut to "0x1" and stopped at the x.
  if (digits.empty() || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
    return std::nullopt;
  }
  return parse_merge_number(digits);
}

std::vector<std::string> split_translation_line(std::string text) {
  // Here a # ends the line even inside a word, while split_merge_line keeps "b#c" whole. A name in
  // this config therefore cannot contain one.
  const std::size_t hash = text.find('#');
  if (hash != std::string::npos) text.resize(hash);
  return split_merge_line(text);
}

struct TranslationLoader {
  fs::path config;
  // Program and pack paths are joined to the folder in force when their line is read, so a
  // data_dir line has to stand above them. The prefer names wait for finish and use the last
  // folder set.
  fs::path data_folder;
  std::string place;
  std::vector<std::string> english;
  bool program_named = false;
  std::string failure;

  // Returns false so that a caller can store the reason and give up in one statement.
  bool fail(const std::string& reason) {
    failure = reason;
    return false;
  }

  // On nullopt the failure text is already set, so the caller just returns false.
  std::optional<fs::path> data_path(const std::string& name) {
    if (!stays_in_folder(name)) {
      fail("path " + in_quotes(name) + " leaves the config's folder (" + place + ")");
      return std::nullopt;
    }
    return data_folder / name;
  }

  // Needs at least one token; the load loop skips empty lines. A known key with the wrong number
  // of words matches no branch and ends at "cannot read", as "pack a" does with its two words.
  bool line(const std::vector<std::string>& t, TranslationConfig& c) {
    const std::string& key = t[0];
    const std::size_t n = t.size();
    if (key == "data_dir" && n == 2) {
      if (!stays_in_folder(t[1])) return fail("path " + in_quotes(t[1]) + " leaves the config's folder (" + place + ")");
      // Joined to the config's folder and not to the previous data_folder, so a second data_dir
      // replaces the first instead of nesting in it.
      data_folder = config.parent_path() / t[1];
      return true;
    }
    if (key == "program" && n == 2) {
      const auto path = data_path(t[1]);
      if (!path) return false;
      c.program_path = *path;
      program_named = true;
      return true;
    }
    if (key == "pack" && n == 3) {
      const auto path = data_path(t[2]);
      if (!path) return false;
      c.packs.push_back({t[1], *path});
      return true;
    }
    // "cindervault" is accepted but stores nothing: a file that no english line names is not
    // replaced anyway.
    if (key == "prefer" && n == 3 && (t[2] == "english" || t[2] == "cindervault")) {
      if (!stays_in_folder(t[1])) return fail("path " + in_quotes(t[1]) + " leaves the config's folder (" + place + ")");
      if (t[2] == "english") english.push_back(t[1]);
      return true;
    }
    if (key == "rebase" && n == 6) {
      const auto offset = parse_rebase_number(t[3]);
      const auto old = parse_rebase_number(t[4]);
      const auto value = parse_rebase_number(t[5]);
      if (!offset || !old || !value) return fail("bad number at " + place);
      c.rebases.push_back({t[1], t[2], *offset, *old, *value});
      return true;
    }
    return fail("cannot read " + place);
  }

  bool finish(TranslationConfig& c) {
    std::error_code error;
    if (!program_named) return fail("the config names no program");
    if (!fs::is_regular_file(c.program_path, error)) return fail(c.program_path.string() + kNotThere);
    const std::string& expected = state().variant.digest;
    // A SHA-256 in hexadecimal has 64 characters, so a digest of another length refuses the
    // program before the file is hashed.
    if (expected.size() != 64 || kelprun::file_sha256(c.program_path) != expected) {
      return fail(c.program_path.string() + " is not the translation's program (BOOT.STD of QRN7-EN-v73.iso)");
    }
    for (const TranslationPack& pack : c.packs) {
      if (!fs::is_regular_file(pack.file, error)) return fail(pack.file.string() + kNotThere);
    }
    // A missing preferred file only costs its own replacement and a log line, whereas a missing
    // pack above fails the whole load.
    for (const std::string& name : english) {
      const fs::path file = data_folder / name;
      if (fs::is_regular_file(file, error)) {
        c.data_files.push_back({name, file});
      } else {
        merge_log("[translation] prefer " + name + " english: " + file.string() +
                  " is not there, the additional data's is shown");
      }
    }
    return true;
  }
};

}  // namespace

void set_translation_variant(TranslationVariant variant) { state().variant = std::move(variant); }

void turn_translation_off(const std::string& reason) {
  state().config = TranslationConfig{};
  state().config.status = reason;
  merge_log("[translation] off: " + reason);
}

void load_translation_config(const fs::path& path) {
  state().config = TranslationConfig{};
  if (kelprun::env_text("TALVOK_TRANSLATION") == "0") {
    turn_translation_off("turned off by TALVOK_TRANSLATION=0");
    return;
  }
  std::ifstream in(path);
  if (!in) {
    turn_translation_off("no translation config at " + path.string());
    return;
  }
  TranslationConfig config;
  TranslationLoader loader;
  loader.config = path;
  loader.data_folder = path.parent_path();
  std::string text;
  kelprun::u64 number = 0;
  bool read = true;
  while (read && std::getline(in, text)) {
    // Counted before empty lines are skipped, so the place in a message matches the line in the
    // file.
    ++number;
    const std::vector<std::string> tokens = split_translation_line(text);
    if (tokens.empty()) continue;
    loader.place = config_place(path, number);
    read = loader.line(tokens, config);
  }
  // After a failed line finish is not run, and loader.failure still holds that line's reason.
  if (!read || !loader.finish(config)) {
    turn_translation_off(loader.failure);
    return;
  }
  config.on = true;
  config.status = "on, from " + path.string();
  state().config = std::move(config);
  // The local config has been moved from, so the counts are taken from the record.
  const TranslationConfig& c = state().config;
  merge_log("[translation] on: " + c.program_path.string() + ", " + std::to_string(c.packs.size()) + " packs, " +
            std::to_string(c.data_files.size()) + " additional-data files shown as the translation's, " +
            std::to_string(c.rebases.size()) + " merge words rebased");
}

bool translation_on() { return state().config.on; }
const TranslationConfig& translation_config() { return state().config; }
const fs::path& translation_program_path() { return state().config.program_path; }
const std::vector<TranslationPack>& translation_packs() { return state().config.packs; }

std::optional<fs::path> translation_data_file(std::string_view name) {
  if (!translation_on()) return std::nullopt;
  for (const TranslationDataFile& file : state().config.data_files) {
    if (file.name == name) return file.file;
  }
  return std::nullopt;
}

// All four keys must match, the old word included. After "rebase P E 8 3 5", offset 8 with old 3
// gives 5, while old 4 comes back as 4.
u32 translation_rebase(std::string_view pack, std::string_view entry, u32 offset, u32 old) {
  if (!translation_on()) return old;
  for (const TranslationRebase& r : state().config.rebases) {
    if (r.pack == pack && r.entry == entry && r.offset == offset && r.old == old) return r.value;
  }
  return old;
}

void install_translation_units(kelprun::Runtime& runtime) {
  // Without a register function nothing is disabled either, so the slots are not left without a
  // replacement.
  if (!translation_on() || state().variant.register_units == nullptr) return;
  for (u32 slot : kReplacedSlots) runtime.disable_unit(slot);
  state().variant.register_units(runtime);
}

void add_translation_packs() {
  if (!translation_on()) return;
  auto& packs = merge_config().packs;
  u32 next = kMergeFirstSector;
  // New windows start past the highest one in use: with packs at 0x400000 and 0x410000 and windows
  // of 0x10000 sectors, next is 0x420000.
  for (const MergePack& pack : packs) next = std::max(next, pack.base_sector + kMergeWindowSectors);
  u32 own = 0;
  u32 under_changes = 0;
  u32 under_files = 0;
  for (const TranslationPack& translated : translation_packs()) {
    const kelprun::LimitedFile file = kelprun::read_file_limited(translated.file, kMergeMaxPackBytes);
    // A pack the game would refuse is left out like an unreadable one.
    if (file.outcome != kelprun::FileRead::kRead || file.bytes.empty() || !fpk_game_check(file.bytes).empty()) {
      merge_log("[translation] " + translated.file.string() + " cannot be read: the disc's " + translated.pack +
                " is used");
      continue;
    }
    // Looked up afresh for each translated pack, because find_or_add_pack below can grow the list
    // this points into.
    MergePack* existing = nullptr;
    for (MergePack& pack : packs) {
      if (pack.path == translated.pack) existing = &pack;
    }
    if (existing != nullptr && !existing->data_file.empty()) {
      merge_log("[translation] " + translated.pack + ": the data merge's " + existing->data_file +
                " is shown over the translation's");
      ++under_files;
    } else if (existing != nullptr) {
      // The entry keeps the window it already has; only the bytes its changes are applied to come
      // from the translation.
      existing->translation_bytes = file.bytes;
      existing->from_translation = true;
      ++under_changes;
    } else {
      MergePack& pack = find_or_add_pack(translated.pack);
      pack.base_sector = next;
      next += kMergeWindowSectors;
      pack.translation_bytes = file.bytes;
      pack.from_translation = true;
      ++own;
    }
  }
  // The merge may be off through its own config, and the translated packs are served only while it
  // is on.
  merge_config().on = true;
  merge_log("[translation] packs: " + std::to_string(own) + " of their own, " + std::to_string(under_changes) +
            " under the merge's and the port's changes, " + std::to_string(under_files) +
            " under the merge's own files");
}

}  // namespace talvok
