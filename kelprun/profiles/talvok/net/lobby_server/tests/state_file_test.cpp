/*
 * Checks the text form of the saved players in both directions: records written out and read back
 * are unchanged, and a damaged text is refused as a whole.
 */
#include <gtest/gtest.h>

#include "talvok/lobby_server/lobby_store.h"

namespace talvok {
namespace {

TEST(StateFile, PlayersGoOutAndComeBackWhole) {
  std::map<std::string, PlayerRecord> players;
  // The four numbers of the standing all differ, so two swapped columns would show. The tag is
  // text and must keep its leading zeros.
  players["0123456789abcdef0123456789abcdef"] = {"0123456789abcdef0123456789abcdef", std::string(64, 'a'),
                                                 "Name with spaces", "0042", {90, 1431, 3, 7}};
  const auto back = read_state_file_text(state_file_text(players));
  ASSERT_TRUE(back);
  const PlayerRecord& record = back->at("0123456789abcdef0123456789abcdef");
  EXPECT_EQ(record.name, "Name with spaces");
  EXPECT_EQ(record.tag, "0042");
  EXPECT_EQ(record.token_hash, std::string(64, 'a'));
  EXPECT_EQ(record.standing, (PlayerStanding{90, 1431, 3, 7}));
}

TEST(StateFile, ATextThatIsNotWholeIsRefused) {
  // A header line, then for each player the uuid, token hash, tag, four standing numbers and name,
  // separated by tabs and closed by a newline.
  const std::string good = "TNL1-LOBBY-STATE\n0123456789abcdef0123456789abcdef\t" + std::string(64, 'a') + "\t0042\t1\t2\t3\t4\tN\n";
  ASSERT_TRUE(read_state_file_text(good));
  // Each case spoils one thing: no text, a header without its newline, a last line cut short, a
  // wrong header, a short uuid and a number with a letter behind it. A file cut off while being
  // written must not pass for a smaller but valid one.
  const std::string cases[] = {"", "TNL1-LOBBY-STATE", good.substr(0, good.size() - 1), "X" + good,
                               "TNL1-LOBBY-STATE\nshort\t" + std::string(64, 'a') + "\t0042\t1\t2\t3\t4\tN\n",
                               "TNL1-LOBBY-STATE\n0123456789abcdef0123456789abcdef\t" + std::string(64, 'a') + "\t0042\t1x\t2\t3\t4\tN\n"};
  for (const std::string& text : cases) EXPECT_FALSE(read_state_file_text(text)) << text;
}

}  // namespace
}  // namespace talvok
