/*
 * Checks how a disc image is opened, its directory tree walked and its files read, on images that
 * are whole, damaged or no ISO at all. The images come from xorriso through files on disk, or from
 * IsoWriter as bytes in memory that a test then spoils at one record. The tests that expect
 * success open the image first, then resolve a guest path to components and look the entry up. A
 * lookup leaves the children of its last component unread, so tests that count them call
 * read_directory on the entry first.
 */
#include "kelprun/env.h"
#include "talvok/disc/disc_image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <functional>

#include "support/child_process.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/disc/disc_path.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

constexpr i64 kWriterTime = 1167577199;  // the writer's date, 2006-12-31 23:59:59 at UTC+9

// Returns null when nothing has that name. The path itself must resolve: a refused one, such as an
// unknown device, fails the test here, so refusals are tested through read_disc_file instead.
IsoEntry* look_up(DiscImage& image, const char* guest_path) {
  const DiscPath path = resolve_disc_path(guest_path);
  EXPECT_EQ(path.error, "") << guest_path;
  return image.find_iso_entry(path.components);
}

std::string file_text(DiscImage& image, const char* guest_path) {
  std::string error;
  const auto bytes = read_disc_file(image, guest_path, error);
  EXPECT_EQ(error, "") << guest_path;
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

// Tries the folders of PATH in order and returns the first match, or "" when there is none. An
// empty folder in the list, as in "/bin::/usr/bin", leaves the bare name, which is tried in the
// current directory.
std::string program_on_path(const std::string& name) {
  std::string_view rest = kelprun::env_text("PATH");
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const fs::path candidate = fs::path(rest.substr(0, colon)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    // The last folder has no colon after it. substr(0, npos) has already taken it whole, so the
    // loop must end here: npos + 1 is 0, and nothing would be removed from rest.
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return "";
}

// Four digits with leading zeros make name order equal number order, for example F0999.BIN before
// F1000.BIN. The tree test relies on this when it compares children by index.
std::string big_name(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "F%04d.BIN", i);
  return name;
}

// Images made by xorriso: a deep path, 1,500 files in one directory (many sectors of records)
// and names stored with and without the ";1" version.
TEST(DiscImageTree, ReadsTheTreesXorrisoWrites) {
  const std::string xorriso = program_on_path("xorriso");
  if (xorriso.empty()) GTEST_SKIP() << "xorriso is not installed";
  test_support::TempDir dir;
  const fs::path tree = dir.path() / "tree";
  dir.write_file("tree/PSP_GAME/USRDIR/A/B/C/D/E/F/G/H/I/DEEP.BIN", "deep file");
  for (int i = 0; i < 1500; ++i) {
    dir.write_file("tree/PSP_GAME/USRDIR/BIG/" + big_name(i), std::to_string(i));
  }
  // The first variant adds no arguments and the second adds omit_version. The same guest paths
  // must work on both, so the expectations below never mention a version.
  struct Variant {
    const char* name;
    std::vector<std::string> compliance;
  } variants[] = {{"versioned.iso", {}}, {"bare.iso", {"-compliance", "omit_version"}}};
  for (const Variant& v : variants) {
    const fs::path iso = dir.path() / v.name;
    std::vector<std::string> argv = {xorriso, "-outdev", iso.string()};
    argv.insert(argv.end(), v.compliance.begin(), v.compliance.end());
    argv.insert(argv.end(), {"-map", tree.string(), "/"});
    ASSERT_EQ(test_support::run_child(argv).exit_code, 0) << v.name;

    DiscImage image(iso);
    ASSERT_TRUE(image.open()) << image.open_error();
    EXPECT_EQ(file_text(image, "disc0:/PSP_GAME/USRDIR/A/B/C/D/E/F/G/H/I/DEEP.BIN"), "deep file")
        << v.name;
    // A path without a device starts at PSP_GAME/USRDIR, so this is the BIG folder filled above.
    // The first and last files together show that the lookup gets through the whole directory.
    EXPECT_EQ(file_text(image, "BIG/F0000.BIN"), "0") << v.name;
    EXPECT_EQ(file_text(image, "BIG/F1499.BIN"), "1499") << v.name;
    IsoEntry* big = look_up(image, "disc0:/PSP_GAME/USRDIR/BIG");
    ASSERT_NE(big, nullptr);
    // Without this call the entry's size and children could not be relied on, since the lookup
    // stopped at BIG itself.
    image.read_directory(*big);
    EXPECT_TRUE(big->is_directory);
    // The shortest records here have 9-character names and take 33 + 9 = 42 bytes, so at most 48
    // fit in a sector and 1,500 need at least 32 sectors. The bound of 20 leaves room below that.
    EXPECT_GT(big->size, 20u * 2048) << "the directory spans many sectors";
    ASSERT_EQ(big->children.size(), 1500u) << v.name;
    for (int i = 0; i < 1500; ++i) ASSERT_EQ(big->children[i].name, big_name(i)) << v.name;
    EXPECT_EQ(look_up(image, "disc0:/psp_game"), nullptr) << "names compare exactly";
    const IsoEntry* deep = look_up(image, "A/B/C/D/E/F/G/H/I/DEEP.BIN");
    ASSERT_NE(deep, nullptr);
    EXPECT_FALSE(deep->is_directory);
    EXPECT_EQ(deep->size, 9u);
    EXPECT_GT(deep->time, 1600000000) << "xorriso dates its records now";
  }
}

// Images of the project's writer with one record spoiled.
TEST(DiscImageTree, SpoiledRecordsKeepTheirRulesAndSizesStopAtTheImagesEnd) {
  talvok::disc_writer::IsoWriter iso;
  iso.add_file("PSP_GAME/USRDIR/A.BIN", std::string(3000, 'a'));
  iso.add_file("PSP_GAME/USRDIR/B.BIN", "bb");
  const std::string clean = iso.build();
  // Taken from the unspoiled bytes, because the last case needs the sector of B.BIN as the writer
  // placed it.
  const u64 b_extent = test_support::record_extent(clean, "B.BIN;1");
  // The path is looked up after the spoil, and size and time are what the entry must then show. A
  // date out of range gives time 0 and leaves the size alone. A length or extent that leaves the
  // image cuts the size to the bytes that remain from the extent on, and leaves the time alone.
  // B.BIN lies in the last sector, so its huge length becomes 2048.
  struct Case {
    const char* what;
    std::function<void(std::string&)> spoil;
    const char* path;
    u64 size;
    i64 time;
  } cases[] = {
      {"as written", [](std::string&) {}, "A.BIN", 3000, kWriterTime},
      {"month 0",
       [](std::string& image) { test_support::set_record_date(image, "A.BIN;1", {106, 0, 31, 23, 59, 59, 36}); },
       "A.BIN", 3000, 0},
      {"day 32",
       [](std::string& image) { test_support::set_record_date(image, "A.BIN;1", {106, 12, 32, 0, 0, 0, 0}); },
       "A.BIN", 3000, 0},
      {"data length past the end",
       [](std::string& image) { test_support::set_record_data_length(image, "B.BIN;1", 0xFFFFFF00); },
       "B.BIN", 2048, kWriterTime},
      {"extent past the end",
       [](std::string& image) { test_support::set_record_extent(image, "B.BIN;1", 0x00FFFFFF); },
       "B.BIN", 0, kWriterTime},
      {"extent at the end",
       [b_extent](std::string& image) {
         // One sector after the last one of the image: no bytes remain there, so the 2-byte file
         // shrinks to 0.
         test_support::set_record_extent(image, "B.BIN;1", static_cast<u32>(b_extent + 1));
       },
       "B.BIN", 0, kWriterTime},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one spoil does not carry over into the next.
    std::string bytes = clean;
    c.spoil(bytes);
    DiscImage image(memory_image(bytes), "spoiled.iso");
    ASSERT_TRUE(image.open()) << c.what;
    const IsoEntry* entry = look_up(image, c.path);
    ASSERT_NE(entry, nullptr) << c.what;
    EXPECT_EQ(entry->size, c.size) << c.what;
    EXPECT_EQ(entry->time, c.time) << c.what;
    std::string error;
    const auto file = read_disc_file(image, c.path, error);
    // A size cut to 0 still gives a file, an empty one, and not a failed read.
    ASSERT_TRUE(file.has_value()) << c.what;
    EXPECT_EQ(file->size(), c.size) << c.what;
  }
}

// Two versions of one name: the lookup takes the first record.
TEST(DiscImageTree, OfTwoEqualNamesTheFirstRecordWins) {
  talvok::disc_writer::IsoWriter iso;
  iso.add_file("PSP_GAME/USRDIR/A.BIN", "first");
  iso.add_file("PSP_GAME/USRDIR/B.BIN", "second");
  std::string bytes = iso.build();
  // The identifier starts 33 bytes into a directory record. Both names are 7 characters long, so
  // the record's length bytes stay right and only the name changes. The extent still leads to
  // "second", which shows which record was taken.
  bytes.replace(test_support::record_offset(bytes, "B.BIN;1") + 33, 7, "A.BIN;2");
  DiscImage image(memory_image(bytes), "versions.iso");
  ASSERT_TRUE(image.open());
  EXPECT_EQ(file_text(image, "A.BIN"), "first");
  EXPECT_EQ(look_up(image, "B.BIN"), nullptr);
}

// A directory of three sectors of records: a malformed record or an unreadable sector ends
// it there, keeping the children read before. Records of 62 bytes leave 58 bytes of padding
// at the end of each sector.
TEST(DiscImageTree, ABrokenDirectoryKeepsTheChildrenBeforeTheBreak) {
  // The name has 5 + 18 + 4 = 27 characters, 29 with ";1", which gives the record of 33 + 29 = 62
  // bytes. At most 33 of them fit in 2048 bytes, so 70 need a third sector.
  auto long_name = [](int i) { return big_name(i).substr(0, 5) + std::string(18, '_') + ".BIN"; };
  talvok::disc_writer::IsoWriter iso;
  for (int i = 0; i < 70; ++i) iso.add_file("PSP_GAME/USRDIR/BIG/" + long_name(i), "x");
  const std::string clean = iso.build();
  const u32 big = test_support::record_extent(clean, "BIG");
  // Counts the children whose record lies in sector k of the directory, by finding each record's
  // byte offset in the clean image and dividing by 2048. The expected numbers thus follow the
  // writer's layout and are not written down by hand.
  auto children_in_sector = [&](u32 k) {
    DiscImage image(memory_image(clean), "clean.iso");
    EXPECT_TRUE(image.open());
    IsoEntry* entry = look_up(image, "BIG");
    image.read_directory(*entry);
    std::size_t count = 0;
    for (const IsoEntry& child : entry->children) {
      if (test_support::record_offset(clean, child.name + ";1") / 2048 == big + k) ++count;
    }
    return count;
  };
  const std::size_t first = children_in_sector(0);
  // Were this 0, the broken cases could not tell children that were kept from a directory that was
  // never read.
  ASSERT_GT(first, 0u);
  ASSERT_GT(children_in_sector(2), 0u) << "the directory needs three sectors";

  // Both breaks must leave exactly the children of the first sector. After the record across the
  // sector's end, the two later sectors are not read although they are intact. The cut leaves 100
  // bytes of the second sector, enough for a whole 62-byte record, but a sector that cannot be
  // read in full gives nothing. The ISO search in iso9660_test.cpp differs: there a broken record
  // ends only its own block.
  struct Case {
    const char* what;
    std::function<void(std::string&)> spoil;
    std::size_t children;
  } cases[] = {
      {"as written", [](std::string&) {}, 70},
      {"a record across the first sector's end",
       [&](std::string& image) { test_support::put_record_across_sector_end(image, big); }, first},
      {"the image cut in the second sector",
       [&](std::string& image) { test_support::cut_image(image, (big + 1) * 2048 + 100); }, first},
  };
  for (const Case& c : cases) {
    std::string bytes = clean;
    c.spoil(bytes);
    DiscImage image(memory_image(bytes), "spoiled.iso");
    ASSERT_TRUE(image.open()) << c.what;
    IsoEntry* entry = look_up(image, "BIG");
    ASSERT_NE(entry, nullptr) << c.what;
    EXPECT_FALSE(entry->children_read) << "the last component's children are read on demand";
    image.read_directory(*entry);
    EXPECT_EQ(entry->children.size(), c.children) << c.what;
    // The first child lies before the break and must be found in every case. Child 69 lies in the
    // last sector, so only the unbroken image has it.
    EXPECT_NE(look_up(image, ("BIG/" + long_name(0)).c_str()), nullptr) << c.what;
    EXPECT_EQ(look_up(image, ("BIG/" + long_name(69)).c_str()) != nullptr, c.children == 70)
        << c.what;
  }
}

TEST(DiscImageOpen, FailuresKeepTheirTextAndAreNotRetried) {
  test_support::TempDir dir;
  const fs::path missing = dir.path() / "later.iso";
  const fs::path plain = dir.write_file("plain.iso", test_support::not_an_iso(0x9000));
  std::string tiny_disc = test_support::build_game_disc();
  // The volume descriptor starts at 0x8000, sector 16. The cut leaves only 100 bytes of it, which
  // must read as no descriptor.
  test_support::cut_image(tiny_disc, 0x8000 + 100);
  const fs::path cut = test_support::write_image(dir.path() / "cut.iso", tiny_disc);
  struct Case {
    fs::path path;
    std::string error;
  } cases[] = {
      {"", "no disc image given; pass the ISO as the second argument"},
      {dir.path(), "disc image " + dir.path().string() + " is not a file"},
      {missing, "disc image " + missing.string() + " is not a file"},
      {plain, "disc image " + plain.string() + " has no ISO9660 volume descriptor"},
      {cut, "disc image " + cut.string() + " has no ISO9660 volume descriptor"},
  };
  for (const Case& c : cases) {
    DiscImage image(c.path);
    EXPECT_FALSE(image.open()) << c.path;
    EXPECT_EQ(image.open_error(), c.error);
    std::string error;
    // read_disc_file must pass on the text of the failed open, not a reason of its own about the
    // path.
    EXPECT_FALSE(read_disc_file(image, "disc0:/PSP_GAME/PARAM.SFO", error));
    EXPECT_EQ(error, c.error);
  }

  // The failure belongs to the object: once the file exists, the same object still fails with its
  // old text, while a new object for the same path opens.
  DiscImage later(missing);
  EXPECT_FALSE(later.open());
  test_support::write_image(missing, test_support::build_game_disc());
  EXPECT_FALSE(later.open()) << "a failed open is never retried";
  EXPECT_EQ(later.open_error(), "disc image " + missing.string() + " is not a file");
  DiscImage again(missing);
  EXPECT_TRUE(again.open()) << again.open_error();
}

TEST(ReadDiscFile, WholeFilesOrNothingWithTheReason) {
  talvok::disc_writer::IsoWriter iso;
  iso.add_file("PSP_GAME/USRDIR/data/a.bin", "contents");
  iso.add_file("PSP_GAME/USRDIR/empty.bin", "");
  DiscImage image(memory_image(iso.build()), "disc.iso");
  // Three outcomes are told apart. Bytes with an empty error mean the file was read, even if it
  // holds nothing. No bytes with an empty error mean there is no such file, which includes a
  // folder, a name in the wrong case and a path that goes on below a file. No bytes with a text
  // mean the path is of a kind that is refused.
  struct Case {
    const char* path;
    const char* bytes;  // null: none
    const char* error;
  } cases[] = {
      {"disc0:/PSP_GAME/USRDIR/data/a.bin", "contents", ""},
      {"data/a.bin", "contents", ""},
      {"empty.bin", "", ""},
      {"disc0:/PSP_GAME/USRDIR/data", nullptr, ""},
      {"disc0:/PSP_GAME/USRDIR/data/A.BIN", nullptr, ""},
      {"data/a.bin/x", nullptr, ""},
      {"umd0:/PSP_GAME/USRDIR/data/a.bin", nullptr, "device is not implemented"},
      {"disc0:/sce_lbn0x0", nullptr, "raw sector path is not implemented"},
      {"data/../a.bin", nullptr, "path with .. is not implemented"},
  };
  for (const Case& c : cases) {
    // The old text must be cleared when the call has nothing to report, so the string starts out
    // filled.
    std::string error = "stale";
    const auto bytes = read_disc_file(image, c.path, error);
    EXPECT_EQ(error, c.error) << c.path;
    ASSERT_EQ(bytes.has_value(), c.bytes != nullptr) << c.path;
    if (bytes) {
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.bytes) << c.path;
    }
  }
}

}  // namespace
}  // namespace talvok
