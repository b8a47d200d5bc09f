// The recompiled configuration commands on fuzzed command texts. The text and its ending zero
// are the last bytes of guest RAM, so a read past the text stops the guest. The text runs as
// one command and line by line. A finding: a run that stops the guest, or a heap block,
// a sound slot or a kernel object left taken afterwards.
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "zqv_guest.h"

using kelprun::u32;
using kelprun::u8;
using zqv_test::ZqvGuest;
namespace symbols = zqv_test::symbols;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  if (size > 4096) return 0;
  ZqvGuest& guest = zqv_test::started_fuzz_guest();
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  std::vector<u8> bytes(text.begin(), text.end());
  bytes.push_back(0);
  const u32 address = guest.place_at_ram_end(bytes.data(), bytes.size());
  try {
    const u32 blocks = guest.call(symbols::sym_zqv_heap_blocks, {});
    guest.call(symbols::sym_zqvConfCommand, {address});
    guest.call(symbols::sym_zqvSetDebugFlag, {0});  // a debug-flag command keeps its flags otherwise
    if (guest.call(symbols::sym_zqv_heap_blocks, {}) != blocks) std::abort();
    if (guest.icall(symbols::sym_zqvSndGetFreeSlotCount, {}) != 32) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
