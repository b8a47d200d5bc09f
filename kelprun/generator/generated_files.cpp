#include "generated_files.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "code_text.h"
#include "kelprun/atomic_file.h"
#include "kelprun/error.h"
#include "kelprun/format.h"
#include "unit_writer.h"

namespace kelprun::generator {
namespace {

std::string unit_file_name(const OutputSettings& settings, u32 slot) {
  char text[32];
  std::snprintf(text, sizeof text, "_unit_%04u.cpp", slot);
  return settings.prefix + text;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A symbol name as a C++ identifier; empty when nothing usable is left.
std::string identifier(const std::string& name) {
  std::string out;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    out += ok ? c : '_';
  }
  return out;
}

std::string header_file(const ProgramImage& image, const ProgramLayout& layout,
                        const OutputSettings& settings) {
  std::string out = "// Generated from the guest executable; do not edit.\n#pragma once\n";
  out += "#include \"kelprun/runtime.h\"\n#include \"kelprun/types.h\"\n\n";
  out += "namespace " + settings.name_space + " {\n\n";
  out += "// SHA-256 of the executable these units were made from.\n";
  out += "inline constexpr char kExpectedDigest[] = \"" + image.digest + "\";\n";
  out += "inline constexpr kelprun::u32 kUnitCount = " + std::to_string(layout.units.size()) + ";\n";
  out += "inline constexpr kelprun::u32 kImportStubCount = " + std::to_string(image.stubs.size()) +
         ";\n";
  out += "inline constexpr kelprun::u32 kEntryPoint = " + hex_literal(image.entry_point) + ";\n\n";
  out += "// Registers every unit, its function entries and every import stub.\n";
  out += "void register_generated_code(kelprun::Runtime& runtime);\n\n";
  // Global symbols (functions, objects and labels) by name; a name seen twice is left out.
  std::map<std::string, u32> named;
  std::map<std::string, int> seen;
  for (const ElfSymbol& symbol : image.symbols) {
    constexpr u8 kGlobal = 1, kWeak = 2;
    if (symbol.name.empty() || symbol.section_index == 0 ||
        (symbol.binding != kGlobal && symbol.binding != kWeak)) {
      continue;
    }
    const std::string name = identifier(symbol.name);
    if (++seen[name] == 1) named[name] = symbol.value;
  }
  out += "// Guest addresses of the executable's global symbols, as sym_<name>.\nnamespace symbols {\n";
  for (const auto& [name, value] : named) {
    if (seen[name] == 1) out += "inline constexpr kelprun::u32 sym_" + name + " = " + hex_literal(value) + ";\n";
  }
  out += "}  // namespace symbols\n\n}  // namespace " + settings.name_space + "\n";
  return out;
}

std::string wrappers_file(const ProgramLayout& layout, const std::set<u32>& targets,
                          const OutputSettings& settings) {
  std::string out = "// Entry wrappers: calls between units. Generated; do not edit.\n";
  out += "#include \"kelprun/unit_contract.h\"\n\nnamespace " + settings.name_space +
         " {\nusing namespace kelprun;\n\n";
  std::set<u32> bodies;
  for (const u32 target : targets) bodies.insert(layout.owner(target)->slot);
  for (const UnitLayout& unit : layout.units) {
    if (bodies.count(unit.slot)) out += "bool " + body_name(unit) + "(Runtime&, AllegrexContext&, u32, MemoryView*);\n";
  }
  out += "\n";
  for (const u32 target : targets) {
    const UnitLayout& unit = *layout.owner(target);
    out += wrapper_signature(wrapper_name(target)) + " { return call_entry(runtime, ctx, view, " +
           hex_literal(target) + ", " + std::to_string(unit.slot) + ", " +
           std::to_string(layout.entry_index(target)) + ", " + body_name(unit) + "); }\n";
  }
  out += "\n}  // namespace " + settings.name_space + "\n";
  return out;
}

std::string registration_file(const ProgramImage& image, const ProgramLayout& layout,
                              const OutputSettings& settings) {
  std::string out = "// Registration of the generated code. Generated; do not edit.\n";
  out += "#include \"" + settings.prefix + "_generated.h\"\n";
  out += "#include <array>\n\n#include \"kelprun/unit_contract.h\"\n\n";
  out += "namespace " + settings.name_space + " {\nusing namespace kelprun;\n\n";
  for (const UnitLayout& unit : layout.units) {
    out += "bool " + body_name(unit) + "(Runtime&, AllegrexContext&, u32, MemoryView*);\n";
  }
  out += "\nnamespace {\n\n";
  for (const UnitLayout& unit : layout.units) {
    out += "constexpr std::array<u32, " + std::to_string(unit.entries.size()) + "> k" +
           unit.name() + "_entries{";
    for (std::size_t i = 0; i < unit.entries.size(); ++i) {
      out += (i % 8 == 0 ? "\n   " : "") + std::string(" ") + hex_literal(unit.entries[i]) + ",";
    }
    out += "\n};\n";
  }
  out += "\n";
  for (std::size_t i = 0; i < image.stubs.size(); ++i) {
    const ImportStub& stub = image.stubs[i];
    out += "bool stub_" + std::to_string(i) + "(Runtime& runtime, AllegrexContext& ctx) { " +
           "return call_import_stub(runtime, ctx, " + std::to_string(i) + ", " + quoted(stub.module) +
           ", " + hex_literal(stub.nid) + "); }\n";
  }
  out += "\nconst std::array<GeneratedUnit, " + std::to_string(layout.units.size()) + "> kUnits{{\n";
  for (const UnitLayout& unit : layout.units) {
    out += "    {" + std::to_string(unit.slot) + ", " + hex_literal(unit.start) + ", unit_entry<" +
           body_name(unit) + ">, " + body_name(unit) + ", \"" + unit.name() + "\", k" +
           unit.name() + "_entries},\n";
  }
  out += "}};\n\nconst std::array<GeneratedImportStub, " + std::to_string(image.stubs.size()) +
         "> kStubs{{\n";
  for (std::size_t i = 0; i < image.stubs.size(); ++i) {
    const ImportStub& stub = image.stubs[i];
    out += "    {" + hex_literal(stub.address) + ", stub_" + std::to_string(i) + ", " +
           quoted(stub.module) + ", " + hex_literal(stub.nid) + "},\n";
  }
  out += "}};\n\n}  // namespace\n\n";
  out += "void register_generated_code(Runtime& runtime) {\n";
  out += "  register_generated_units(runtime, kUnits);\n";
  out += "  register_generated_stubs(runtime, kStubs);\n}\n\n";
  out += "}  // namespace " + settings.name_space + "\n";
  return out;
}

}  // namespace

std::vector<GeneratedFile> generate_files(const ProgramImage& image, const ProgramLayout& layout,
                                          const OutputSettings& settings) {
  std::vector<GeneratedFile> files;
  std::set<u32> wrappers;
  std::map<u32, std::string> units;
  for (const UnitLayout& unit : layout.units) {
    if (unit.slot >= settings.unit_files) {
      throw Error("Unit " + std::to_string(unit.slot) + " at " + format_hex32(unit.start) +
                  " is beyond the " + std::to_string(settings.unit_files) +
                  " unit files the build expects; raise the count");
    }
    UnitSource source = write_unit(image, layout, unit, settings.name_space);
    wrappers.insert(source.wrappers.begin(), source.wrappers.end());
    units[unit.slot] = std::move(source.text);
  }
  for (u32 slot = 0; slot < settings.unit_files; ++slot) {
    const auto it = units.find(slot);
    files.push_back({unit_file_name(settings, slot),
                     it != units.end() ? it->second
                                       : "// No guest code in this region. Generated; do not edit.\n"});
  }
  files.push_back({settings.prefix + "_wrappers.cpp", wrappers_file(layout, wrappers, settings)});
  files.push_back({settings.prefix + "_registration.cpp", registration_file(image, layout, settings)});
  files.push_back({settings.prefix + "_generated.h", header_file(image, layout, settings)});
  return files;
}

u32 write_changed_files(const std::filesystem::path& folder,
                        const std::vector<GeneratedFile>& files) {
  std::filesystem::create_directories(folder);
  u32 written = 0;
  for (const GeneratedFile& file : files) {
    const std::filesystem::path path = folder / file.name;
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream current;
      current << in.rdbuf();
      if (current.str() == file.text) continue;
    }
    if (!write_file_atomically(path, file.text)) throw Error("Cannot write " + path.string());
    ++written;
  }
  return written;
}

}  // namespace kelprun::generator
