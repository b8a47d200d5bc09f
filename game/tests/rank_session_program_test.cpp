// The game side's ranking session recompiled and under qemu-mipsel against its tables: result
// codes, the boards and event unlocks of a board list, registration states, done marks and
// the remembered server month.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_rank_session_program_program.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using Words = std::vector<u32>;

void put_text(Words& out, const std::string& text) {
  out.push_back(static_cast<u32>(text.size()));
  for (std::size_t i = 0; i < text.size(); i += 4) {
    u32 word = 0;
    for (std::size_t b = 0; b < 4 && i + b < text.size(); ++b) word |= static_cast<u32>(static_cast<unsigned char>(text[i + b])) << (8 * b);
    out.push_back(word);
  }
}

u32 unlock_bits(std::initializer_list<int> ids) {
  u32 bits = 0;
  for (const int id : ids) bits |= 1u << (id - 650);
  return bits;
}

Words expected_words() {
  const u32 none = static_cast<u32>(-1);
  // No result: 0 and the number untouched; 69102 in category 0, 69501 in 5.
  Words w = {0, 12345, 0, 69102, 5, 69501};
  // Boards: survival (656 was set, so no 662), time attack "r" "t" (652, 658, 664), "char"
  // (653, 659, 665); 651 cleared, 660 kept; the long name and the nameless board skipped.
  w.insert(w.end(), {none, 0, unlock_bits({650, 656, 652, 658, 664, 653, 659, 665, 660})});
  put_text(w, "survival_1");
  put_text(w, "survival_1");
  put_text(w, "timeattackr_t");
  put_text(w, "char");
  put_text(w, "");
  w.insert(w.end(), {0x010101, 0x000001, 0x010100, 0x010100, 0});
  // States: survival without, with and done; endurance takes no registration; time attack
  // "r" has no saved entry; "char" has no family record; 31, -1 and 45 are no boards taken.
  w.insert(w.end(), {1, 0, 2, none, 1, 0, none, none, none});
  // A quiet list: 650-655 cleared, 656-667 as they were.
  w.insert(w.end(), {0, unlock_bits({656, 658, 664, 659, 665, 660})});
  // Done marks: time attack "n" (board 5), "char" (18), "ruzi" (44); board 3 marks nothing.
  // Then time attack "n", cleared, is done again by its registration ("_t" after the saved
  // name, the saved score); time attack "r" registered another score.
  w.insert(w.end(), {0, 1, 0, 0, 1, 1});
  w.insert(w.end(), {0, 1, 0, 0, 1, 1});
  w.insert(w.end(), {0, 0, 1, 2026u | 12u << 16});
  // Getters: nothing without a result; the score list's words and entries (none past its
  // count, none when the last request was another kind); news texts and lines; the licence
  // text's characters and lines; the request values.
  const u32 no = 0xDEAD;
  w.insert(w.end(), {none, 0, none, no, no, no, 0, no, 0});
  w.insert(w.end(), {2, 7, 20, no, no, 500, no});
  w.insert(w.end(), {'x', 2, no, no});
  w.insert(w.end(), {5, 2});
  w.insert(w.end(), {2, 9, 5, none, none});
  return w;
}

TEST(RankSessionProgram, RecompiledAndQemuGiveTheTables) {
  const auto run = test_support::run_recompiled(game_rank_session_program_program(),
                                                test_support::install_game_program_services);
  ASSERT_EQ(run.stop_reason, test_support::kThreadReturned);
  const Words expected = expected_words();
  Words words = test_support::result_words(run.result);
  words.resize(expected.size());
  EXPECT_EQ(words, expected);
  EXPECT_EQ(test_support::first_word_difference(
                run.result, test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_RANK_SESSION_PROGRAM_LINUX_ELF)),
            "none");
}

}  // namespace
