// Fuzzed meshes.ini text: every suppressed strip belongs to a group whose anchor is no
// suppressed strip itself, and no suppressed strip keeps a replacement of its own.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "pack/meshes_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    std::cout.setstate(std::ios::failbit);
    return true;
  }();
  (void)quiet;
  talvok::MeshPackState pack;
  pack.folder = "/mods/meshes";
  talvok::read_meshes_ini_text(pack, std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& [key, strip] : pack.suppressed) {
    const auto group = pack.groups.find(strip.anchor);
    if (group == pack.groups.end() || pack.groups.contains(key) || pack.replacements.contains(key)) std::abort();
    if (strip.part < 1 || static_cast<std::size_t>(strip.part) > group->second.size()) std::abort();
    if (group->second[strip.part - 1] != key) std::abort();
  }
  return 0;
}
