// Fuzzed game words and voice tables through the recompiled game data: the voice sets and
// the voice groups over team lists of fighters whose words and tables come from the input,
// the name selector over player slots, pair names, battle flags and name files from the
// input, and runs of the battle set-up over mode tables, run lists and game words from the
// input. Each ends normally or stops the module (a table without its end, a bad slot, a rule
// battle), never with a host fault; the image is put back before each input.
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "game_data_calls_program.h"
#include "support/fuzz_reader.h"
#include "support/guest_call.h"
#include "talvok_guest_addresses.h"

namespace symbols = recompiled_game_data_calls::symbols;
using kelprun::u32;
using kelprun::u8;

namespace {

constexpr u32 kLists = GuestCall::kInput + 0x100000;  // team list heads, nodes and fighters
constexpr u32 kFighterBytes = 0x200;
constexpr u32 kSlotsBytes = 4 * 372;
constexpr u32 kPairBytes = 48;
constexpr u32 kRunListBytes = 1204;
constexpr u32 kSetupBattles = 24;

// The input read from the front, zeros once it runs out.
using Reader = FuzzReader;

// Up to two fighters a team with words from the input; their voice tables point into the
// input's bytes (copied at the input area), so a table may lack its end.
void build_teams(GuestCall& guest, Reader& in, u32 tables) {
  auto& memory = guest.runtime().memory;
  u32 next = kLists;
  for (u32 team = 0; team < 4; ++team) {
    const u32 count = in.byte() % 3;
    const u32 head = next;
    next += 16;
    memory.store32(symbols::sym_GameTeamHeads + 4 * team, count == 0 && (in.byte() & 1) ? 0 : head);
    memory.store32(head, 1);
    u32 previous = head;
    for (u32 i = 0; i < count; ++i) {
      const u32 node = next;
      const u32 fighter = next + 16;
      next += 16 + kFighterBytes;
      memory.store32(node, fighter);
      memory.store32(previous + 12, node);
      previous = node;
      memory.store32(fighter + 4, in.byte() % 6 - 1);
      memory.store32(fighter + 16, in.byte() % 96);
      const u32 table = in.byte();
      memory.store32(fighter + 0x1FC, table == 0 ? 0 : tables + 4 * (table % 64));
    }
    memory.store32(previous + 12, head);
  }
}

void run_voices(GuestCall& guest, Reader& in, u32 tables) {
  auto& memory = guest.runtime().memory;
  memory.store32(symbols::sym_GameBattle + 12, in.byte() % 8);
  for (u32 i = 0; i < 4; ++i) memory.store32(symbols::sym_GameBattle + 132 + 64 * i, in.byte() % 4);
  const u32 a = in.byte() % 100 - 4;
  const u32 b = in.byte() % 100 - 4;
  const u32 group = in.byte() % 12 - 1;
  build_teams(guest, in, tables);
  u32 result = 0;
  if (!guest.call(symbols::sym_GdVoiceNumber, {a, b}, result)) return;
  guest.call(symbols::sym_GdEntrySlot, {group}, result);
}

void run_select(GuestCall& guest, Reader& in, u32 files, u32 size) {
  auto& memory = guest.runtime().memory;
  const u32 p = static_cast<u32>(static_cast<int32_t>(static_cast<int8_t>(in.byte())));
  const u32 kind = in.byte() % 30;
  memory.store32(symbols::sym_GameBattle, in.word());
  std::vector<u8> slots(kSlotsBytes + kPairBytes);
  for (u8& byte : slots) byte = static_cast<u8>(in.byte());
  memory.copy_in(symbols::sym_GameBattle + 0xC60, std::span<const u8>(slots.data(), kSlotsBytes));
  memory.copy_in(symbols::sym_GameBattle + 0x12FC, std::span<const u8>(slots.data() + kSlotsBytes, kPairBytes));
  // Both name files are the input's bytes, their size the input's.
  memory.store32(symbols::sym_AttachNameTable, in.byte() & 1 ? files : 0);
  memory.store32(symbols::sym_AttachMatNameTable, in.byte() & 1 ? files : 0);
  memory.store32(symbols::sym_AttachNameTableSize, size);
  memory.store32(symbols::sym_AttachMatNameTableSize, size);
  u32 result = 0;
  guest.call(symbols::sym_IdListSelect, {p, kind, GuestCall::kInput + 0x200000}, result);
}

// A run of the set-up: both mode tables from the input's bytes, the run lists and the words
// the set-up reads from the input, then battles until the run ends (at most 24).
void run_setup(GuestCall& guest, Reader& in, u32 bytes) {
  auto& memory = guest.runtime().memory;
  u32 result = 0;
  for (u32 kind = 0; kind < 2; ++kind) {
    if (!guest.call(symbols::sym_GdInstallCharTable, {kind, bytes + in.byte() * 4}, result)) return;
  }
  std::vector<u8> lists(kRunListBytes);
  for (u8& byte : lists) byte = static_cast<u8>(in.byte() % 4 == 0 ? in.byte() : in.byte() % 100);
  memory.copy_in(symbols::sym_GdRunLists, lists);
  const u32 mode = in.byte() % 14 - 1;
  memory.store32(symbols::sym_GameBattle, in.word());
  memory.store32(symbols::sym_GameBattle + 12, mode);
  memory.store32(symbols::sym_GameBattle + 16, in.byte() % 9 - 1);
  memory.store32(symbols::sym_GameBattle + 92, in.byte() & 1 ? in.word() : in.byte() % 64);
  memory.store32(symbols::sym_GameBattle + 96, in.byte() % 80 - 4);
  memory.store32(symbols::sym_GameBattle + 100, in.byte() % 64);
  memory.store32(symbols::sym_GameBattle + 4844, in.byte() % 12);
  memory.store32(symbols::sym_GameSave + 0x30DC + 4 * 6, in.byte() % 5 - 1);
  for (u32 i = 0; i < 4; ++i) {
    memory.store32(symbols::sym_GamePlayerEntries + 440 * i + 8, in.byte() % 100 - 4);
    memory.store32(symbols::sym_GamePlayerEntries + 440 * i + 16, in.word());
  }
  if ((in.byte() & 3) != 0 && !guest.call(symbols::sym_GdResetModeData, {mode}, result)) return;
  for (u32 n = 0; n < kSetupBattles; ++n) {
    if (!guest.call(symbols::sym_GdSetupBattle, {mode, n == 0 ? 0u : 1u}, result) || result != 0) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static GuestCall guest(game_data_calls_program());
  // The image as the start-up leaves it: the tables filled into their pins.
  static const std::vector<u8> image = [] {
    u32 unused = 0;
    guest.call(symbols::sym_GdTablesInit, {}, unused);
    return guest.image();
  }();
  if (size < 4 || size > 0x80000) return 0;
  guest.restore_image(image);
  const u32 bytes = guest.put(0, std::span<const u8>(data, size));
  Reader in{data, size};
  switch (in.byte() % 3) {
    case 0: run_voices(guest, in, bytes); break;
    case 1: run_select(guest, in, bytes, static_cast<u32>(size)); break;
    default: run_setup(guest, in, bytes); break;
  }
  return 0;
}
