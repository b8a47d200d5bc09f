/*
 * Checks small helpers that turn start conditions into values and text: the program folder and
 * settings path, the dispatch cap, the messages for a setup screen that has no window, and the
 * banner. The results follow from the arguments, except that the settings path and the cap also
 * read environment variables, which the tests set and clear around their cases.
 */
#include "talvok/host/start_values.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace talvok {
namespace {

TEST(StartValues, ProgramFolderAndSettingsPath) {
  EXPECT_EQ(program_folder_of("TalvokNative"), "");
  EXPECT_EQ(program_folder_of("./build/TalvokNative"), "./build");
  unsetenv("TALVOK_SETTINGS_FILE");
  EXPECT_EQ(settings_file_path("/opt/t", false), "/opt/t/talvok-settings.cfg");
  EXPECT_EQ(settings_file_path("/opt/t", true), "");
  // An empty variable counts as unset. A filled one is the whole path, and the program folder is
  // not put before it.
  setenv("TALVOK_SETTINGS_FILE", "", 1);
  EXPECT_EQ(settings_file_path("/opt/t", false), "/opt/t/talvok-settings.cfg");
  setenv("TALVOK_SETTINGS_FILE", "/tmp/mine.cfg", 1);
  EXPECT_EQ(settings_file_path("/opt/t", false), "/tmp/mine.cfg");
  unsetenv("TALVOK_SETTINGS_FILE");
}

TEST(StartValues, DispatchCap) {
  unsetenv("TALVOK_MAX_DISPATCHES");
  EXPECT_EQ(dispatch_cap(false), 10000000u);
  EXPECT_EQ(dispatch_cap(true), std::numeric_limits<kelprun::u64>::max());
  // The base follows the prefix, so 0x100, 256 and 0400 (octal, 4 x 64) agree. 0 is kept as a cap
  // of zero, while empty text or trailing letters bring back the default, not a partial 12.
  const struct {
    const char* value;
    kelprun::u64 expected;
  } cases[] = {{"0x100", 256}, {"256", 256}, {"0400", 256}, {"0", 0}, {"", 10000000}, {"12x", 10000000}};
  for (const auto& c : cases) {
    setenv("TALVOK_MAX_DISPATCHES", c.value, 1);
    EXPECT_EQ(dispatch_cap(false), c.expected) << c.value;
  }
  unsetenv("TALVOK_MAX_DISPATCHES");
}

TEST(StartValues, SetupWithoutWindowTellsWhatIsWrong) {
  const std::string no_disc =
      "No disc image (.iso) of QXRV-52804 was found: pass it as the second argument, set iso_path= in "
      "talvok-settings.cfg, or put it in game/.";
  // The disc is judged before the executable: with state 3 and the executable missing too, only
  // the disc is named. States 1 and 2 pass as a found disc.
  EXPECT_EQ(setup_without_window_message(EbootState::kMissing, 3), no_disc);
  EXPECT_EQ(setup_without_window_message(EbootState::kReady, 0), no_disc);
  EXPECT_EQ(setup_without_window_message(EbootState::kMissing, 2),
            "No decrypted EBOOT.BIN was found in game/ (see game/README.txt).");
  EXPECT_EQ(setup_without_window_message(EbootState::kWrongFile, 1),
            "No decrypted EBOOT.BIN was found in game/ (see game/README.txt).");
  // Both fine: the screen was asked for, and the message says so instead of blaming the executable.
  EXPECT_EQ(setup_without_window_message(EbootState::kReady, 1),
            "The disc setup screen was asked for, and the executable and the disc image are both fine.");
  EXPECT_EQ(setup_without_window_line("X.", true, ""),
            "TalvokNative error: X. The setup screen needs the window (TALVOK_WINDOW=0 is set).\n");
  // Only a window switched off says so; one that could not be made says why.
  EXPECT_EQ(setup_without_window_line("X.", false, "No available video device"),
            "TalvokNative error: X. The setup screen needs the window (it could not be made: No available video "
            "device).\n");
  // With no reason to give, the colon goes too.
  EXPECT_EQ(setup_without_window_line("X.", false, ""),
            "TalvokNative error: X. The setup screen needs the window (it could not be made).\n");
}

TEST(StartValues, BannerPadsItsLabels) {
  StartBanner b;
  b.executable = "game/EBOOT.BIN";
  b.digest = "ab12";
  b.entry = 0x08804000;
  // Addresses are padded to eight upper-case hex digits, so this prints as 0x000009A0; the labels
  // fill 12 columns.
  b.image_end = 0x9A0;
  b.relocations = 120;
  b.invalid_relocations = 1;
  b.unsupported_relocations = 2;
  b.functions = 4000;
  b.imports = 150;
  b.named_imports = 149;
  b.memstick = "memstick";
  EXPECT_EQ(banner_text(b),
            "TalvokNative PSP bootstrap\n"
            "Executable: game/EBOOT.BIN\n"
            "SHA-256:    ab12\n"
            "Entry:      0x08804000\n"
            "Image end:  0x000009A0\n"
            "Relocs:     120 (invalid 1, unsupported 2)\n"
            "Functions:  4000\n"
            "Imports:    150 (149 named)\n"
            "Memstick:   memstick\n");
}

}  // namespace
}  // namespace talvok
