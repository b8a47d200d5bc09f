// The battle fuzzers leave out work that would not change what it leaves: the attachment
// fuzzer reads the names of only some ids (name_ids), the name list ending as after reading
// every id, for files that end before an id's first field, inside an entry, or hold every id;
// the mode-3 fuzzer loads only the rule records with input bytes into its start's records
// loaded from zero bytes, the rule tables ending as ProgLoadRules leaves them; the shot
// fuzzer ends its frames once no task is left, the battle ending as after all of them but for
// the count of frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <numeric>
#include <vector>

#include "../fuzz/attach_tables_input.h"
#include "../fuzz/mode3_rules_input.h"
#include "../fuzz/shot_defs_input.h"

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

// The guest's RAM as words, but for the call stack's (the two frame entries leave their own
// frames there).
std::vector<u32> ram_words_outside_the_stack(GuestCall& guest) {
  constexpr u32 kStackBytes = 0x10000;
  const kelprun::GuestMemory& memory = guest.runtime().memory;
  std::vector<u32> words(memory.ram_size() / 4);
  std::memcpy(words.data(), memory.ram_base(), words.size() * 4);
  const u32 stack_end = (GuestCall::kStackTop - kelprun::GuestMemory::kRamStart) / 4;
  std::fill(words.begin() + (stack_end - kStackBytes / 4), words.begin() + stack_end, 0u);
  return words;
}

TEST(ShotFrames, EndingOnceNoTaskIsLeftEndsAsAfterEveryFrame) {
  GuestCall guest(game_battle_calls_program());
  shot_defs_fuzz::set_up(guest);
  struct Shot {
    u8 flags, life;  // the parameter flags' byte and the parent's life past 60 frames
    u32 frames;      // the frames run until no task is left
  };
  // ended by its set-up, by its life, by a longer life, still living after the 120 frames
  for (const Shot shot : {Shot{0, 0, 3}, Shot{0x40, 0, 61}, Shot{0x40, 20, 81}, Shot{0x40, 100, 120}}) {
    SCOPED_TRACE(::testing::Message() << shot.frames << " frames");
    std::vector<u8> input = input_of(700);
    input[0] = shot.flags;
    input[1] = shot.life;
    std::fill(input.begin() + 3, input.begin() + 8, u8{0});  // the parent's kind and the definition's offset
    EXPECT_EQ(shot_defs_fuzz::input_with_frames(guest, input.data(), input.size(),
                                                shot_defs_fuzz::symbols::sym_shot_frames_while_tasks),
              shot.frames);
    const std::vector<u32> shortcut = ram_words_outside_the_stack(guest);
    ASSERT_EQ(shot_defs_fuzz::input_with_frames(guest, input.data(), input.size(), shot_defs_fuzz::symbols::sym_shot_frames),
              shot_defs_fuzz::kFrames);
    const std::vector<u32> every = ram_words_outside_the_stack(guest);
    // The one word apart is the shot refresh's pass count, one a frame.
    std::vector<u32> apart;
    for (std::size_t i = 0; i < every.size(); ++i)
      if (every[i] != shortcut[i]) apart.push_back(every[i] - shortcut[i]);
    EXPECT_EQ(apart, shot.frames == shot_defs_fuzz::kFrames ? std::vector<u32>{}
                                                            : std::vector<u32>{shot_defs_fuzz::kFrames - shot.frames});
  }
}

}  // namespace
}  // namespace battle_test
