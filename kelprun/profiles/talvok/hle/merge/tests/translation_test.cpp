/*
 * Checks when the translation config turns on and what it then changes in the data merge. The
 * fixture writes a program file and registers a variant under that file's hash, so a config naming
 * this program is accepted and any reason to stay off comes from the rest of the text. Once on,
 * the translation offers its own data files, rebases the old words of merge patches and adds its
 * packs to the merge. The translation config is loaded before the merge config, and
 * add_translation_packs runs after both.
 */
#include "talvok/merge/translation.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "kelprun/runtime.h"
#include "kelprun/sha256.h"
#include "merge_fixture.h"
#include "talvok/disc/fpk.h"
#include "talvok/merge/merged_reads.h"

namespace talvok::test {
namespace {

using disc_writer::write_fpk;

// This outlives a single test, so SetUp sets it back to 0. The registration callback captures
// nothing and counts here instead.
int g_variant_registrations = 0;

class TranslationTest : public MergeTest {
 protected:
  void SetUp() override {
    MergeTest::SetUp();
    g_variant_registrations = 0;
    program = put("en/BOOT.STD", "the translated program");
    // The hash is taken from the file on disk, so the program has to be written first.
    set_translation_variant({kelprun::file_sha256(program), [](kelprun::Runtime&) { ++g_variant_registrations; }});
  }
  // Each call replaces the same config file, so a test can try many texts in turn. Only what the
  // load itself prints is captured.
  std::string load_translation(const std::string& text) {
    dir.write_file("talvok-translation.cfg", text);
    testing::internal::CaptureStdout();
    load_translation_config(dir.path() / "talvok-translation.cfg");
    return testing::internal::GetCapturedStdout();
  }
  std::filesystem::path program;
};

// Any of these reasons turns the whole translation off, and the same text is both printed and kept
// as the status. Errors in a line come before the check for a program: the rebase cases name none,
// yet the bad number is what gets reported. Blank lines count in the line numbers, and 0x1234567
// is refused although it would fit in 32 bits. An absolute path or one with .. is refused for
// where it points.
TEST_F(TranslationTest, ReasonsItStaysOff) {
  std::filesystem::create_directories(dir.path() / "en");
  put("en/p.fpk", write_fpk({{"e", words({1}), true}}));
  struct Case {
    std::string text;
    std::string reason;
  } cases[] = {
      {"", "the config names no program"},
      {"program en/none.bin\n", (dir.path() / "en/none.bin").string() + " is not there (tools/translation_extract.py writes it)"},
      {"program talvok-translation.cfg\n",
       (dir.path() / "talvok-translation.cfg").string() + " is not the translation's program (BOOT.STD of QRN7-EN-v73.iso)"},
      {"program en/BOOT.STD\npack fpack/a.fpk en/q.fpk\n",
       (dir.path() / "en/q.fpk").string() + " is not there (tools/translation_extract.py writes it)"},
      {"program en/BOOT.STD\nprefer a.fpk japanese\n", "cannot read talvok-translation.cfg line 2"},
      {"\nrebase p e 123456789 1 2\n", "bad number at talvok-translation.cfg line 2"},
      {"rebase p e 0x1234567 1 2\n", "bad number at talvok-translation.cfg line 1"},
      {"rebase p e -1 1 2\n", "bad number at talvok-translation.cfg line 1"},
      {"program /etc/passwd\n", "path \"/etc/passwd\" leaves the config's folder (talvok-translation.cfg line 1)"},
      {"data_dir ../x\n", "path \"../x\" leaves the config's folder (talvok-translation.cfg line 1)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(load_translation(c.text), "[translation] off: " + c.reason + "\n") << c.text;
    EXPECT_FALSE(translation_on());
    EXPECT_EQ(translation_config().status, c.reason);
  }
  // This config is accepted otherwise, so the variable alone keeps the translation off. It belongs
  // to the whole process and is unset again before the next load.
  setenv("TALVOK_TRANSLATION", "0", 1);
  EXPECT_EQ(load_translation("program en/BOOT.STD\n"), "[translation] off: turned off by TALVOK_TRANSLATION=0\n");
  unsetenv("TALVOK_TRANSLATION");
  // The loader is called directly here because load_translation would write the file again.
  std::filesystem::remove(dir.path() / "talvok-translation.cfg");
  load_translation_config(dir.path() / "talvok-translation.cfg");
  EXPECT_EQ(translation_config().status, "no translation config at " + (dir.path() / "talvok-translation.cfg").string());
  // A build without variant units refuses every program.
  set_translation_variant({});
  EXPECT_NE(load_translation("program en/BOOT.STD\n").find("is not the translation's program"), std::string::npos);
}

TEST_F(TranslationTest, OnItRebasesPatchesAndPrefersItsDataFiles) {
  put("en/pics.fpk", "english pictures");
  // After data_dir the paths are taken from en, so BOOT.STD is the fixture's program. A preferred
  // file that is missing is only logged and does not turn the translation off, which leaves
  // pics.fpk as the one file counted.
  const std::string log = load_translation(
      "data_dir en # the translation's folder\n"
      "program BOOT.STD\n"
      "prefer pics.fpk english\n"
      "prefer gone.fpk english\n"
      "prefer other.fpk cindervault\n"
      "rebase fpack/a.fpk e 0x10 1 0xFF\n");
  EXPECT_EQ(log, "[translation] prefer gone.fpk english: " + (dir.path() / "en/gone.fpk").string() +
                     " is not there, the additional data's is shown\n"
                     "[translation] on: " + program.string() +
                     ", 0 packs, 1 additional-data files shown as the translation's, 1 merge words rebased\n");
  ASSERT_TRUE(translation_on());
  EXPECT_EQ(translation_data_file("pics.fpk"), dir.path() / "en/pics.fpk");
  EXPECT_FALSE(translation_data_file("other.fpk"));
  // A rebase swaps the old word that a patch expects, here 1 for 0xFF at offset 0x10. At 0x14 no
  // line applies and the word comes back as it was.
  EXPECT_EQ(translation_rebase("fpack/a.fpk", "e", 0x10, 1), 0xFFu);
  EXPECT_EQ(translation_rebase("fpack/a.fpk", "e", 0x14, 1), 1u);
  load("patch fpack/a.fpk e 0x10 1 2\n");
  // The patch has already been rebased when the merge config is loaded, so it will be checked
  // against the translation's word and not the disc's.
  EXPECT_EQ(merge().packs.at(0).patches.at(0).old, 0xFFu);

  kelprun::Runtime rt{0x2000000};
  install_translation_units(rt);
  EXPECT_EQ(g_variant_registrations, 1);
  EXPECT_EQ(rt.units.unit_overridden[62], 1);
  EXPECT_EQ(rt.units.unit_overridden[111], 1);
}

TEST_F(TranslationTest, PacksJoinTheMergeUnderItsOwnFilesAndChanges) {
  const std::string own = write_fpk({{"e", words({1}), true}});
  put("en/own.fpk", own);
  put("en/changed.fpk", write_fpk({{"e", words({2}), true}}));
  put("en/covered.fpk", write_fpk({{"e", words({3}), true}}));
  std::string refused = own;
  refused[12] = 0;  // a total size unlike the file's
  put("en/refused.fpk", refused);
  put("mine.fpk", write_fpk({{"e", words({4}), true}}));
  load_translation(
      "program en/BOOT.STD\npack fpack/own.fpk en/own.fpk\npack fpack/changed.fpk en/changed.fpk\n"
      "pack fpack/covered.fpk en/covered.fpk\npack fpack/refused.fpk en/refused.fpk\n");
  // This gives each pack a different case: changed is patched by the merge, covered is replaced by
  // the merge's own file, and own is left alone. The patch expects 2, the word in the
  // translation's pack.
  load("patch fpack/changed.fpk e 0 2 5\noverlay fpack/covered.fpk mine.fpk\n");
  testing::internal::CaptureStdout();
  add_translation_packs();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[translation] fpack/covered.fpk: the data merge's " + (dir.path() / "mine.fpk").string() +
                " is shown over the translation's\n"
                "[translation] " + (dir.path() / "en/refused.fpk").string() +
                " cannot be read: the disc's fpack/refused.fpk is used\n"
                "[translation] packs: 1 of their own, 1 under the merge's and the port's changes, 1 under the "
                "merge's own files\n");
  // The refused pack is not added, and the merge's two packs keep their places at the front. Only
  // own is new, so it takes the third window, 0x400000 + 2 * 0x10000 = 0x420000. The overlaid pack
  // is not marked as the translation's, because the merge's file is shown in its place.
  ASSERT_EQ(merge().packs.size(), 3u);
  EXPECT_TRUE(merge().packs[0].from_translation);
  EXPECT_FALSE(merge().packs[1].from_translation);
  EXPECT_EQ(merge().packs[2].path, "fpack/own.fpk");
  EXPECT_EQ(merge().packs[2].base_sector, 0x420000u);
  EXPECT_EQ(merge().packs[2].translation_bytes, bytes_of(own));
}

}  // namespace
}  // namespace talvok::test
