// kelprun_generate: writes the recompiled units of a PSP executable as C++ sources.
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "generated_files.h"
#include "kelprun/env.h"
#include "kelprun/error.h"
#include "program_image.h"
#include "program_layout.h"

namespace kelprun::generator {
namespace {

constexpr const char* kUsage =
    "usage: kelprun_generate --elf <executable> --out <folder> --prefix <name>\n"
    "                        --namespace <c++ namespace> --unit-files <count>\n"
    "                        [--dispatched <list>] [--probes <list>] [--part-words <count>]\n"
    "  a list holds one guest address (C notation) or symbol name per line\n";

struct Arguments {
  std::string elf;
  OutputSettings output;
  std::string dispatched;
  std::string probes;
  // Stays at the default budget unless --part-words is given.
  u32 part_words = kPartWordBudget;
};

bool parse_arguments(int argc, char** argv, Arguments& args) {
  // Options come in pairs of key and value, so the index moves by two and a last key without a
  // value is never read here. A repeated key keeps its last value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view key = argv[i];
    const std::string value = argv[i + 1];
    if (key == "--elf") {
      args.elf = value;
    } else if (key == "--out") {
      args.output.folder = value;
    } else if (key == "--prefix") {
      args.output.prefix = value;
    } else if (key == "--namespace") {
      args.output.name_space = value;
    } else if (key == "--unit-files") {
      const auto count = parse_c_unsigned(value);
      // Zero is refused here because unit_files == 0 also stands for "not given" in the final
      // check.
      if (!count || *count == 0 || *count > 512) return false;
      args.output.unit_files = static_cast<u32>(*count);
    } else if (key == "--dispatched") {
      args.dispatched = value;
    } else if (key == "--probes") {
      args.probes = value;
    } else if (key == "--part-words") {
      const auto count = parse_c_unsigned(value);
      if (!count || *count == 0 || *count > 0x10000) return false;
      args.part_words = static_cast<u32>(*count);
    } else {
      return false;
    }
  }
  // argv[0] is counted too, so complete pairs make argc odd. With "--elf" alone argc is 2, the
  // loop body never runs and this test refuses the call.
  return argc % 2 == 1 && !args.elf.empty() && !args.output.folder.empty() &&
         !args.output.prefix.empty() && !args.output.name_space.empty() &&
         args.output.unit_files != 0;
}

// Addresses from a list file: numbers as they stand, other words as symbol names.
std::set<u32> read_address_list(const std::string& path, const ProgramImage& image) {
  std::set<u32> addresses;
  // A list that was not given is an empty set, while a path that cannot be opened is an error.
  if (path.empty()) return addresses;
  std::ifstream in(path);
  if (!in) throw Error("Cannot read " + path);
  std::string line;
  while (std::getline(in, line)) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    // The last visible character exists because first was found. For "  main\r" first is 2 and the
    // last is 5, which gives length 4 and drops the carriage return.
    const std::string word = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
    // Numbers are tried before names. One that needs more than 32 bits is not truncated but falls
    // through to the symbol search.
    if (const auto number = parse_c_unsigned(word); number && *number <= 0xFFFFFFFFu) {
      addresses.insert(static_cast<u32>(*number));
      continue;
    }
    bool found = false;
    for (const ElfSymbol& symbol : image.symbols) {
      // Section index 0 marks an undefined ELF symbol, which has no address in this executable. If
      // a name is defined twice, the first in table order wins.
      if (symbol.name == word && symbol.section_index != 0) {
        addresses.insert(symbol.value);
        found = true;
        break;
      }
    }
    if (!found) throw Error("No symbol " + word + " (listed in " + path + ")");
  }
  return addresses;
}

int run(int argc, char** argv) {
  Arguments args;
  if (!parse_arguments(argc, argv, args)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const ProgramImage image = load_program(args.elf);
  GenerationOptions options;
  // Symbol names can only be resolved once the image is loaded, and the layout needs both sets.
  options.dispatched = read_address_list(args.dispatched, image);
  options.probes = read_address_list(args.probes, image);
  options.part_words = args.part_words;
  const ProgramLayout layout = lay_out_program(image, std::move(options));
  const u32 written = write_changed_files(args.output.folder, generate_files(image, layout, args.output));
  u64 entries = 0;
  for (const UnitLayout& unit : layout.units) entries += unit.entries.size();
  std::printf("[generate] %s: %zu units, %llu entries, %zu import stubs, %u files written\n",
              args.elf.c_str(), layout.units.size(), static_cast<unsigned long long>(entries),
              image.stubs.size(), written);
  return 0;
}

}  // namespace
}  // namespace kelprun::generator

int main(int argc, char** argv) {
  // Exceptions derived from std::exception become one line on stderr and status 1; wrong usage
  // returns 2 from run.
  try {
    return kelprun::generator::run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kelprun_generate: %s\n", error.what());
    return 1;
  }
}
