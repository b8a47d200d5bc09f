// The generator's layout and its output files, on the control-flow test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "generated_files.h"
#include "kelprun/error.h"
#include "program_image.h"
#include "program_layout.h"
#include "unit_parts.h"
#include "mips_instruction.h"
#include "support/temp_dir.h"

namespace kelprun::generator {
namespace {

u32 symbol_address(const ProgramImage& image, const std::string& name) {
  for (const ElfSymbol& symbol : image.symbols) {
    if (symbol.name == name) return symbol.value;
  }
  ADD_FAILURE() << "no symbol " << name;
  return 0;
}

bool is_entry(const ProgramLayout& layout, u32 address) { return layout.entry_index(address) != 0; }

class GeneratorOutputTest : public ::testing::Test {
 protected:
  GeneratorOutputTest() : image(load_program(CONTROL_FLOW_PSP_ELF)), layout(lay_out_program(image, {})) {}

  OutputSettings settings(u32 unit_files) const {
    return OutputSettings{folder.path(), "cf", "cf_test", unit_files};
  }

  ProgramImage image;
  ProgramLayout layout;
  test_support::TempDir folder;
};

TEST_F(GeneratorOutputTest, LayoutFindsTheEntries) {
  // Units 0 to 4: crc32's tail is all of unit 1 (tests/guest/support/guest_test.ld).
  ASSERT_EQ(layout.units.size(), 5u);
  EXPECT_EQ(image.stubs.size(), 1u);
  // Function symbols, the entry point and the target of a call through a table in data.
  EXPECT_TRUE(is_entry(layout, image.entry_point));
  EXPECT_TRUE(is_entry(layout, symbol_address(image, "tail_through_pointer")));
  EXPECT_TRUE(is_entry(layout, symbol_address(image, "mul")));
  // The import stubs are served by the host: no unit entry there.
  for (const ImportStub& stub : image.stubs) EXPECT_FALSE(is_entry(layout, stub.address));
  // crc32 starts in unit 0 and runs into unit 1: unit 0 translates it whole, its table
  // stays inside the region.
  const u32 crc32 = symbol_address(image, "crc32");
  EXPECT_EQ(layout.owner(crc32)->slot, 0u);
  EXPECT_GT(layout.units[0].body_end, kUnitBase + kUnitBytes);
  EXPECT_LE(layout.units[0].table_end, kUnitBase + kUnitBytes);
  for (const UnitLayout& unit : layout.units) {
    EXPECT_TRUE(std::is_sorted(unit.entries.begin(), unit.entries.end()));
    for (const u32 entry : unit.entries) {
      EXPECT_TRUE(entry >= unit.start && entry < unit.table_end) << std::hex << entry;
    }
  }
}

TEST_F(GeneratorOutputTest, SplitCutsBodiesAtFunctionStarts) {
  std::set<u32> function_starts;
  for (const ElfSymbol& symbol : image.symbols) {
    if (symbol.type == kSttFunc) function_starts.insert(symbol.value);
  }
  for (const u32 budget : {1u, 8u, 64u, kPartWordBudget, 0x10000u}) {
    SCOPED_TRACE(budget);
    for (const UnitLayout& unit : layout.units) {
      const std::vector<AddressRange> parts = split_unit(image, unit, budget);
      ASSERT_FALSE(parts.empty());
      // The parts cover the translated range in order, without gaps.
      EXPECT_EQ(parts.front().begin, unit.start);
      EXPECT_EQ(parts.back().end, unit.body_end);
      for (std::size_t i = 0; i < parts.size(); ++i) {
        const AddressRange& part = parts[i];
        EXPECT_LT(part.begin, part.end);
        if (i + 1 < parts.size()) {
          EXPECT_EQ(part.end, parts[i + 1].begin);
        }
        if (i == 0) continue;
        // A later part starts a function, never in a delay slot; it is over the budget
        // only when it holds a single function.
        EXPECT_TRUE(function_starts.count(part.begin)) << std::hex << part.begin;
        EXPECT_FALSE(has_delay_slot(decode(image.word(part.begin - 4)).op));
        const auto next_start = function_starts.upper_bound(part.begin);
        if ((part.end - part.begin) / 4 > budget) {
          EXPECT_TRUE(next_start == function_starts.end() || *next_start >= part.end);
        }
      }
      if (budget == 0x10000u) {
        EXPECT_EQ(parts.size(), 1u);
      }
    }
  }
  // With a budget of a few words the first unit's body is cut into several parts.
  EXPECT_GT(split_unit(image, layout.units[0], 8).size(), 2u);
}

TEST_F(GeneratorOutputTest, WritesOnlyChangedFiles) {
  const std::vector<GeneratedFile> files = generate_files(image, layout, settings(6));
  // Six unit files, the wrappers, the registration and the header.
  ASSERT_EQ(files.size(), 9u);
  EXPECT_EQ(files[5].name, "cf_unit_0005.cpp");
  EXPECT_EQ(write_changed_files(folder.path(), files), 9u);
  EXPECT_EQ(write_changed_files(folder.path(), files), 0u);
  { std::ofstream(folder.path() / "cf_wrappers.cpp") << "changed"; }
  EXPECT_EQ(write_changed_files(folder.path(), files), 1u);
  EXPECT_EQ(write_changed_files(folder.path(), generate_files(image, layout, settings(6))), 0u);
}

TEST_F(GeneratorOutputTest, RefusesMoreUnitsThanFiles) {
  try {
    generate_files(image, layout, settings(2));
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()),
              "Unit 2 at 0x0880C000 is beyond the 2 unit files the build expects; raise the count");
  }
}

TEST_F(GeneratorOutputTest, HeaderCarriesDigestAndSymbols) {
  const std::vector<GeneratedFile> files = generate_files(image, layout, settings(5));
  const std::string& header = files.back().text;
  EXPECT_EQ(files.back().name, "cf_generated.h");
  EXPECT_NE(header.find("kExpectedDigest[] = \"" + image.digest + "\""), std::string::npos);
  char line[96];
  std::snprintf(line, sizeof line, "sym_test_main = 0x%08Xu;", symbol_address(image, "test_main"));
  EXPECT_NE(header.find(line), std::string::npos);
  // Local symbols stay out.
  EXPECT_EQ(header.find("sym_fib "), std::string::npos);
}

}  // namespace
}  // namespace kelprun::generator
