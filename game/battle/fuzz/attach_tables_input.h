#pragma once
// One input of the attachment table fuzzer (as its start test runs it too). Fuzzed attachment
// tables through the recompiled battle rules: the value, material and set tables loaded from the
// input with a size from the input, four players equipped with sets and slot states from the input,
// every channel sum, triggers, hit effects and slot timers for the four fighters, and the name
// files (the input's bytes and size) read for every field of each id inside them and of the ids
// that end the reads before them (name_ids). Each call ends normally or stops the module, never
// with a host fault; each input starts from the started battle's RAM, the battle not started again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game_battle_calls_program.h"
#include "started_battle.h"
#include "support/fuzz_reader.h"
#include "support/guest_call.h"

namespace attach_tables_fuzz {

namespace symbols = recompiled_game_battle_calls::symbols;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kFighters = GuestCall::kInput + 0x100000, kStride = 0x3000;
constexpr u32 kList = GuestCall::kInput + 0x180000, kEffectArgs = kList + 0x1000, kNameIdList = kEffectArgs + 0x1000;
constexpr u32 kEntryBytes = 440, kSlotBytes = 28;
constexpr u32 kValueBytes = 456, kMaterialBytes = 449 * 76, kLoadoutBytes = 464 * 28;
// The name files: an entry of fields per id, the ids asked for, and the first id each of the
// reads' id checks refuses.
constexpr u32 kNameEntryBytes = 168, kNameFieldBytes = 24, kNameIds = 480;
constexpr u32 kRefusedNameIds[] = {310, 449, 479};

using Reader = FuzzReader;

// A table size around the whole table's, never past the input: short sizes are refused.
inline u32 size_near(Reader& in, u32 whole, std::size_t input) {
  const u32 size = whole - 8 + in.byte() % 16;
  return size < input ? size : static_cast<u32>(input);
}

inline void equip_players(GuestCall& guest, Reader& in) {
  auto& memory = guest.runtime().memory;
  u32 result = 0;
  for (u32 p = 0; p < 4; ++p) {
    const u32 entry = symbols::sym_GamePlayerEntries + kEntryBytes * p;
    memory.store32(entry + 8, in.byte() % 96);
    memory.store32(entry + 16, in.word());
    memory.store16(entry + 20, static_cast<kelprun::u16>(in.byte() * 2));
    memory.store32(entry + 336, in.byte() % 4);
    const u32 f = kFighters + kStride * p;
    guest.call(symbols::sym_battle_add, {f, in.byte() % 4}, result);
    memory.store32(f + 4, p);
    memory.store32(f + 16, in.byte() % 96);
    memory.store32(f + 528, in.byte() & 0x1 ? 0x80000u : 0);
    memory.store32(f + 532, in.byte() & 1 ? 0x2000u : 0);
    memory.store32(f + 628, 1 + in.byte() * 8);
    memory.store32(f + 636, in.byte() * 8);
    memory.store32(f + 1512, in.byte() & 1 ? 177u : 0);
  }
  guest.call(symbols::sym_AttachEquipPlayers, {in.byte() % 4 - 1}, result);
  for (u32 p = 0; p < 4; ++p)
    for (u32 j = 0; j < 10; ++j) {
      const u32 slot = symbols::sym_GamePlayerEntries + kEntryBytes * p + 28 + kSlotBytes * j;
      memory.store32(slot + 8, in.byte() & 0xDE);
      if (in.byte() & 1) memory.store16(slot, static_cast<kelprun::u16>(in.byte() * 2));
    }
}

// Runs a guest loop of calls from its first call on. A call that stops the module ends only
// itself, as one call from here each would: the loop goes on after it.
template <typename... Args>
void each_call(GuestCall& guest, u32 loop, Args... args) {
  u32 result = 0;
  for (u32 next = 0; !guest.call(loop, {next, args...}, result);)
    next = guest.runtime().memory.load32(symbols::sym_fuzz_loop_at) + 1;
}

// Every channel sum and scale, the status lives, triggers, hit effects and drains of each
// fighter against the next, then the slot timers, in one guest loop; its arguments from the
// input in the order the calls take them.
inline void run_effects(GuestCall& guest, Reader& in) {
  auto& memory = guest.runtime().memory;
  memory.store32(symbols::sym_GameBattle, in.byte() & 1 ? 0x80000000u : 0);
  memory.store32(symbols::sym_GameBattle + 12, in.byte() % 8);
  memory.store32(symbols::sym_GameBattle + 32, in.byte() % 8);
  u32 at = kEffectArgs;
  const auto arg = [&](u32 value) {
    memory.store32(at, value);
    at += 4;
  };
  for (u32 p = 0; p < 4; ++p) {
    for (u32 channel = 0; channel < 20; ++channel) {
      arg(in.byte() % 3);
      arg(in.word());
    }
    for (u32 more = 0; more < 3; ++more) arg(in.word());
    arg(in.word());  // the trigger check's
    arg(in.word());  // the hit properties'
    arg(in.word());  // the hit stat mods' word and pair
    arg(in.byte() % 4);
    arg(in.byte() % 5);
    arg(in.word());  // the drains' word, damage and counter
    arg(in.word());
    arg(in.byte() & 1);
  }
  each_call(guest, symbols::sym_attach_effects, kFighters, kStride, kEffectArgs);
}

// The ids the name reads take: those with a field inside the file, the first past its end (its
// reads stop at the size check, as every later one's would), then the first id refused by each
// id check (the named sets', the materials', the sets'), in rising order.
inline std::vector<u32> name_ids(u32 size) {
  const u32 past = size < kNameFieldBytes ? 0 : (size - kNameFieldBytes) / kNameEntryBytes + 1;
  std::vector<u32> ids;
  for (u32 id = 0; id <= past && id < kNameIds; ++id) ids.push_back(id);
  for (const u32 refused : kRefusedNameIds)
    if (refused > past) ids.push_back(refused);
  return ids;
}

// The names of `ids` read from the name files `file` of `size` bytes into the list at kList.
inline void read_names(GuestCall& guest, u32 file, u32 size, const std::vector<u32>& ids) {
  auto& memory = guest.runtime().memory;
  memory.store32(symbols::sym_AttachNameTable, file);
  memory.store32(symbols::sym_AttachMatNameTable, file);
  memory.store32(symbols::sym_AttachNameTableSize, size);
  memory.store32(symbols::sym_AttachMatNameTableSize, size);
  for (std::size_t i = 0; i < ids.size(); ++i) memory.store32(kNameIdList + 4 * static_cast<u32>(i), ids[i]);
  // the ids' names, then every id's loadout field
  each_call(guest, symbols::sym_attach_read_names, kList, kNameIdList, static_cast<u32>(ids.size()));
}

inline void set_up(GuestCall& guest) { start_battle(guest); }

inline void input(GuestCall& guest, const uint8_t* data, std::size_t size) {
  if (size < 4 || size > 0x80000) return;
  guest.back_to_start();
  const u32 bytes = guest.put(0, std::span<const u8>(data, size));
  Reader in{data, size};
  u32 result = 0;
  guest.call(symbols::sym_AttachLoadValueTable, {bytes, size_near(in, kValueBytes, size)}, result);
  guest.call(symbols::sym_AttachLoadMaterials, {bytes, size_near(in, kMaterialBytes, size)}, result);
  guest.call(symbols::sym_AttachBuildLoadouts, {bytes, size_near(in, kLoadoutBytes, size)}, result);
  equip_players(guest, in);
  run_effects(guest, in);
  read_names(guest, bytes, static_cast<u32>(size), name_ids(static_cast<u32>(size)));
}

}  // namespace attach_tables_fuzz
