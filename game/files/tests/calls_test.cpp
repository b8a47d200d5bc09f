// The guest entries that the file fuzzers call, on well-formed inputs: a fuzzer whose entry
// stops on every input (an unserved import, a changed set-up) would go on without a fault
// and test nothing.
#include <gtest/gtest.h>

#include <string>

#include "game_files_calls_program.h"
#include "support/guest_call.h"
#include "talvok/disc_writer/fpk_writer.h"

namespace {

using kelprun::u32;
using kelprun::u8;
namespace symbols = recompiled_game_files_calls::symbols;

std::string script(std::size_t size) {
  std::string bytes;
  while (bytes.size() < size) bytes += "call r" + std::to_string(bytes.size() % 17) + "; ";
  bytes.resize(size);
  return bytes;
}

TEST(FileCalls, FuzzEntriesReturnOnWellFormedInputs) {
  const std::string pack =
      talvok::disc_writer::write_fpk({{"a.seq", script(640)}, {"raw.bin", std::string(96, 'r'), false}});
  std::string spoilt = pack;
  ++spoilt[0];
  std::string list(12, '\0');
  std::string entry("disc0:/PSP_GAME/USRDIR/data/fpack/a.fpk");
  entry.resize(136, '\0');
  const std::string path = entry.substr(0, entry.find('\0')) + '\0';
  struct Case {
    const char* what;
    u32 function;
    std::string input;
    std::string text;  // a second input: a name
    u32 result;
  };
  const Case cases[] = {
      {"a pack opens in slot 1", symbols::sym_fuzz_open_pack, pack, {}, 1},
      {"a bad checksum is refused", symbols::sym_fuzz_open_pack, spoilt, {}, static_cast<u32>(-2)},
      {"a sector list finds its entry", symbols::sym_fuzz_sector_list, list + entry, path, 1},
  };
  GuestCall guest(game_files_calls_program());
  for (const Case& c : cases) {
    const u32 input = guest.put(0, {reinterpret_cast<const u8*>(c.input.data()), c.input.size()});
    const u32 text = guest.put(0x100000, {reinterpret_cast<const u8*>(c.text.data()), c.text.size()});
    u32 result = 0;
    ASSERT_TRUE(guest.call(c.function, {input, static_cast<u32>(c.input.size()), text}, result)) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
  }
}

}  // namespace
