/*
 * Checks how a command line is split into positional arguments and the host's own options. Each
 * LineCase holds one argument list and the whole result expected for it, and the parameterised
 * test compares the parsed line with that row field by field. The program name stays in args, so a
 * run with nothing else still expects one argument.
 */
#include "talvok/host/command_line.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

// At least one byte must stand before the suffix, so the four bytes of ".iso" fail. The suffix has
// to end the string and be wholly lower or wholly upper case.
TEST(IsIsoArgument, NeedsFiveBytesAndOneCase) {
  EXPECT_TRUE(is_iso_argument("a.iso"));
  EXPECT_TRUE(is_iso_argument("/x/DISC.ISO"));
  EXPECT_FALSE(is_iso_argument(".iso"));
  EXPECT_FALSE(is_iso_argument("a.Iso"));
  EXPECT_FALSE(is_iso_argument("a.iso.bin"));
}

// In the rows below, alone is true just where the program name is left by itself and setup is not
// forced.
struct LineCase {
  const char* name;
  std::vector<const char*> argv;
  std::vector<std::string> args;
  const char* iso;
  bool setup_forced;
  bool alone;
  bool usage_error;
};

class ParseCommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ParseCommandLine, TakesOutTheHostOptions) {
  const LineCase& c = GetParam();
  const CommandLine line = parse_command_line(static_cast<int>(c.argv.size()), c.argv.data());
  EXPECT_EQ(line.args, c.args);
  EXPECT_EQ(line.iso, c.iso);
  EXPECT_EQ(line.setup_forced, c.setup_forced);
  EXPECT_EQ(line.alone, c.alone);
  EXPECT_EQ(line.usage_error, c.usage_error);
}

// Three positional arguments after the program name are a usage error, two are not. In the last
// row five arguments follow the name, but --iso, its value and --setup-iso are taken out, which
// leaves a and b.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseCommandLine,
    ::testing::Values(
        LineCase{"nothing", {"tn"}, {"tn"}, "", false, true, false},
        LineCase{"lone_image", {"tn", "disc.iso"}, {"tn"}, "disc.iso", false, true, false},
        LineCase{"lone_mixed_case_image_is_the_executable", {"tn", "disc.Iso"}, {"tn", "disc.Iso"}, "", false, false,
                 false},
        LineCase{"executable_and_image", {"tn", "EBOOT.BIN", "d.iso"}, {"tn", "EBOOT.BIN", "d.iso"}, "", false, false,
                 false},
        LineCase{"iso_option", {"tn", "--iso", "d.iso", "EBOOT.BIN"}, {"tn", "EBOOT.BIN"}, "d.iso", false, false, false},
        LineCase{"trailing_iso_option_is_positional", {"tn", "--iso"}, {"tn", "--iso"}, "", false, false, false},
        LineCase{"setup_option", {"tn", "--setup-iso", "d.iso"}, {"tn"}, "d.iso", true, false, false},
        LineCase{"four_positional", {"tn", "a", "b", "c"}, {"tn", "a", "b", "c"}, "", false, false, true},
        LineCase{"options_do_not_count", {"tn", "a", "--iso", "x.iso", "b", "--setup-iso"}, {"tn", "a", "b"}, "x.iso",
                 true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvok
