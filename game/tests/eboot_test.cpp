// The built EBOOT.BIN as the loader sees it, and the function-name file beside it, against
// the import list they were made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kelprun/guest_memory.h"
#include "kelprun/nid_names.h"
#include "kelprun/psp_executable.h"
#include "talvok_guest_addresses.h"

namespace {

using kelprun::u32;

struct ListedImport {
  std::string module;
  u32 nid;
  std::string name;
};

// Keeps the file's order, which the stub test relies on when it compares entry by entry.
std::vector<ListedImport> read_import_list() {
  std::ifstream in(TALVOK_IMPORT_LIST);
  std::vector<ListedImport> imports;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string module, nid, name;
    std::getline(fields, module, ',');
    std::getline(fields, nid, ',');
    // With no delimiter given, the name takes the rest of the line, commas included.
    std::getline(fields, name);
    // The number is read as hexadecimal, with or without a 0x prefix; text that is no number
    // throws.
    imports.push_back({module, static_cast<u32>(std::stoul(nid, nullptr, 16)), name});
  }
  return imports;
}

// GoogleTest builds a new fixture for each test, so every one reads the file again and starts with
// its own 32 MiB memory. A test that needs the image in memory has to load it itself.
class Eboot : public ::testing::Test {
 protected:
  kelprun::PspExecutable executable = kelprun::read_psp_executable(TALVOK_EBOOT_PATH);
  kelprun::GuestMemory memory{0x2000000};
};

TEST_F(Eboot, IsOnePlainSegmentAtTheLoadBase) {
  EXPECT_EQ(executable.type(), kelprun::kElfTypeExecutable);
  std::size_t loadable = 0;
  for (const auto& header : executable.program_headers()) {
    if (header.type != kelprun::kPtLoad) continue;
    ++loadable;
    EXPECT_EQ(header.virtual_address, TALVOK_GUEST_LOAD_BASE);
  }
  EXPECT_EQ(loadable, 1u);
  // The entry equals the load base, so the first instruction run is the first one of the segment.
  EXPECT_EQ(executable.entry_address(TALVOK_GUEST_LOAD_BASE), TALVOK_GUEST_LOAD_BASE);
  kelprun::load_psp_segments(executable, memory, TALVOK_GUEST_LOAD_BASE);
  u32 end = kelprun::checked_psp_image_end(executable, TALVOK_GUEST_LOAD_BASE);
  // The end must lie past the start of the import stubs, so the image reaches them; it may equal
  // the end of RAM but not pass it.
  EXPECT_GT(end, TALVOK_GUEST_IMPORT_STUBS);
  EXPECT_LE(end, TALVOK_GUEST_RAM_END);
}

TEST_F(Eboot, KeepsSymbolsAndRelocationsForTheGenerator) {
  ASSERT_NE(executable.find_section(".rel.text"), nullptr);
  std::vector<kelprun::ElfSymbol> symbols = kelprun::read_elf_symbols(executable);
  for (const char* name : {"_start", "GameMain", "MainThread"}) {
    auto found = std::find_if(symbols.begin(), symbols.end(),
                              [&](const kelprun::ElfSymbol& s) { return s.name == name; });
    // Stops the test before the iterator is dereferenced below, since a missing name leaves it at
    // end().
    ASSERT_NE(found, symbols.end()) << name;
    EXPECT_EQ(found->type, kelprun::kSttFunc) << name;
  }
}

// Host features hook these functions at their fixed addresses; the code around them lies in
// sections of its own, so the holes between are no code.
TEST_F(Eboot, PinnedFunctionsLieAtTheirAddresses) {
  const std::vector<kelprun::ElfSymbol> symbols = kelprun::read_elf_symbols(executable);
  const struct {
    const char* name;
    u32 address;
  } pins[] = {{"memcpy", TALVOK_GUEST_SDK_MEMCPY},
              {"create_fighter", TALVOK_GUEST_CREATE_FIGHTER},
              {"fighter_input_from_pad", TALVOK_GUEST_PAD_ROUTINE},
              {"ChrReadPadButtons", TALVOK_GUEST_CHR_READ_PAD_BUTTONS},
              {"GdModelPathCall", TALVOK_GUEST_FIGHTER_MODEL_CALL},
              {"build_resource_path", TALVOK_GUEST_FIGHTER_MODEL_LOAD},
              {"GdAiLevel", TALVOK_GUEST_GD_AI_LEVEL},
              {"PadUpdate", TALVOK_GUEST_PAD_UPDATE}};
  for (const auto& pin : pins) {
    auto found = std::find_if(symbols.begin(), symbols.end(),
                              [&](const kelprun::ElfSymbol& s) { return s.name == pin.name; });
    ASSERT_NE(found, symbols.end()) << pin.name;
    EXPECT_EQ(found->value, pin.address) << pin.name;
    const kelprun::SectionHeader* section = nullptr;
    for (const auto& s : executable.sections()) {
      // The range is half-open: an address equal to one section's end belongs to the section that
      // starts there, not to the one before.
      if (pin.address >= s.address && pin.address < s.address + s.size) section = &s;
    }
    ASSERT_NE(section, nullptr) << pin.name;
    // Stricter than the symbol's value: a function at the right address but in the middle of a
    // larger section passes the check above and fails here.
    EXPECT_EQ(section->address, pin.address) << pin.name << " starts its section";
  }
}

TEST_F(Eboot, ListsTheImportsOfTheListAtTheStubAddress) {
  // The module info and the stubs are read from guest memory, so the segments have to be loaded
  // first.
  kelprun::load_psp_segments(executable, memory, TALVOK_GUEST_LOAD_BASE);
  kelprun::ModuleInfo info = kelprun::find_module_info(executable, memory, TALVOK_GUEST_LOAD_BASE);
  ASSERT_TRUE(info.found);
  EXPECT_EQ(info.name, "Talvok7Main");
  std::vector<kelprun::ImportStub> stubs = kelprun::read_import_stubs(memory, info);
  std::vector<ListedImport> listed = read_import_list();
  // Must be fatal, because the loop indexes the list by the stub's number.
  ASSERT_EQ(stubs.size(), listed.size());
  for (std::size_t i = 0; i < stubs.size(); ++i) {
    EXPECT_EQ(stubs[i].module, listed[i].module) << i;
    EXPECT_EQ(stubs[i].nid, listed[i].nid) << i;
    // Stubs are eight bytes apart in list order, so stub 3 sits 24 bytes past the first. Adding,
    // removing or reordering a line in the list moves the stubs after it.
    EXPECT_EQ(stubs[i].address, TALVOK_GUEST_IMPORT_STUBS + 8 * i) << i;
  }
}

TEST(NamesFile, NamesEveryListedImport) {
  kelprun::NidNameTable names;
  names.load_nid_csv(TALVOK_NIDS_PATH);
  std::vector<ListedImport> listed = read_import_list();
  // An empty list would let the loop below pass without checking a name.
  ASSERT_FALSE(listed.empty());
  for (const ListedImport& import : listed)
    EXPECT_EQ(names.nid_name(import.module, import.nid), import.name) << import.name;
}

}  // namespace
