// The game's own handler and joint-list tables, recompiled, against the rules' users and the
// joint lists typed here from the rule table.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "chain_rule_guest.h"

namespace chain_rule_test {
namespace {

// Both tables are indexed by character * 4 + costume. An entry is three words: the joint mask, the
// normal handler and the alternative handler. Costume 2 of character 22 is entry 90, at byte 1080.
constexpr int kCharacters = 92, kCostumes = 4, kEntryBytes = 12;

// Rule -> "character.costume" users; 0-2 for costumes 0 to 2.
const std::map<int, const char*> kUsers = {
    {1, "1.0 1.1"}, {2, "1.2 23.0-2 35.0-2 57.0-2 66.0-2"}, {3, "2.0 2.1"}, {4, "2.2"}, {5, "3.0-2 55.0-2"},
    {6, "4.0-2 5.0-2 24.0-2 25.0-2"}, {7, "6.0-2 26.0-2"}, {8, "7.0-2 61.0-2"}, {9, "8.0 8.1 41.0-2"}, {10, "8.2"},
    {11, "9.0-2"}, {12, "10.0 10.1"}, {13, "10.2"}, {14, "11.0-2"}, {15, "12.0-2"}, {16, "13.0-2"}, {17, "14.0-2"},
    {18, "15.0-2"}, {19, "16.0-2"}, {20, "17.0 17.1"}, {21, "17.2"}, {22, "18.0 18.1"}, {23, "18.2"},
    {24, "19.0-2"}, {25, "20.0 20.1"}, {26, "20.2"}, {27, "21.0 21.1"}, {28, "21.2"}, {29, "22.0 22.1"},
    {30, "22.2"}, {32, "27.0-2"}, {33, "28.0 28.1 59.0-2"}, {34, "28.2"}, {35, "29.0"}, {36, "29.1"},
    {37, "29.2"}, {38, "30.0-2 47.0-2"}, {39, "31.0-2"}, {40, "32.0-2"}, {41, "34.0-2"}, {42, "36.0-2 48.0-2"},
    {43, "37.0-2 49.0-2"}, {44, "38.0 38.1"}, {45, "38.2"}, {46, "39.0-2"}, {47, "40.0 40.1 45.0-2"},
    {48, "40.2"}, {49, "42.0-2"}, {50, "43.0-2"}, {51, "44.0-2"}, {52, "46.0-2"}, {53, "50.0-2"}, {54, "51.0-2"},
    {55, "52.0-2"}, {56, "56.0-2 67.0-2"}, {57, "60.0-2"}, {58, "62.0-2"}, {59, "63.0-2"}, {60, "64.0-2"},
    {61, "65.0-2"}, {62, "68.0-2"}, {63, "70.0-2"}, {64, "71.0-2"}, {65, "72.0-2"}, {66, "73.0 73.1"},
    {67, "73.2"}, {68, "74.0-2"}, {69, "75.0-2"}, {70, "77.0-2"}, {71, "78.0-2"}, {72, "79.0-2"}, {73, "80.0-2"},
};

// Expands the user lists into (character, costume) pairs: "23.0-2" becomes (23,0), (23,1), (23,2)
// and "8.2" only (8,2). "0-2" is the one range understood; any other costume text goes through
// stoi, which stops at the first non-digit.
std::vector<std::pair<int, int>> entries(const char* text) {
  std::vector<std::pair<int, int>> out;
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    const int character = std::stoi(item.substr(0, item.find('.')));
    const std::string costume = item.substr(item.find('.') + 1);
    if (costume == "0-2") {
      for (int c = 0; c < 3; ++c) out.emplace_back(character, c);
    } else {
      out.emplace_back(character, std::stoi(costume));
    }
  }
  return out;
}

// Reads the tables straight from guest memory; no rule is run. The index arithmetic lives in these
// helpers, so the tests speak only of rules, characters and costumes.
class ChainParamTablesTest : public ::testing::Test {
 protected:
  RuleGuest guest;
  // Rules are numbered from 1 but the handler table starts at 0, so rule 0 must not be passed: the
  // subtraction would reach the word before the table.
  u32 handler_of(int rule) { return guest.word(symbols::sym_ChainRuleHandlers + 4 * static_cast<u32>(rule - 1)); }
  u32 entry_word(int character, int costume, int k) {
    return guest.word(symbols::sym_ChainParamTable + kEntryBytes * static_cast<u32>(character * kCostumes + costume) +
                      4 * static_cast<u32>(k));
  }
  std::vector<int> list_of(int character, int costume) {
    u32 at = guest.word(symbols::sym_ChainJointListTable + 4 * static_cast<u32>(character * kCostumes + costume));
    std::vector<int> out;
    // A null pointer means that the costume has no list, which the tests treat the same as an
    // empty one.
    if (at == 0) return out;
    // The list ends at -1. The limit of 32 joints stops the loop if that terminator is absent, so
    // a bad table gives a failed comparison instead of a runaway read.
    for (int32_t j; (j = static_cast<int32_t>(guest.word(at))) != -1 && out.size() < 32; at += 4) out.push_back(j);
    return out;
  }
};

// Inverts kUsers and checks every character and costume, including those with no rule, whose words
// must be zero. Costume 3 is in no user list, so all its entries are expected empty.
TEST_F(ChainParamTablesTest, EveryEntryHoldsItsRuleAndTheOneAlternative) {
  std::map<std::pair<int, int>, int> rule_of;
  for (const auto& [rule, users] : kUsers)
    for (auto e : entries(users)) rule_of[e] = rule;
  // A set drops duplicates, so a size of 73 proves that no two rules share a handler address.
  std::set<u32> handlers;
  for (int r = 1; r <= 73; ++r) handlers.insert(handler_of(r));
  EXPECT_EQ(handlers.size(), 73u) << "one entry point per rule";
  for (int ch = 0; ch < kCharacters; ++ch) {
    for (int co = 0; co < kCostumes; ++co) {
      const auto found = rule_of.find({ch, co});
      const u32 normal = found == rule_of.end() ? 0 : handler_of(found->second);
      // Rule 31 has no line in kUsers because no costume uses it normally. It appears only as the
      // alternative of 22.2, whose normal rule is 30; elsewhere both handler words are equal.
      const u32 alternative = ch == 22 && co == 2 ? handler_of(31) : normal;
      EXPECT_EQ(entry_word(ch, co, 1), normal) << ch << "." << co;
      EXPECT_EQ(entry_word(ch, co, 2), alternative) << ch << "." << co;
      if (normal == 0) {
        EXPECT_EQ(entry_word(ch, co, 0), 0u) << ch << "." << co;
      }
    }
  }
}

TEST_F(ChainParamTablesTest, MasksNameTheJointsOfTheirClass) {
  // Bit j stands for joint j. The extras 34 and 35 are beyond bit 31, so they appear in the joint
  // lists but cannot appear in this mask.
  const u32 standard = 1u << 9 | 1u << 13 | 1u << 16 | 1u << 19 | 1u << 30 | 1u << 31;
  const std::map<int, u32> masks = {{27, standard | 1u << 4}, {31, standard | 1u << 4}, {32, standard | 1u << 4},
                                    {50, standard | 1u << 5}, {66, standard | 1u << 5}, {29, 0xC0002200u},
                                    {70, 0xC0002200u},        {79, 0xC0002200u},        {56, 0x90000u},
                                    {67, 0x90000u},           {68, 0x90000u},           {75, 0x10000u}};
  // A sample of characters, costume 0 only. Those without an entry in masks, such as 1 and 80,
  // must have the standard mask.
  for (int ch : {1, 12, 22, 27, 29, 50, 56, 66, 67, 70, 75, 79, 80}) {
    const auto found = masks.find(ch);
    EXPECT_EQ(entry_word(ch, 0, 0), found == masks.end() ? standard : found->second) << ch;
  }
}

TEST_F(ChainParamTablesTest, JointListsAsListed) {
  const std::vector<int> standard = {9, 13, 16, 19, 30, 31, 34, 35};
  // Works on a copy, so standard stays unchanged, and appends at the end, which suits extras
  // numbered above 35. Lists with joint 4 or 5, or 32 and 33, are typed in full because those
  // belong earlier in the order.
  auto plus = [&](std::initializer_list<int> more) {
    std::vector<int> out = standard;
    out.insert(out.end(), more);
    return out;
  };
  const std::vector<std::pair<const char*, std::vector<int>>> named = {
      {"29.0 70.0 70.1 79.0 79.1", {9, 13, 30, 31}},
      {"56.0-2 67.0 67.1 68.0 68.1", {16, 19, 34, 35}},
      {"27.0-2 31.0-2", {4, 9, 13, 16, 19, 30, 31, 34, 35, 100}},
      {"32.0-2", {4, 9, 13, 16, 19, 30, 31, 34, 35, 150}},
      {"50.0-2 66.0 66.1", {5, 9, 13, 16, 19, 30, 31, 34, 35, 100}},
      {"2.2 20.2 28.2", plus({120})}, {"18.2", plus({120, 123})}, {"22.2", plus({123, 126})},
      {"17.2", plus({124})}, {"21.2", plus({124, 125})}, {"8.2", plus({125, 126})}, {"10.2", plus({126})},
      {"40.2", {9, 13, 16, 19, 30, 31, 32, 33, 34, 35, 100}},
      {"46.0-2", {9, 13, 16, 19, 30, 31, 32, 33}},
      {"78.0 78.1", {9, 13, 16, 19, 30, 31, 32, 33, 100, 102, 104, 106}},
      {"75.0 75.1", {16, 100}},
  };
  std::map<std::pair<int, int>, std::vector<int>> wanted;
  // Three passes build the expected lists: standard for every costume with a rule, then removals,
  // then the named exceptions. The named pass must follow this one, or standard would overwrite
  // the exceptions.
  for (const auto& [rule, users] : kUsers)
    for (auto e : entries(users)) wanted[e] = standard;
  // In this range costume 2 has no joint list, except for character 73, even where kUsers gives it
  // a handler: 66.2 has rule 66 but an empty list. Erasing a key that is not there does nothing.
  for (int ch = 63; ch <= 80; ++ch)
    if (ch != 73) wanted.erase({ch, 2});
  for (const auto& [users, list] : named)
    for (auto e : entries(users)) wanted[e] = list;
  for (int ch = 0; ch < kCharacters; ++ch) {
    for (int co = 0; co < kCostumes; ++co) {
      const auto found = wanted.find({ch, co});
      // Vectors are compared, so the order of the joints must match too, not just their set.
      EXPECT_EQ(list_of(ch, co), found == wanted.end() ? std::vector<int>{} : found->second) << ch << "." << co;
    }
  }
}

}  // namespace
}  // namespace chain_rule_test
