/*
 * Checks the table that maps a module name and NID to a function name, both its built-in entries
 * and those loaded from a CSV file. Most tests write CSV text to a temporary file through
 * load_error and compare the resulting message or the names found afterwards.
 */
#include "kelprun/nid_names.h"

#include <gtest/gtest.h>

#include "kelprun/error.h"
#include "support/temp_dir.h"

namespace kelprun {
namespace {

// Gives the Error's message, or an empty string if the load succeeds. The table belongs to the
// caller, so entries read before a failure can still be inspected.
std::string load_error(const std::string& text, NidNameTable& table) {
  test_support::TempDir dir;
  try {
    table.load_nid_csv(dir.write_file("names.csv", text));
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(NidNames, BuiltInNames) {
  NidNameTable table;
  // Adding or removing a built-in name means updating this count.
  EXPECT_EQ(table.size(), 88u);
  EXPECT_EQ(table.nid_name("sceCtrl", 0x1F4011E6), "sceCtrlSetSamplingMode");
  EXPECT_EQ(table.nid_name("LoadExecForUser", 0x4AC57943), "sceKernelRegisterExitCallback");
  EXPECT_EQ(table.nid_name("SceCtrl", 0x1F4011E6), std::nullopt);  // case counts
  EXPECT_EQ(nid_key("sceCtrl", 0x1F4011E6), "sceCtrl:0x1F4011E6");
}

TEST(NidNames, GoodLines) {
  // The first two commas split the line, so "a,b,c" stays one name. The NID ends at its first
  // non-hex character: 0X1F4011E6xyz reads as 0x1F4011E6. A loaded name replaces a built-in one.
  struct Case {
    const char* line;
    const char* module;
    u32 nid;
    const char* name;
  } cases[] = {
      {"sceCtrl,1F4011E6,mine", "sceCtrl", 0x1F4011E6, "mine"},
      {"sceCtrl,0x1f4011e6,lower", "sceCtrl", 0x1F4011E6, "lower"},
      {"sceCtrl,0X1F4011E6xyz,trailing letters", "sceCtrl", 0x1F4011E6, "trailing letters"},
      {"Mod,0x00000001,a,b,c", "Mod", 1, "a,b,c"},
      {" Mod,1,kept blank", " Mod", 1, "kept blank"},
      {"Mod,00000000F,leading zeros", "Mod", 0xF, "leading zeros"},
  };
  for (const Case& c : cases) {
    NidNameTable table;
    // With "\r\n" endings, a carriage return left on the line would end up in the name and fail
    // the next check.
    EXPECT_EQ(load_error(std::string(c.line) + "\r\n", table), "") << c.line;
    EXPECT_EQ(table.nid_name(c.module, c.nid), c.name) << c.line;
  }
}

TEST(NidNames, SkippedAndMalformedLines) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"# comment\n\nMod,1,ok\n", ""},
      {"\n\nMod,1\n", "Invalid NID CSV line 3"},
      {"Mod,1,\n", "Invalid NID CSV line 1"},
      {"Mod\n", "Invalid NID CSV line 1"},
      {"Mod, 1,name\n", "Invalid NID at CSV line 1"},
      {"Mod,0x,name\n", "Invalid NID at CSV line 1"},
      {"Mod,123456789,name\n", "Invalid NID at CSV line 1"},
      {"# ok\n #not a comment\n", "Invalid NID CSV line 2"},
  };
  for (const Case& c : cases) {
    NidNameTable table;
    EXPECT_EQ(load_error(c.text, table), c.error) << c.text;
  }
}

TEST(NidNames, EntriesBeforeAFailingLineStay) {
  NidNameTable table;
  EXPECT_EQ(load_error("Mod,1,first\nbroken\n", table), "Invalid NID CSV line 2");
  EXPECT_EQ(table.nid_name("Mod", 1), "first");
}

TEST(NidNames, MissingFile) {
  NidNameTable table;
  try {
    table.load_nid_csv("/nonexistent/names.csv");
    // Reached if the load does not throw; without it a missing exception would pass unnoticed.
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Cannot open NID CSV: /nonexistent/names.csv");
  }
}

}  // namespace
}  // namespace kelprun
