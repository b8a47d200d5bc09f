// The battle fuzzers leave out work that would not change what it leaves: the attachment
// fuzzer reads the names of only some ids (name_ids), the name list ending as after reading
// every id, for files that end before an id's first field, inside an entry, or hold every id;
// the mode-3 fuzzer loads only the rule records with input bytes into its start's records
// loaded from zero bytes, the rule tables ending as ProgLoadRules leaves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

#include "../fuzz/attach_tables_input.h"
#include "../fuzz/mode3_rules_input.h"

namespace battle_test {
namespace {

using kelprun::u32;
using kelprun::u8;

constexpr std::size_t kNameListBytes = 24;  // twelve codes
constexpr std::size_t kRuleRecordBytes = 1376, kRuleTableBytes = 2 * mode3_rules_fuzz::kRules * kRuleRecordBytes;

// Bytes without 0xFF, so that name files hold no end code and every read inside one writes codes.
std::vector<u8> input_of(std::size_t size) {
  std::vector<u8> bytes(size);
  u32 seed = 5;
  for (u8& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<u8>((seed >> 16) & 0x7F);
  }
  return bytes;
}

std::vector<u8> list_after(GuestCall& guest, const std::vector<u8>& file, const std::vector<u32>& ids) {
  guest.back_to_start();
  const u32 at = guest.put(0, file);
  attach_tables_fuzz::read_names(guest, at, static_cast<u32>(file.size()), ids);
  std::vector<u8> list(kNameListBytes);
  guest.runtime().memory.copy_out(attach_tables_fuzz::kList, list);
  return list;
}

TEST(AttachNameIds, TheListEndsAsAfterReadingEveryId) {
  GuestCall guest(game_battle_calls_program());
  attach_tables_fuzz::set_up(guest);
  std::vector<u32> every(attach_tables_fuzz::kNameIds);
  std::iota(every.begin(), every.end(), 0u);
  // no field inside, id 0's name alone, id 1 short of its name, id 1's name, ids 0-11, a
  // material past the named sets, the last set, every id
  for (const std::size_t size : {23u, 24u, 191u, 192u, 2000u, 168u * 310 + 24, 168u * 479 + 24, 90000u}) {
    SCOPED_TRACE(::testing::Message() << size << " bytes");
    const std::vector<u8> file = input_of(size);
    const std::vector<u8> whole = list_after(guest, file, every);
    EXPECT_EQ(list_after(guest, file, attach_tables_fuzz::name_ids(static_cast<u32>(size))), whole);
  }
}

std::vector<u8> rule_tables(GuestCall& guest) {
  std::vector<u8> tables(kRuleTableBytes);
  guest.runtime().memory.copy_out(mode3_rules_fuzz::symbols::sym_GameMode3Rules, tables);
  return tables;
}

TEST(Mode3RuleLoad, TheRecordsEndAsAfterLoadingEveryOne) {
  GuestCall guest(game_battle_calls_program());
  mode3_rules_fuzz::set_up(guest);
  // a record's first bytes, one short of a record, one record, one byte of a second, several,
  // every record, every record and the set ids
  for (const std::size_t size : {8u, 735u, 736u, 737u, 3000u, 56u * 736, 42000u}) {
    SCOPED_TRACE(::testing::Message() << size << " bytes");
    const std::vector<u8> input = input_of(size);
    guest.back_to_start();
    mode3_rules_fuzz::load_rules(guest, input.data(), size);
    const std::vector<u8> loaded = rule_tables(guest);
    guest.back_to_start();
    std::vector<u8> whole(mode3_rules_fuzz::kRules * mode3_rules_fuzz::kSourceBytes, 0);
    std::copy(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(std::min(size, whole.size())), whole.begin());
    u32 unused = 0;
    ASSERT_TRUE(guest.call(mode3_rules_fuzz::symbols::sym_ProgLoadRules, {guest.put(0, whole)}, unused));
    EXPECT_TRUE(loaded == rule_tables(guest)) << "the rule tables differ";
  }
}

}  // namespace
}  // namespace battle_test
