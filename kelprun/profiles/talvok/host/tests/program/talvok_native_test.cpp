// TalvokNative run as a user runs it: a child process, headless, on the built executable and
// the synthetic test disc.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/iso_builder.h"
#include "shared/fpack_format.h"
#include "support/temp_dir.h"
#include "talvok/disc_writer/game_data.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using test_support::ChildResult;
using test_support::run_child;

const fs::path kProgram = TALVOK_NATIVE_PATH;
const fs::path kEboot = TALVOK_EBOOT_PATH;
const fs::path kDisc = TALVOK_TEST_DISC_PATH;

// A folder laid out like an installation: the program (a link, so argument 0 names this
// folder) and whatever the test puts beside it.
struct Installation {
  test_support::TempDir dir;
  fs::path program = dir.path() / "TalvokNative";
  Installation() { fs::create_symlink(kProgram, program); }
  void put_eboot() const {
    fs::create_directories(dir.path() / "game");
    fs::copy_file(kEboot, dir.path() / "game" / "EBOOT.BIN");
  }
  void put_disc(const std::string& name) const { fs::copy_file(kDisc, dir.path() / name); }
};

// Every child runs headless, with a fixed clock and no settings of the user.
ChildResult run(const std::vector<std::string>& argv,
                std::vector<std::pair<std::string, std::string>> env = {}) {
  env.emplace_back("TALVOK_WINDOW", "0");
  env.emplace_back("TALVOK_CLOCK_BASE", "1262304000");
  return run_child(argv, env, {"TALVOK_ISO", "TALVOK_SETTINGS_FILE", "TALVOK_MAX_DISPATCHES"});
}

TEST(TalvokNative, FourPositionalArgumentsAreAUsageError) {
  const ChildResult result = run({kProgram.string(), "a", "b", "c"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_TRUE(result.err.starts_with("Usage: TalvokNative [decrypted EBOOT.BIN] [disc image (.iso)]"))
      << result.err;
}

TEST(TalvokNative, MissingInputsWithoutAWindowEndWithExitOne) {
  struct Case {
    bool eboot;
    bool disc;
    const char* message;
  } cases[] = {
      {false, true, "No decrypted EBOOT.BIN was found in game"},
      {true, false, "No disc image (.iso) of QXRV-52804 was found"},
      {false, false, "No disc image (.iso) of QXRV-52804 was found"},
  };
  for (const Case& c : cases) {
    Installation install;
    if (c.eboot) install.put_eboot();
    if (c.disc) install.put_disc("disc.iso");
    const fs::path settings = install.dir.path() / "talvok-settings.cfg";
    // Started with no argument and no terminal: everything goes to the log beside the program.
    const ChildResult result = run({install.program.string()}, {{"TALVOK_SETTINGS_FILE", settings.string()}});
    const std::string log = test_support::read_file(install.dir.path() / "TalvokNative.log");
    EXPECT_EQ(result.exit_code, 1) << log;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(log.find(std::string("TalvokNative error: ") + c.message), std::string::npos) << log;
    EXPECT_NE(log.find("The setup screen needs the window (TALVOK_WINDOW=0 is set)."),
              std::string::npos);
  }
}

TEST(TalvokNative, WrongExecutableFailsTheDigestCheck) {
  Installation install;
  const fs::path wrong = install.dir.write_file("wrong.bin", "not the game");
  const ChildResult result = run({install.program.string(), wrong.string(), kDisc.string()});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("TalvokNative error: Executable SHA-256 does not match the Talvok "
                            "profile. Expected "),
            std::string::npos)
      << result.err;
}

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The boot starts the game's sound library and loads its banks, and nothing plays until the
// title asks for its music: the captured output opens on exact silence, then the music
// streamed from the disc sounds on both sides without reaching full scale.
TEST(TalvokNative, TheBootIsSilentUntilTheTitlesMusicSounds) {
  test_support::TempDir dir;
  const fs::path wav = dir.path() / "out.wav";
  const ChildResult result = run({kProgram.string(), kEboot.string(), kDisc.string()},
                                 {{"TALVOK_SETTINGS_FILE", (dir.path() / "s.cfg").string()},
                                  {"TALVOK_MAX_DISPATCHES", "3000000"},
                                  {"TALVOK_AUDIO_WAV", wav.string()}});
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("[audio] reserve output2 samples=256 -> 0x00000000"), std::string::npos) << result.out;
  const std::string capture = test_support::read_file(wav);
  // A 44-byte header, then 256-sample stereo blocks.
  ASSERT_GT(capture.size(), 44u + 256 * 4) << result.out;
  const std::size_t first_sound = capture.find_first_not_of('\0', 44);
  ASSERT_NE(first_sound, std::string::npos) << "no music";
  EXPECT_GE(first_sound, 44u + 256 * 4) << "a sound before the title's";
  std::vector<kelprun::i16> samples((capture.size() - 44) / 2);
  std::memcpy(samples.data(), capture.data() + 44, samples.size() * 2);
  int peaks[2] = {0, 0};
  for (std::size_t i = 0; i < samples.size(); ++i) peaks[i % 2] = std::max(peaks[i % 2], std::abs(int{samples[i]}));
  EXPECT_GT(peaks[0], 500);
  EXPECT_GT(peaks[1], 500);
  EXPECT_LT(std::max(peaks[0], peaks[1]), 32767);
  EXPECT_NE(result.out.find("[io] open \"disc0:/PSP_GAME/USRDIR/data/snd/bgm/MENU_TITLE.sgb\""), std::string::npos)
      << result.out;
}

