// The labels of a test program's executable, as the host binds probe sites through them.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "kelprun/psp_executable.h"
#include "talvok/determinism/sixty_hz_sites.h"

namespace sixty_test {

struct ProgramLabels {
  std::map<std::string, kelprun::ElfSymbol, std::less<>> symbols;

  std::optional<kelprun::u32> address(std::string_view label) const {
    const auto found = symbols.find(label);
    if (found == symbols.end()) return std::nullopt;
    return found->second.value;
  }
  // The returned function keeps a pointer to this object, so the labels must stay alive and in
  // place for as long as it is called.
  talvok::LabelAddress binder() const {
    return [this](std::string_view label) { return address(label); };
  }
};

inline ProgramLabels program_labels(const std::string& elf_path) {
  ProgramLabels labels;
  for (kelprun::ElfSymbol& symbol : kelprun::read_elf_symbols(kelprun::read_psp_executable(elf_path))) {
    // The map takes its own copy of the name before the move empties the symbol; of several
    // symbols with one name, the last read stays.
    labels.symbols[symbol.name] = std::move(symbol);
  }
  return labels;
}

}  // namespace sixty_test
