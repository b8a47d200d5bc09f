// The Replays card's patch rows against the demo's title: every row expects the word the disc's
// title holds (0 past its end) and the rows are exactly the words in which the title the patch
// leaves differs from it or runs past it; applied in order they make that title. The telling
// rows: the mode menu's three hooks turned from the script's own code to the card's section
// behind it, the request value stored by the card, and the replay marker's test untouched. On
// a difference the rows the two titles give are left in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "talvok/replay_menu/replay_menu_patches.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

constexpr u32 kRequestValue = 0x52504F50;  // the card asks for the host's replay menu
constexpr u32 kReplayMarker = 0x52504C59;  // the title's test for a replay to launch

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

u32 word_at(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return static_cast<u32>(bytes[offset]) | static_cast<u32>(bytes[offset + 1]) << 8 |
         static_cast<u32>(bytes[offset + 2]) << 16 | static_cast<u32>(bytes[offset + 3]) << 24;
}

std::string hex(u32 value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

class ReplayCardPatch : public ::testing::Test {
 protected:
  std::vector<std::uint8_t> title_ = read_bytes(DEMO_TITLE_SEQ);
  std::vector<std::uint8_t> patched_ = read_bytes(DEMO_PATCHED_TITLE_SEQ);
};

TEST_F(ReplayCardPatch, TheRowsAreTheWordsThePatchedTitleChangesOrAdds) {
  ASSERT_FALSE(title_.empty());
  ASSERT_EQ(title_.size() % 4, 0u);
  ASSERT_EQ(patched_.size() % 4, 0u);
  ASSERT_GT(patched_.size(), title_.size());
  std::vector<BuiltInWord> want;
  for (std::size_t offset = 0; offset < patched_.size(); offset += 4) {
    const u32 old = offset < title_.size() ? word_at(title_, offset) : 0;
    const u32 value = word_at(patched_, offset);
    if (offset >= title_.size() || old != value) {
      want.push_back({"fpack/cmn/0000.fpk", "cmn/0000.seq", static_cast<u32>(offset), old, value});
    }
  }
  const std::vector<BuiltInWord>& rows = replay_menu_patches();
  bool same = rows.size() == want.size();
  for (std::size_t i = 0; same && i < rows.size(); ++i) {
    same = rows[i].pack == want[i].pack && rows[i].entry == want[i].entry && rows[i].offset == want[i].offset &&
           rows[i].old == want[i].old && rows[i].value == want[i].value;
  }
  if (!same) {
    std::ofstream out(fs::path(DEMO_ACTUALS) / "replay_menu_patches.csv");
    for (const BuiltInWord& w : want) {
      out << w.pack << ',' << w.entry << ',' << hex(w.offset) << ',' << hex(w.old) << ',' << hex(w.value) << '\n';
    }
  }
  EXPECT_TRUE(same) << rows.size() << " rows, the titles give " << want.size() << " (left in " << DEMO_ACTUALS << ")";

  // Applied in order as the merge does (a word past the end expected 0 extends the script).
  std::vector<std::uint8_t> bytes = title_;
  for (const BuiltInWord& w : rows) {
    if (w.offset >= bytes.size() && w.old == 0) bytes.resize(w.offset + 4, 0);
    ASSERT_LE(w.offset + 4, bytes.size()) << hex(w.offset);
    ASSERT_EQ(word_at(bytes, w.offset), w.old) << hex(w.offset);
    for (int b = 0; b < 4; ++b) bytes[w.offset + b] = static_cast<std::uint8_t>(w.value >> (8 * b));
  }
  EXPECT_EQ(bytes, patched_);
}

TEST_F(ReplayCardPatch, TheHooksTurnToTheCardsSectionWhichStoresTheRequest) {
  const std::vector<BuiltInWord>& rows = replay_menu_patches();
  std::vector<const BuiltInWord*> inside;
  for (const BuiltInWord& w : rows) {
    if (w.offset < title_.size()) inside.push_back(&w);
  }
  // Only the three hooks change words of the script; each was a place in the script and is
  // one in the appended section.
  ASSERT_EQ(inside.size(), 3u);
  for (const BuiltInWord* w : inside) {
    SCOPED_TRACE(hex(w->offset));
    EXPECT_LT(w->old, title_.size());
    EXPECT_GE(w->value, title_.size());
    EXPECT_LT(w->value, patched_.size());
  }
  // Past the end every word is a row expecting 0, one of them the request value.
  const auto past = std::count_if(rows.begin(), rows.end(), [&](const BuiltInWord& w) {
    return w.offset >= title_.size() && w.old == 0;
  });
  EXPECT_EQ(static_cast<std::size_t>(past), (patched_.size() - title_.size()) / 4);
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const BuiltInWord& w) { return w.value == kRequestValue; }), 1);
  // The title's marker test is the title's own: no row touches it.
  std::size_t marker = 0;
  while (marker < title_.size() && word_at(title_, marker) != kReplayMarker) marker += 4;
  ASSERT_LT(marker, title_.size()) << "the title tests the replay marker";
  EXPECT_EQ(std::none_of(rows.begin(), rows.end(), [&](const BuiltInWord& w) { return w.offset == marker; }), true);
  // Unpatched the title never asks for the menu.
  for (std::size_t offset = 0; offset < title_.size(); offset += 4) EXPECT_NE(word_at(title_, offset), kRequestValue);
}

}  // namespace
}  // namespace talvok
