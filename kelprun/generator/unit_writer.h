#pragma once
#include <set>
#include <string>

#include "program_layout.h"

namespace kelprun::generator {

struct UnitSource {
  std::string text;           // the whole .cpp file
  std::set<u32> wrappers;     // entries of other units this unit calls through wrappers
};

// The C++ translation of one unit: its entry table and its body.
UnitSource write_unit(const ProgramImage& image, const ProgramLayout& layout,
                      const UnitLayout& unit, const std::string& name_space);

std::string body_name(const UnitLayout& unit);       // "recomp_unit_NNNN_body"
std::string wrapper_name(u32 target);                // "wrap_0880ABCD"
std::string wrapper_signature(const std::string& name);

}  // namespace kelprun::generator
