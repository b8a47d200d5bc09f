// The guest sector-list parse and SectorListFind on fuzzed lists: a list under 12 bytes or
// with an unterminated path stops the module; any other list gives its whole entries and
// finds the path of its first entry.
#include <cstdlib>
#include <cstring>
#include <string>

#include "game_files_calls_program.h"
#include "support/guest_call.h"
#include "shared/fpack_format.h"

namespace symbols = recompiled_game_files_calls::symbols;
using kelprun::u32;
using kelprun::u8;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static GuestCall guest(game_files_calls_program());
  if (size > 0x8000) return 0;  // the guest entry's heap holds a list of 32 KiB
  const u32 count = size < kSectorListHeaderBytes
                        ? 0
                        : static_cast<u32>((size - kSectorListHeaderBytes) / kSectorListEntryBytes);
  bool terminated = size >= kSectorListHeaderBytes;
  for (u32 i = 0; i < count && terminated; ++i) {
    const u8* path = data + kSectorListHeaderBytes + kSectorListEntryBytes * i;
    terminated = std::memchr(path, 0, kSectorListPathBytes) != nullptr;
  }
  std::string wanted = "disc0:/none";
  if (count > 0 && terminated) {
    wanted = reinterpret_cast<const char*>(data + kSectorListHeaderBytes);
  }
  const u32 list = guest.put(0, {data, size});
  const u32 path = guest.put(0x100000, {reinterpret_cast<const u8*>(wanted.c_str()), wanted.size() + 1});
  u32 result = 0;
  const bool returned = guest.call(symbols::sym_fuzz_sector_list, {list, static_cast<u32>(size), path}, result);
  if (returned != terminated) std::abort();
  if (!returned) return 0;
  bool listed = false;
  for (u32 i = 0; i < count; ++i) {
    listed |= std::strncmp(reinterpret_cast<const char*>(data + kSectorListHeaderBytes +
                                                         kSectorListEntryBytes * i),
                           wanted.c_str(), kSectorListPathBytes) == 0;
  }
  if (static_cast<kelprun::i32>(result) != (listed ? static_cast<kelprun::i32>(count) : -1)) std::abort();
  return 0;
}
