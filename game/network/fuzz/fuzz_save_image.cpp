// Fuzzed DATA.BIN through the recompiled save image over a new record: the input is the data
// buffer's first bytes (the rest zero), or, with its first byte odd, a plain image of the rest
// that a load takes (this build's version, the right sum). Then the judge, the take-over, the
// stamps, the accessors that read the record and the saved setups put into four players'
// battle entries: each call returns, and the bytes beside the records they may write stay as
// they were. The RAM the set-up left is put back before each input.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_save_calls_program.h"
#include "kelprun/hle.h"
#include "kelprun/ram_snapshot.h"
#include "shared/battle_state.h"
#include "support/guest_call.h"

namespace symbols = recompiled_game_save_calls::symbols;
using kelprun::u32;
using kelprun::u8;

namespace {

constexpr u32 kDataBufferBytes = 0x24000;
constexpr u32 kGuardBytes = 16;
constexpr u32 kPrintf = 0x13A5ABEF;
constexpr u32 kRecordBytes = 12928, kHeaderBytes = 32, kVersion = 48, kSize = 60;

struct Region {
  u32 address, bytes;
};

// The records the calls write, whose neighbours must not change.
const Region kRegions[] = {
    {symbols::sym_GameSave, 12928},
    {symbols::sym_GameOptions, 7012},
    {symbols::sym_GamePlayerEntries, 1792},
    {symbols::sym_GameBattle + offsetof(BattleState, pair_names), 2 * sizeof(IdList)},
};

bool inside_a_region(u32 address) {
  return std::any_of(std::begin(kRegions), std::end(kRegions),
                     [address](const Region& r) { return address - r.address < r.bytes; });
}

// The guard bytes around the regions (those outside every region), by address.
std::vector<std::pair<u32, u8>> guards(GuestCall& guest) {
  std::vector<std::pair<u32, u8>> out;
  for (const Region& r : kRegions) {
    for (const u32 first : {r.address - kGuardBytes, r.address + r.bytes}) {
      for (u32 at = first; at < first + kGuardBytes; ++at) {
        if (!inside_a_region(at)) out.emplace_back(at, guest.runtime().memory.load8(at));
      }
    }
  }
  return out;
}

void check_guards(GuestCall& guest, const std::vector<std::pair<u32, u8>>& before) {
  for (const auto& [at, value] : before) {
    if (guest.runtime().memory.load8(at) != value) {
      throw std::runtime_error("the guard byte at " + std::to_string(at) + " beside a record changed");
    }
  }
}

// A plain image of the input's bytes after the first as the record's body, with this build's
// version text and size and the right sum, so that a load takes it.
std::vector<u8> plain_image(const u8* data, std::size_t size) {
  std::vector<u8> image(kRecordBytes, 0);
  std::copy_n(data, std::min<std::size_t>(size, kRecordBytes - kHeaderBytes), image.begin() + kHeaderBytes);
  std::memcpy(&image[kVersion], "TALVOK7 0.0", 11);
  image[kVersion + 11] = 0;
  for (u32 i = 0; i < 4; ++i) image[kSize + i] = static_cast<u8>(kRecordBytes >> (8 * i));
  image[0] = 0xFF;
  std::uint16_t sum = 0;
  for (u32 i = kHeaderBytes; i < kRecordBytes; ++i) sum = static_cast<std::uint16_t>(sum + image[i]);
  image[24] = static_cast<u8>(sum);
  image[25] = static_cast<u8>(sum >> 8);
  return image;
}

u32 call(GuestCall& guest, u32 function, std::initializer_list<u32> args) {
  u32 result = 0;
  if (!guest.call(function, args, result)) throw std::runtime_error("guest error: " + guest.runtime().error_text());
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static GuestCall guest(game_save_calls_program());
  static kelprun::RamSnapshot start = [] {
    kelprun::register_hle(guest.runtime(), "SysMemUserForUser", kPrintf,
                          [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
                            ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                          });
    call(guest, symbols::sym_save_setup, {});
    call(guest, symbols::sym_SaveInit, {});
    call(guest, symbols::sym_SaveAllocBuffers, {});
    return kelprun::RamSnapshot(guest.runtime().memory);
  }();
  if (size > kDataBufferBytes) return 0;
  auto& memory = guest.runtime().memory;
  start.restore();
  const u32 buffer = call(guest, symbols::sym_save_data_buffer, {});
  memory.zero(buffer, kDataBufferBytes);
  if (size > 0 && (data[0] & 1) != 0) {
    memory.copy_in(buffer, plain_image(data + 1, size - 1));
  } else {
    memory.copy_in(buffer, std::span<const u8>(data, size));
  }
  // The players select setups from the input's last bytes.
  for (u32 p = 0; p < 4; ++p) {
    const u32 slot = symbols::sym_GameBattle + offsetof(BattleState, player_slots) + p * sizeof(PlayerSlot);
    memory.store32(slot + offsetof(PlayerSlot, loadout_index), size > p ? data[size - 1 - p] % 12 - 1 : 0);
  }
  const auto before = guards(guest);
  call(guest, symbols::sym_SaveCompareImage, {});
  call(guest, symbols::sym_SaveApplyImage, {});
  call(guest, symbols::sym_SaveRememberStamp, {});
  call(guest, symbols::sym_SaveStampMatches, {});
  for (u32 id = 0; id < 480; id += 7) {
    call(guest, symbols::sym_SaveTestItemFlagA, {id});
    call(guest, symbols::sym_SaveTestItemFlagB, {id});
  }
  for (u32 slot = 0; slot < 6; ++slot) call(guest, symbols::sym_SaveGetItemSlot, {0, slot});
  call(guest, symbols::sym_SaveFlagWord1Test, {0xFFFF});
  call(guest, symbols::sym_SaveFlagWord2Op, {3, 0xFFFF});
  call(guest, symbols::sym_SaveGetValue16, {});
  for (u32 bit = 0; bit < 56; bit += 5) {
    call(guest, symbols::sym_SaveTestFlag56a, {bit});
    call(guest, symbols::sym_SaveTestFlag56b, {bit});
    call(guest, symbols::sym_SaveTestFlag56c, {bit});
  }
  for (u32 p = 0; p < 4; ++p) call(guest, symbols::sym_SaveApplySetup, {p});
  check_guards(guest, before);
  return 0;
}
