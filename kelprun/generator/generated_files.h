#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "program_layout.h"

namespace kelprun::generator {

struct OutputSettings {
  std::filesystem::path folder;
  std::string prefix;      // file names: <prefix>_unit_NNNN.cpp, <prefix>_generated.h, ...
  std::string name_space;  // C++ namespace of everything generated
  u32 unit_files = 0;      // unit files always written, so the build knows them in advance
};

struct GeneratedFile {
  std::string name;
  std::string text;
};

// Every file of one generation: the unit files (slots without code get an empty file),
// the entry wrappers, the registration with the stub callbacks, and the header.
std::vector<GeneratedFile> generate_files(const ProgramImage& image, const ProgramLayout& layout,
                                          const OutputSettings& settings);

// Writes the files whose contents differ from what is on disk; returns how many it wrote.
u32 write_changed_files(const std::filesystem::path& folder,
                        const std::vector<GeneratedFile>& files);

}  // namespace kelprun::generator
