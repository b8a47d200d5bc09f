/*
 * Checks with tables of cases how image names are recognised, which options leave the command line
 * and how the program folder is derived.
 */
#include "command_line.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

// ".iso" fails on length alone, "a.Iso" on its mixed case, and "disc.iso.bak" because only the
// last four characters count.
TEST(CommandLine, IsIsoArgument) {
  struct Case {
    const char* argument;
    bool iso;
  } cases[] = {{"a.iso", true}, {"a.ISO", true}, {".iso", false}, {"a.Iso", false},
               {"disc.iso.bak", false}, {"/games/Disc 1.iso", true}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(is_iso_argument(c.argument), c.iso) << c.argument;
}

// An .iso after an EBOOT stays positional because two arguments remain. In the last case --iso
// takes one.iso, which leaves two.iso as the single argument, and that replaces it.
TEST(CommandLine, HostOptionsAreTakenOut) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> remaining;
    std::string iso;
    bool setup;
  } cases[] = {
      {{"prog"}, {"prog"}, "", false},
      {{"prog", "d.iso"}, {"prog"}, "d.iso", false},
      {{"prog", "--iso"}, {"prog", "--iso"}, "", false},  // a lone trailing --iso stays
      {{"prog", "E.BIN", "--iso", "x.iso", "--setup-iso"}, {"prog", "E.BIN"}, "x.iso", true},
      {{"prog", "--setup-iso", "E.BIN", "d.iso"}, {"prog", "E.BIN", "d.iso"}, "", true},
      {{"prog", "a", "b", "c"}, {"prog", "a", "b", "c"}, "", false},
      {{"prog", "--iso", "one.iso", "two.iso"}, {"prog"}, "two.iso", false},
  };
  for (const Case& c : cases) {
    const HostOptions options = take_host_options(c.args);
    EXPECT_EQ(options.args, c.remaining);
    EXPECT_EQ(options.iso_path, c.iso);
    EXPECT_EQ(options.setup_forced, c.setup);
  }
}

TEST(CommandLine, ProgramFolderIsTheParentOfArgumentZero) {
  EXPECT_EQ(program_folder("build/TalvokNative"), std::filesystem::path("build"));
  // A bare program name has no parent, so the result is empty and not ".".
  EXPECT_EQ(program_folder("TalvokNative"), std::filesystem::path(""));
  EXPECT_EQ(program_folder("/opt/t/TalvokNative"), std::filesystem::path("/opt/t"));
}

}  // namespace
}  // namespace talvok
