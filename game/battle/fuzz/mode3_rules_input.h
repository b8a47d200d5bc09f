#pragma once
// One input of the mode-3 rule fuzzer (as its start test runs it too).
// Fuzzed mode-3 rules through the recompiled battle rules: the 56 rule records and the set-id table
// loaded from the input (a short input leaves the rest of a table zero, as the start holds it), the
// players' characters, unlocks and owned sets from it; then every rule the input reaches and one
// zero rule of each start check kind (rules_played) is made available-checked, restricted, started,
// and played battle by battle (set-up, a result from the input, the result step's judge) until it
// is over. Each call ends normally; the read-only tables the rules read (character info, mode
// tables, loadouts, options) are unchanged afterwards.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "game_battle_calls_program.h"
#include "started_battle.h"
#include "support/fuzz_reader.h"
#include "support/guest_call.h"

namespace mode3_rules_fuzz {

namespace symbols = recompiled_game_battle_calls::symbols;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kRules = 56, kSourceBytes = 736, kSetIdBytes = 120;
constexpr u32 kEntryBytes = 440, kBattles = 70;
constexpr u32 kUnlocks = 0x2D9C, kItems = 0x3044, kFlags56a = 0x30C0, kProgress = 0x30DC;

struct Range {
  u32 at, bytes;
};

// The tables the rules only read.
inline const Range kReadOnly[] = {
    {symbols::sym_CharInfoTable, 92 * 27 * 4}, {symbols::sym_GdModeTable0, 52 * 60}, {symbols::sym_GdModeTable1, 23 * 60},
    {symbols::sym_AttachLoadouts, 464 * 68},    {symbols::sym_GameOptions, 7012},
};

inline std::vector<u8> bytes_of(GuestCall& guest, const Range& r) {
  std::vector<u8> out(r.bytes);
  guest.runtime().memory.copy_out(r.at, out);
  return out;
}

inline void call(GuestCall& guest, u32 function, std::initializer_list<u32> args, u32& result) {
  if (!guest.call(function, args, result)) {
    std::fprintf(stderr, "the guest stopped: %s\n", guest.runtime().error_text().c_str());
    std::abort();
  }
}

inline void set_up_players(GuestCall& guest, FuzzReader& in) {
  auto& memory = guest.runtime().memory;
  for (u32 p = 0; p < 4; ++p) {
    const u32 entry = symbols::sym_GamePlayerEntries + kEntryBytes * p;
    memory.store32(entry + 8, in.byte() % 96);
    memory.store32(entry + 12, in.byte() % 5);
    memory.store32(entry + 16, in.word() & 0xE0000000u);
    memory.store16(entry + 20, static_cast<kelprun::u16>(in.word()));
  }
  for (u32 i = 0; i < 107; ++i) memory.store8(symbols::sym_GameSave + kUnlocks + i, static_cast<u8>(in.byte()));
  for (u32 i = 0; i < 60; ++i) memory.store8(symbols::sym_GameSave + kItems + i, static_cast<u8>(in.byte()));
  for (u32 i = 0; i < 14; ++i) memory.store8(symbols::sym_GameSave + kFlags56a + i, static_cast<u8>(in.byte()));
  memory.store32(symbols::sym_GameSave + kProgress + 4 * 6, in.byte() % 4);
  memory.store32(symbols::sym_GameOptions + 0x1A38, in.byte() % 9);
}

inline void play_rule(GuestCall& guest, FuzzReader& in, u32 rule) {
  auto& memory = guest.runtime().memory;
  const u32 battle = symbols::sym_GameBattle;
  u32 result = 0;
  call(guest, symbols::sym_ProgRuleAvailable, {rule, in.byte() % 8}, result);
  call(guest, symbols::sym_ProgApplySetRestriction, {rule}, result);
  call(guest, symbols::sym_ProgStartRule, {rule}, result);
  if (result == 0) return;
  memory.store32(battle + 96, 0);
  memory.store32(battle + 68, in.byte() % 3);
  for (u32 b = 0; b < kBattles; ++b) {
    memory.store32(battle + 24, 5);
    call(guest, symbols::sym_BtlMode3ResultStep, {}, result);
    memory.store32(battle + 24, 7);
    call(guest, symbols::sym_BtlMode3ResultStep, {}, result);
    call(guest, symbols::sym_ProgRecordResult, {in.byte() % 5}, result);
    if (in.byte() % 7 == 0) call(guest, symbols::sym_ProgAutoResult, {0, 1}, result);
    memory.store32(battle + 24, 8);
    call(guest, symbols::sym_BtlMode3ResultStep, {}, result);
    if (result != 8) return;
    if (in.byte() % 11 == 0) memory.store32(battle + 96, in.word());
  }
}

// Each rule's start check kind (mode3_rule_check_kind), as the set-up read them.
inline std::array<int32_t, kRules>& rule_check_kinds() {
  static std::array<int32_t, kRules> kinds{};
  return kinds;
}

// The records with bytes of an input of `size` bytes.
inline u32 rules_with_bytes(std::size_t size) {
  return static_cast<u32>(std::min<std::size_t>(kRules, (size + kSourceBytes - 1) / kSourceBytes));
}

// The rules an input plays: every rule with bytes of the input, and of the zero rules past its
// end only the first of each start check kind. A zero rule's id selects nothing else: its
// roster is empty and its start ends at the missing format, so a second one of a kind takes
// the same path with other save flag bits and another available-check argument.
inline std::vector<u32> rules_played(std::size_t size) {
  std::vector<u32> rules;
  std::vector<int32_t> zero_kinds;
  for (u32 rule = 0; rule < kRules; ++rule) {
    if (rule >= rules_with_bytes(size)) {
      const int32_t kind = rule_check_kinds()[rule];
      if (std::find(zero_kinds.begin(), zero_kinds.end(), kind) != zero_kinds.end()) continue;
      zero_kinds.push_back(kind);
    }
    rules.push_back(rule);
  }
  return rules;
}

// The read-only tables as the set-up left them.
inline std::vector<std::vector<u8>>& read_only_tables() {
  static std::vector<std::vector<u8>> tables;
  return tables;
}

inline void set_up(GuestCall& guest) {
  start_battle(guest, [&] {
    u32 unused = 0;
    guest.call(symbols::sym_GdTablesInit, {}, unused);
    guest.runtime().memory.store32(symbols::sym_GameBattle + 12, 3);
    const std::vector<u8> zero_rules(kRules * kSourceBytes, 0);
    call(guest, symbols::sym_ProgLoadRules, {guest.put(0, zero_rules)}, unused);
    for (u32 rule = 0; rule < kRules; ++rule) {
      u32 kind = 0;
      call(guest, symbols::sym_mode3_rule_check_kind, {rule}, kind);
      rule_check_kinds()[rule] = static_cast<int32_t>(kind);
    }
    read_only_tables().clear();
    for (const Range& r : kReadOnly) read_only_tables().push_back(bytes_of(guest, r));
  });
}

// The rules' package form and the set ids of an input, zero past its end, loaded: the records
// past the input are loaded from zero bytes in the start already, so only the others are.
inline void load_rules(GuestCall& guest, const uint8_t* data, std::size_t size) {
  std::vector<u8> rules(kRules * kSourceBytes + kSetIdBytes, 0);
  std::copy(data, data + std::min(size, rules.size()), rules.begin());
  const u32 at = guest.put(0, rules);
  u32 result = 0;
  call(guest, symbols::sym_mode3_load_rules, {at, rules_with_bytes(size)}, result);
  call(guest, symbols::sym_ProgLoadSetTable, {at + kRules * kSourceBytes}, result);
}

inline void input(GuestCall& guest, const uint8_t* data, std::size_t size) {
  if (size < 8 || size > 0x20000) return;
  guest.back_to_start();
  load_rules(guest, data, size);
  FuzzReader in{data, size};
  in.at = size > 64 ? size - 64 : 0;  // the players and the battles' results from the input's end
  set_up_players(guest, in);
  for (const u32 rule : rules_played(size)) {
    FuzzReader results{data, size, (rule * 37) % size};
    play_rule(guest, results, rule);
  }
  for (size_t i = 0; i < read_only_tables().size(); ++i) {
    if (bytes_of(guest, kReadOnly[i]) != read_only_tables()[i]) {
      std::fprintf(stderr, "read-only table %zu was written\n", i);
      std::abort();
    }
  }
}

}  // namespace mode3_rules_fuzz
