// An export folder: one PNG a new entry, read back as the texels, names that never clash, and a
// textures.ini (CR LF) that keeps what an earlier export or the user listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "export_catalog.h"
#include "talvok/texture_mods/picture_file.h"
#include "talvok/texture_mods/texture_exports.h"
#include "talvok/texture_mods/texture_packs.h"
#include "texture_list_fixture.h"

namespace talvok::test {
namespace {

namespace fs = std::filesystem;

// The texture catalogue is shared by the whole process, so it is emptied before and after each
// test. The tests hold the reference of one added entry while they add the next, so entries must
// not move when the catalogue grows.
class ExportWriter : public TextureListTest {
 protected:
  void SetUp() override {
    TextureListTest::SetUp();
    reset_texture_catalog();
  }
  void TearDown() override {
    reset_texture_catalog();
    TextureListTest::TearDown();
  }
  // SetUp does not make this folder, so the first export into it also tests that the exporter
  // makes the missing parents.
  fs::path out() const { return folder() / "packs" / "exports" / "x"; }
  // Read in binary so that the CR LF line ends are compared as written. A list that is not there
  // reads as an empty string.
  std::string list() const {
    std::ifstream in(out() / "textures.ini", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The colour counts from 0 while the list counts costumes from 1: the default 1 is written as
  // "costume = 2". What the export prints is caught and dropped, so tests that check the log call
  // export_texture_pack themselves.
  ExportResult run(const std::vector<ExportItem>& items, const std::string& code = "abc", int colour = 1) {
    ExportResult result;
    printed([&] { result = export_texture_pack(out(), "Title", code, colour, items); });
    return result;
  }
};

// The text up to the owner lines, compared byte for byte. It ends inside [options] because
// character and costume belong to that section; the blank line and [hashes] come after them.
constexpr const char* kHeader =
    "# Title\r\n"
    "# Exported by TalvokNative's Texture Mods. Edit the pictures (any size: 2x, 4x... the texture's), then copy\r\n"
    "# this folder into textures/ beside TalvokNative.exe and choose Reload Texture Packs. Other PSP texture-pack "
    "readers read it too\r\n"
    "# (its TEXTURES/QXRV52804 folder): the keys have 00000000 for the address, which it looks up as well.\r\n"
    "[options]\r\nversion = 1\r\nhash = quick\r\n";

// The items go in as b0 then 0a and must be listed as 0a then b0, so the list's order comes from
// the keys and not from the call. A key is 24 hex digits: eight zeros for the address, then the 16
// of the entry's key.
TEST_F(ExportWriter, PicturesAndListReadBack) {
  const CatalogEntry& b = add_export_entry("abc", 1, 1, "Eye", 0xB0);
  const CatalogEntry& a = add_export_entry("abc", 1, 1, "Mouth", 0x0A, 3, 5);
  EXPECT_EQ(run({{&b, "Eye"}, {&a, "Mouth"}}).written, 2);
  EXPECT_EQ(list(), std::string(kHeader) +
                        "# Only for this fighter (TalvokNative; other readers leave these lines alone):\r\n"
                        "character = abc\r\ncostume = 2\r\n\r\n[hashes]\r\n"
                        "00000000000000000000000a = mouth.png\r\n0000000000000000000000b0 = eye.png\r\n")
      << "keys in the byte order of their text";
  for (const auto& [entry, file] : {std::pair{&b, "eye.png"}, std::pair{&a, "mouth.png"}}) {
    RgbaPicture picture;
    ASSERT_TRUE(decode_picture_file(out() / file, picture)) << file;
    EXPECT_EQ(picture.width, entry->width);
    EXPECT_EQ(picture.height, entry->height);
    EXPECT_EQ(picture.pixels, entry->pixels) << file << ": the PNG is the texture as decoded";
  }
}

// An empty code writes no owner lines, and colour -1 with a code writes the character alone.
// Colour 0 is a real costume and gives "costume = 1", so it must not be treated as unset.
TEST_F(ExportWriter, OwnerLines) {
  const struct {
    std::string code;
    int colour;
    std::string lines;
  } cases[] = {
      {"", -1, ""},
      {"abc", -1, "# Only for this fighter (TalvokNative; other readers leave these lines alone):\r\ncharacter = abc\r\n"},
      {"abc", 0,
       "# Only for this fighter (TalvokNative; other readers leave these lines alone):\r\ncharacter = abc\r\n"
       "costume = 1\r\n"},
  };
  for (const auto& c : cases) {
    // An export keeps the list it finds, so each case needs an empty place. With no items the list
    // is still written, its [hashes] section empty.
    fs::remove_all(out());
    EXPECT_EQ(run({}, c.code, c.colour).written, 0);
    EXPECT_EQ(list(), std::string(kHeader) + c.lines + "\r\n[hashes]\r\n") << "code " << c.code << " colour " << c.colour;
  }
}

// The file already on disk holds face_a.png, so the first entry gets face_a_2. "Face A" has the
// same stem and gets face_a_3. The last two names have no ASCII letter or digit, so both fall back
// to unnamed and the second is numbered 2.
TEST_F(ExportWriter, NamesNeverClash) {
  const CatalogEntry& a = add_export_entry("abc", 1, 1, "", 1);
  const CatalogEntry& b = add_export_entry("abc", 1, 1, "", 2);
  const CatalogEntry& c = add_export_entry("abc", 1, 1, "", 3);
  const CatalogEntry& d = add_export_entry("abc", 1, 1, "", 4);
  fs::create_directories(out());
  std::ofstream(out() / "face_a.png") << "the user's own";
  EXPECT_EQ(run({{&a, "face_a"}, {&b, "Face A"}, {&c, "\xC3\xA9\xC3\xA8"}, {&d, "\xE3\x81\x82"}}).written, 4);
  const std::map<std::string, std::string> listed = read_export_hashes(out());
  const std::map<std::string, std::string> expected = {{format_pack_key(0, 1), "face_a_2.png"},
                                                       {format_pack_key(0, 2), "face_a_3.png"},
                                                       {format_pack_key(0, 3), "unnamed.png"},
                                                       {format_pack_key(0, 4), "unnamed_2.png"}};
  EXPECT_EQ(listed, expected);
  std::ifstream in(out() / "face_a.png");
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "the user's own") << "an unlisted file is never overwritten";
}

// The two keys in the old list differ by one digit in length. The first is too short to be an
// entry's key and is only carried over, in lower case; the second is entry a's key in upper case.
TEST_F(ExportWriter, SecondRunKeepsTheListAndOldKeysAreMatchedInAnyCase) {
  const CatalogEntry& a = add_export_entry("abc", 1, 1, "", 0xAB);
  const CatalogEntry& b = add_export_entry("abc", 1, 1, "", 0xCD);
  fs::create_directories(out());
  std::ofstream(out() / "textures.ini", std::ios::binary)
      << "[Hashes]\n000000000000000000000AB = mine.png\n0000000000000000000000AB = Mine.png\n[other]\nx = y\n";
  EXPECT_EQ(run({{&a, "a"}, {&b, "b"}}).written, 1) << "the upper-case key is the entry's";
  const std::string first = list();
  EXPECT_NE(first.find("\r\n0000000000000000000000ab = Mine.png\r\n0000000000000000000000cd = b.png\r\n"),
            std::string::npos)
      << first;
  EXPECT_NE(first.find("000000000000000000000ab = mine.png\r\n"), std::string::npos) << "the user's line is kept";
  // Being listed is enough for an entry to count as exported: Mine.png was never made, and still
  // no picture is written for a.
  EXPECT_FALSE(fs::exists(out() / "a.png"));
  EXPECT_EQ(run({{&a, "a"}, {&b, "b"}}).written, 0);
  EXPECT_EQ(list(), first) << "nothing new: the file is left alone";
}

// The pictures are written before the list, so one is counted as written even though the list
// fails. The reason after the path comes from the system and is not compared.
TEST_F(ExportWriter, AListThatCannotBeWrittenIsReportedAndTheOldOneKept) {
  const CatalogEntry& a = add_export_entry("abc", 1, 1, "", 1);
  fs::create_directories(out() / "textures.ini");  // a folder where the list goes: the rename fails
  ExportResult result;
  const std::string log = printed([&] { result = export_texture_pack(out(), "Title", "abc", 1, {{&a, "a"}}); });
  EXPECT_EQ(result.written, 1);
  EXPECT_TRUE(result.list_failed);
  EXPECT_NE(log.find("[texture mods] could not write " + (out() / "textures.ini").string() + ": "), std::string::npos)
      << log;
  EXPECT_TRUE(fs::is_directory(out() / "textures.ini"));
}

TEST_F(ExportWriter, AFolderThatCannotBeMade) {
  // The parents are made by hand because an ofstream makes no folders. Then a plain file takes the
  // export folder's place, so the folder y below it cannot be made and the export stops before any
  // picture.
  fs::create_directories(folder() / "packs" / "exports");
  std::ofstream(out()) << "a file where the folder goes";
  const CatalogEntry& a = add_export_entry("abc", 1, 1, "", 1);
  ExportResult result;
  const std::string log = printed([&] { result = export_texture_pack(out() / "y", "T", "", -1, {{&a, "a"}}); });
  EXPECT_EQ(result.written, 0);
  // Finding the text at position 0 makes this a check of the log's start.
  EXPECT_EQ(log.rfind("[texture mods] could not make " + (out() / "y").string() + ": ", 0), 0u) << log;
}

// ASCII letters are lowered and digits kept; each run of other bytes becomes one underscore, and
// underscores at the ends are dropped. "Zed (Old)" gives zed_old: the space and bracket make one
// underscore and the last bracket none. A stem with nothing left is "unnamed". One literal is
// split before its b because b is a hex digit and would be read as part of the escape.
TEST(ExportFileStem, Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"Face A", "face_a"},   {"__a__b__", "a_b"},     {"", "unnamed"},       {"\xC3\xA9", "unnamed"},
      {"eye-L.01", "eye_l_01"}, {"Zed (Old)", "zed_old"}, {"a\xC3\xA9" "b", "a_b"}, {"___", "unnamed"},
  };
  for (const auto& [name, stem] : cases) EXPECT_EQ(export_file_stem(name), stem) << name;
}

// Section names and keys match in any case, and a later line replaces an earlier one: AbC =
// one.png gives way to abc = two.png. A line splits at its first equals sign, so "k = = x" has the
// value "= x". [options] ends the section and a second [hashes] opens it again. An empty key is
// kept, and the last line needs no line end.
TEST(ParseExportHashes, Table) {
  const std::string text =
      "  [HASHES]  \r\n"
      "# a = comment.png\n"
      "; b = comment.png\n"
      "AbC = one.png\r\n"
      "no equals here\n"
      " abc =  two.png \n"
      "k = = x\n"
      "[options]\n"
      "d = outside.png\n"
      "[hashes] \n"
      "=empty key.png";
  const std::map<std::string, std::string> expected = {{"abc", "two.png"}, {"k", "= x"}, {"", "empty key.png"}};
  EXPECT_EQ(parse_export_hashes(text), expected);
}

}  // namespace
}  // namespace talvok::test
