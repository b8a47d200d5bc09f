// The rescaling rules file against the rules it must hold: 110 sites, no site twice, the count
// of rows of each kind, and the five tripwire sites among them; the table the build made from it
// holds the same rows.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "sixty_hz_rules_table.h"

namespace talvok {
namespace {

// Reads the rescaling rules file as text and holds it against fixed expectations and against the
// table built from it. read_rules keeps only the address, kind and label of a row, and the test
// then checks uniqueness, the number of rows per kind, the tripwire sites and finally the table
// row by row, in file order.
struct FileRow {
  kelprun::u32 address;
  int kind;
  std::string label;
};

std::vector<FileRow> read_rules(const char* path) {
  // A file that cannot be opened gives no rows, and the size check in the test then fails.
  std::ifstream in(path);
  std::vector<FileRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.starts_with("address,")) continue;
    std::istringstream fields(line);
    // The A, D, B and W fields are read only to move past them. The label is read without a comma
    // as its end, so it may contain commas itself.
    std::string address, kind, a, d, b, w, label;
    std::getline(fields, address, ',');
    std::getline(fields, kind, ',');
    std::getline(fields, a, ',');
    std::getline(fields, d, ',');
    std::getline(fields, b, ',');
    std::getline(fields, w, ',');
    std::getline(fields, label);
    // The address is parsed as hex, with or without a 0x prefix. Text that is not a number makes
    // the conversion throw instead of giving a row of zeros.
    rows.push_back({static_cast<kelprun::u32>(std::stoul(address, nullptr, 16)), std::stoi(kind), label});
  }
  return rows;
}

TEST(SixtyHzRulesFile, HoldsEveryRuleOnceWithItsKindsAndTheTripwireSites) {
  const std::vector<FileRow> rows = read_rules(TALVOK_SIXTY_HZ_RULES);
  ASSERT_EQ(rows.size(), 110u);
  std::set<kelprun::u32> addresses;
  std::set<std::string> labels;
  std::map<int, int> per_kind;
  for (const FileRow& row : rows) {
    addresses.insert(row.address);
    labels.insert(row.label);
    ++per_kind[row.kind];
  }
  // A set drops duplicates, so a size equal to the number of rows means that no address occurs
  // twice.
  EXPECT_EQ(addresses.size(), 110u);
  EXPECT_EQ(labels.size(), 110u) << "a label binds one site";
  // These counts add up to 110. A rule added, removed or moved to another kind has to be changed
  // here too, and kind 25 has no row.
  const std::map<int, int> expected = {{0, 6},  {1, 2},  {2, 2},  {3, 1},  {4, 4},  {5, 27}, {6, 23}, {7, 2},
                                       {8, 2},  {9, 9},  {10, 5}, {11, 3}, {12, 7}, {13, 1}, {14, 1}, {15, 1},
                                       {16, 1}, {17, 2}, {18, 1}, {19, 4}, {20, 1}, {21, 1}, {22, 1}, {23, 2},
                                       {24, 1}};
  EXPECT_EQ(per_kind, expected);
  for (const kelprun::u32 site : {0x088FB81Cu, 0x088FBD58u, 0x0896D850u, 0x0896D868u, 0x0896E19Cu}) {
    EXPECT_EQ(addresses.count(site), 1u) << std::hex << site;
  }
  // The sizes must match before the loop, because it indexes both lists by the same number.
  ASSERT_EQ(kRescaleRows.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(kRescaleRows[i].number, rows[i].address);
    EXPECT_EQ(kRescaleRows[i].kind, rows[i].kind);
    EXPECT_EQ(kRescaleRows[i].label, rows[i].label);
  }
}

}  // namespace
}  // namespace talvok