TEST(TalvokNative, FullStartPrintsTheBannerAndTheStopReport) {
  test_support::TempDir dir;
  // At 30 Hz: the game's own pacing, two vertical blanks a frame.
  const ChildResult result = run({kProgram.string(), kEboot.string(), kDisc.string()},
                                 {{"TALVOK_SETTINGS_FILE", (dir.path() / "s.cfg").string()}, {"TALVOK_60HZ", "0"}});
  const std::string& out = result.out;
  for (const char* line : {"Disc image: ", "TalvokNative PSP bootstrap\nExecutable: ",
                           "\nSHA-256:    ", "\nEntry:      0x088", "\nImage end:  0x0",
                           "\nRelocs:     ", "\nFunctions:  ", "\nImports:    ", "\nMemstick:   ",
                           "\nDispatch cap: 10000000\n", "\nRuntime stopped: ", "\nStop PC:    0x",
                           "\nKernel: virtual time ",
                           // The game has not made a font library: the fonts were never read.
                           "\nFont: 0 internal fonts (not loaded yet), 0 libraries, 0 opens, "}) {
    EXPECT_NE(out.find(line), std::string::npos) << "missing " << line << "\n" << out << result.err;
  }
  // The UMD and file reports follow the system's, in the shutdown order: the boot activated
  // the disc with its drive callback, read sector.lst, the four common packs, the code
  // tables' pack and the first system-voice pack from umd0:, and the sound banks of slots 0
  // and 1 and the title's music header as files, and the title's music streams its body from
  // the file it keeps open; the movie before the title read its file, and the two sound-effect
  // packs from umd0: again after it.
  const std::size_t system = out.find("\nSystem: ");
  const std::size_t umd = out.find("\nUMD: drive state 0x00000032, 1 activations, drive callback ");
  const std::size_t io = out.find("\nIO: 14 opens (0 failed), 13 closes, 1 files open, ");
  EXPECT_NE(out.find("[io] open \"disc0:/PSP_GAME/USRDIR/data/fpack/sector.lst\""),
            std::string::npos) << out;
  EXPECT_EQ(occurrences(out, "[io] open \"umd0:\""), 8) << out;
  for (const char* bank : {"snd/se/cmn/3000.sgd", "snd/se/game/3000.sgd"}) {
    EXPECT_NE(out.find(std::string("[io] open \"disc0:/PSP_GAME/USRDIR/data/") + bank + "\""), std::string::npos)
        << bank << "\n" << out;
  }
  // The boot's reading thread loaded the font library module from the disc.
  EXPECT_NE(out.find("\nModules: 1 loaded"), std::string::npos) << out;
  EXPECT_NE(out.find("'sceFont_Library'"), std::string::npos) << out;
  EXPECT_NE(system, std::string::npos) << out;
  EXPECT_NE(umd, std::string::npos) << out;
  EXPECT_NE(io, std::string::npos) << out;
  EXPECT_LT(system, umd);
  EXPECT_LT(umd, io);
  // Every frame's list ran to its end and raised its finish callback (the last one may wait
  // in the queue for the frame end's sync when the cap stops the run); every frame but
  // perhaps the last swapped the buffers once (the start-up's list and display-on add one
  // each), with two vertical blanks a frame of the main loop. The boot wait's frames come
  // before paced frames start and wait one each; they last while first_read loads the
  // modules, well under 60 frames on this disc.
  std::smatch ge;
  ASSERT_TRUE(std::regex_search(out, ge, std::regex("\nGE: (\\d+) lists enqueued, (\\d+) completed, "
                                                     "\\d+ commands walked, (\\d+) finish and 0 signal "
                                                     "callbacks raised, ([01]) still queued\n")))
      << out;
  const long lists = std::stol(ge[1]);
  // A list still queued has not finished, unless the cap stopped the run inside its finish
  // callback: then it counts as completed and stays queued until the callback returns.
  const bool in_finish_callback = out.find(" completed start=") != std::string::npos &&
                                  out.find("(handler running)") != std::string::npos;
  const long unfinished = std::stol(ge[4]) - (in_finish_callback ? 1 : 0);
  EXPECT_GT(lists, 1000);
  EXPECT_EQ(std::stol(ge[2]) + unfinished, lists);
  EXPECT_EQ(std::stol(ge[3]) + unfinished, lists);
  std::smatch display;
  ASSERT_TRUE(std::regex_search(out, display, std::regex("\nDisplay: mode set, vcount \\d+, (\\d+) "
                                                          "vblank waits, (\\d+) sceDisplaySetFrameBuf "
                                                          "calls, framebuffer 0x04(?:000000|044000) stride 512 "
                                                          "format 1\n")))
      << out;
  // The movie before the title draws each of its 36 pictures in four strips, a list each, and
  // shows it once, pacing itself on the vertical-blank interrupt rather than on the display's
  // waits: its lists past its swaps and its pictures' two blanks each.
  constexpr long kMovieListsPastSwaps = 105, kMovieBlanks = 2 * 36;
  const long frames = std::stol(display[2]);
  EXPECT_GE(frames, lists - 1 - kMovieListsPastSwaps);
  EXPECT_LE(frames, lists - kMovieListsPastSwaps);
  EXPECT_GE(std::stol(display[1]), 2 * (frames - 1) - 60 - kMovieBlanks);
  // "Main" runs the main loop until the cap; it raised itself to 40 and the system heap's
  // pool exists.
  EXPECT_NE(out.find("Runtime stopped: Dispatch limit reached at "), std::string::npos) << out;
  EXPECT_NE(out.find(" 1 FPLs, "), std::string::npos) << out;
  EXPECT_NE(out.find("'Main' prio=40 "), std::string::npos) << out;
  // Start-up reads the clock for the random seed and registers the power callback.
  EXPECT_NE(out.find("System: language 0, confirm button 0, clocks pll/cpu/bus 222/222/111 MHz, "
                     "1 power callbacks registered, rtc 1 tick reads"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("'ExitThread' prio=16 "), std::string::npos) << out;
  EXPECT_NE(out.find("'PowerThread' prio=39 "), std::string::npos) << out;
  // The disc's common scripts start and run: nothing of the game speaks.
  std::istringstream err(result.err);
  std::string game_lines;
  for (std::string line; std::getline(err, line);) {
    if (const auto at = line.find("[game] "); at != std::string::npos) game_lines += line.substr(at + 7) + "\n";
  }
  EXPECT_EQ(game_lines, "") << result.err;
  EXPECT_EQ(result.exit_code, 0) << out;
}

// The common packs of the synthetic disc with the first one, fpack/cmn/sys.fpk, changed.
std::string spoilt_system_pack(const std::function<void(std::string&)>& spoil) {
  std::string bytes = talvok::disc_writer::write_fpk(talvok::disc_writer::common_packs()[0].members);
  spoil(bytes);
  return bytes;
}

// The code table pack with its first table left out, or cut to `bytes` bytes.
std::string spoilt_code_pack(std::optional<std::size_t> bytes) {
  auto members = talvok::disc_writer::code_table_pack().members;
  if (bytes) {
    members[0].bytes.resize(*bytes);
  } else {
    members.erase(members.begin());
  }
  return talvok::disc_writer::write_fpk(members);
}

kelprun::u64 virtual_time_us(const std::string& report) {
  const std::string label = "\nKernel: virtual time ";
  const std::size_t at = report.find(label);
  return at == std::string::npos ? ~kelprun::u64{0} : std::stoull(report.substr(at + label.size()));
}

TEST(TalvokNative, BrokenDiscsStopTheBootWithTheirLineSoon) {
  const std::string data = std::string(talvok::disc_writer::kGameDataFolder);
  const std::string font = test_support::read_file(TALVOK_FONT_MODULE_PATH);
  struct Fault {
    const char* what;
    std::function<void(test_support::GameDiscSpec&)> change;
    std::string line;
  };
  const std::vector<Fault> faults = {
      {"no font module", [](test_support::GameDiscSpec& spec) { spec.font_module.clear(); },
       "module disc0:/PSP_GAME/USRDIR/data/module/libfont.prx: not loaded"},
      {"bad checksum",
       [&](test_support::GameDiscSpec& spec) {
         spec.extra_files.emplace_back(data + "fpack/cmn/sys.fpk", spoilt_system_pack([](std::string& b) { ++b[0]; }));
       },
       "pack fpack/cmn/sys.fpk: bad checksum"},
      {"unlisted pack", [](test_support::GameDiscSpec& spec) { spec.unlisted = {"fpack/cmn/sys.fpk"}; },
       "pack fpack/cmn/sys.fpk: not in sector.lst"},
      {"short sector.lst",
       [&](test_support::GameDiscSpec& spec) {
         spec.extra_files.emplace_back(data + "fpack/sector.lst", std::string(11, '\0'));
       },
       "sector.lst: 11 bytes"},
      {"broken member",
       [&](test_support::GameDiscSpec& spec) {
         // The first member's unpacked size one more than its stream gives.
         spec.extra_files.emplace_back(data + "fpack/cmn/sys.fpk", spoilt_system_pack([](std::string& b) {
           auto* size = reinterpret_cast<unsigned char*>(&b[kFpackHeaderBytes + offsetof(FpackEntry, unpacked_size)]);
           size[0] = static_cast<unsigned char>(size[0] + 1);
         }));
       },
       "pack fpack/cmn/sys.fpk: member cmn/attach_name.atn does not expand"},
      {"no JIS table",
       [&](test_support::GameDiscSpec& spec) {
         spec.extra_files.emplace_back(data + "fpack/cmn/1000.fpk", spoilt_code_pack(std::nullopt));
       },
       "code table cmn/jis2ucs.bin: missing"},
      {"short JIS table",
       [&](test_support::GameDiscSpec& spec) {
         spec.extra_files.emplace_back(data + "fpack/cmn/1000.fpk", spoilt_code_pack(1000));
       },
       "code table cmn/jis2ucs.bin: 1024 bytes"},
  };
  for (const Fault& f : faults) {
    test_support::TempDir dir;
    test_support::GameDiscSpec spec;
    spec.app_version = "1.01";
    spec.game_data = true;
    spec.font_module = font;
    f.change(spec);
    const auto disc = test_support::write_image(dir.path() / "broken.iso", test_support::build_game_disc(spec));
    const ChildResult result = run({kProgram.string(), kEboot.string(), disc.string()},
                                   {{"TALVOK_SETTINGS_FILE", (dir.path() / "s.cfg").string()}});
    EXPECT_NE(result.err.find("[game] " + f.line), std::string::npos) << f.what << ": " << result.err;
    EXPECT_EQ(result.exit_code, 3) << f.what << ": " << result.out;
    // A few retries a second or so apart, never a loop that holds virtual time still.
    EXPECT_LT(virtual_time_us(result.out), 10'000'000u) << f.what << ": " << result.out;
  }
}

TEST(TalvokNative, StopReportPrintsTheUtilityLinesBetweenSystemAndNetwork) {
  test_support::TempDir dir;
  const ChildResult result = run({kProgram.string(), kEboot.string(), kDisc.string()},
                                 {{"TALVOK_SETTINGS_FILE", (dir.path() / "s.cfg").string()},
                                  {"TALVOK_MEMSTICK_DIR", (dir.path() / "ms").string()}});
  const std::string& out = result.out;
  std::size_t at = 0;
  for (const char* line : {"\nDisplay: ", "\nSystem: ", "\nUtility: 12 modules loaded (0 failed loads) ",
                           "Savedata dialog: 0 starts (0 failed), 0 status polls, 0 updates, 0 shutdowns, "
                           "0 no-data, 0 loaded, 0 written, status none\n",
                           "Network: "}) {
    const std::size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << out;
    at = found;
  }
  EXPECT_NE(out.find("\nMemstick:   " + (dir.path() / "ms").string() + "\n"), std::string::npos) << out;
}

// Two copies side by side as stations 0 and 1 of one air, each ending at its cap with its
// station in the report; without a station the air is off.
TEST(TalvokNative, CopiesAreStationsOfTheAdHocAir) {
  test_support::TempDir dir;
  const std::string port = std::to_string(31000 + (::getpid() % 1000) * 16);
  std::vector<std::unique_ptr<test_support::RunningChild>> copies;
  for (const char* station : {"0", "1"}) {
    copies.push_back(std::make_unique<test_support::RunningChild>(
        std::vector<std::string>{kProgram.string(), kEboot.string(), kDisc.string()},
        test_support::ChildEnvironment{{"TALVOK_WINDOW", "0"},
                                       {"TALVOK_CLOCK_BASE", "1262304000"},
                                       {"TALVOK_SETTINGS_FILE", (dir.path() / (std::string(station) + ".cfg")).string()},
                                       {"TALVOK_MAX_DISPATCHES", "2000000"},
                                       {"TALVOK_ADHOC_STATION", station},
                                       {"TALVOK_ADHOC_PORT", port}},
        std::vector<std::string>{"TALVOK_ISO"}));
  }
  for (int n = 0; n < 2; ++n) {
    const ChildResult result = copies[n]->wait(std::chrono::minutes(3));
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    const std::string station = std::to_string(n);
    EXPECT_NE(result.out.find("[adhoc] station " + station + " on ports " + port + "-"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\nAd hoc: station " + station + " on port " + std::to_string(std::stoi(port) + n) + ", "),
              std::string::npos)
        << result.out;
  }
  const ChildResult off = run({kProgram.string(), kEboot.string(), kDisc.string()},
                              {{"TALVOK_SETTINGS_FILE", (dir.path() / "off.cfg").string()},
                               {"TALVOK_MAX_DISPATCHES", "100000"}});
  EXPECT_NE(off.out.find("\nAd hoc: off\n"), std::string::npos) << off.out;
}

TEST(TalvokNative, DispatchCapFromTheEnvironment) {
  test_support::TempDir dir;
  // The cap is read in C notation; a cap below the game's own run stops it there.
  const ChildResult result = run({kProgram.string(), kEboot.string(), kDisc.string()},
                                 {{"TALVOK_MAX_DISPATCHES", "0x4"},
                                  {"KELPRUN_REPORT_DISPATCH_COUNT", "1"},
                                  {"TALVOK_SETTINGS_FILE", (dir.path() / "s.cfg").string()}});
  EXPECT_NE(result.out.find("Dispatch cap: 4\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Runtime stopped: Dispatch limit reached at "), std::string::npos)
      << result.out;
  EXPECT_NE(result.err.find("[dispatch-count] executed=4 "), std::string::npos) << result.err;
  EXPECT_EQ(result.exit_code, 0);

  const ChildResult hex = run({kProgram.string(), kEboot.string(), kDisc.string()},
                              {{"TALVOK_MAX_DISPATCHES", "0x100"},
                               {"TALVOK_SETTINGS_FILE", (dir.path() / "s.cfg").string()}});
  EXPECT_NE(hex.out.find("Dispatch cap: 256\n"), std::string::npos) << hex.out;
}

TEST(TalvokNative, DiscFoundBesideTheProgramIsRememberedOnce) {
  Installation install;
  install.put_eboot();
  install.put_disc("mydisc.iso");
  const fs::path settings = install.dir.path() / "talvok-settings.cfg";
  const std::vector<std::pair<std::string, std::string>> env = {
      {"TALVOK_SETTINGS_FILE", settings.string()}, {"TALVOK_MAX_DISPATCHES", "16"}};

  const ChildResult start = run({install.program.string(), (install.dir.path() / "game" / "EBOOT.BIN").string()}, env);
  EXPECT_NE(start.out.find("[setup] found the disc image mydisc.iso"), std::string::npos) << start.out << start.err;
  EXPECT_NE(start.out.find("[setup] remembered iso_path=mydisc.iso in "), std::string::npos) << start.out;
  EXPECT_NE(test_support::read_file(settings).find("iso_path=mydisc.iso\n"), std::string::npos);

  const ChildResult again = run({install.program.string(), (install.dir.path() / "game" / "EBOOT.BIN").string()}, env);
  EXPECT_EQ(again.out.find("[setup] remembered"), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("[setup] found the disc image"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("Disc image: "), std::string::npos) << again.out;
}

}  // namespace
}  // namespace talvok

namespace talvok {
namespace {

TEST(TalvokNative, MergeAndTranslationConfigurationsFromTheEnvironment) {
  struct Case {
    std::string merge;
    std::vector<std::string> lines;
  } cases[] = {
      {"memory 0x09000000 1 2\nhold 0x09000004 0x80\n",
       {"[merge] on, from CONFIG: 0 packs, 1 memory words\n", "Merge: on, from CONFIG; 0 of 1 memory words changed\n",
        "  held bits 0x09000004 mask 0x00000080: set 0 times\n"}},
      {"# a comment\n\ndata_dir ../elsewhere\n",
       {"[merge] left off: path \"../elsewhere\" leaves the config's folder (talvok-merge.cfg line 3)\n",
        "Merge: left off: path \"../elsewhere\" leaves the config's folder (talvok-merge.cfg line 3); on for "
        "built-in patches; 0 of 0 memory words changed\n"}},
  };
  for (const Case& c : cases) {
    test_support::TempDir dir;
    const fs::path config = dir.write_file("talvok-merge.cfg", c.merge);
    const fs::path settings = dir.write_file("s.cfg", "skip_intro=1\n");
    const ChildResult result = run({kProgram.string(), kEboot.string(), kDisc.string()},
                                   {{"TALVOK_SETTINGS_FILE", settings.string()},
                                    {"TALVOK_MERGE_CONFIG", config.string()},
                                    {"TALVOK_TRANSLATION_CONFIG", (dir.path() / "none.cfg").string()}});
    const std::string& out = result.out;
    EXPECT_NE(out.find("[translation] off: no translation config at " + (dir.path() / "none.cfg").string() + "\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("[merge] skip intro: the notice, the logos and the title are skipped\n"), std::string::npos)
        << out;
    for (std::string line : c.lines) {
      const std::size_t at = line.find("CONFIG");
      if (at != std::string::npos) line.replace(at, 6, config.string());
      EXPECT_NE(out.find(line), std::string::npos) << "missing " << line << "\n" << out;
    }
    EXPECT_EQ(result.exit_code, 0) << out;
  }
}

}  // namespace
}  // namespace talvok
