#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

// The translation: a translated build of the executable run with variant units of its own,
// and translated packs served through the data merge.
namespace talvok {

struct TranslationPack {
  std::string pack;
  std::filesystem::path file;
};

struct TranslationDataFile {
  std::string name;
  std::filesystem::path file;
};

struct TranslationRebase {
  std::string pack;
  std::string entry;
  kelprun::u32 offset = 0;
  kelprun::u32 old = 0;
  kelprun::u32 value = 0;
};

struct TranslationConfig {
  bool on = false;
  std::string status = "no translation config";
  std::filesystem::path program_path;
  std::vector<TranslationPack> packs;
  std::vector<TranslationDataFile> data_files;
  std::vector<TranslationRebase> rebases;
};

// The variant units of a translated build: the SHA-256 of the translated executable they were
// made from, and their registration (unit slots 62, 63 and 111 and unit 112's functions by
// address). A build without them has an empty digest, so every program fails the check.
struct TranslationVariant {
  std::string digest;
  void (*register_units)(kelprun::Runtime&) = nullptr;
};
void set_translation_variant(TranslationVariant variant);

void load_translation_config(const std::filesystem::path& path);
void turn_translation_off(const std::string& reason);
bool translation_on();
const TranslationConfig& translation_config();
const std::filesystem::path& translation_program_path();
const std::vector<TranslationPack>& translation_packs();
std::optional<std::filesystem::path> translation_data_file(std::string_view name);
kelprun::u32 translation_rebase(std::string_view pack, std::string_view entry, kelprun::u32 offset,
                                kelprun::u32 old);

// While on: empties the unit slots the variant replaces, then registers the variant's units.
void install_translation_units(kelprun::Runtime& runtime);

void add_translation_packs();

}  // namespace talvok
