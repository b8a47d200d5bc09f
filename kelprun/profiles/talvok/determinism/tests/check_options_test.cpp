// The check's command line: the options it takes out, the environment it fixes, and the
// command lines that are wrong.
#include <fstream>
#include <string>
#include <vector>

#include "kelprun/env.h"
#include "sixty_hz_fixture.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace talvok::test {
namespace {

// Runs the option parser on a list of words. The parser shrinks count and moves the kept words to
// the front, so the first count words are what remains for the rest of the program.
class CheckOptions : public SixtyHzTest {
 protected:
  // Parses the words; the kept arguments come back in `kept`.
  bool parse(std::vector<const char*> words, std::vector<std::string>* kept = nullptr) {
    int count = static_cast<int>(words.size());
    const bool ok = parse_determinism_check_options(count, words.data());
    if (kept != nullptr) kept->assign(words.begin(), words.begin() + count);
    return ok;
  }
};

TEST_F(CheckOptions, BadCommandLines) {
  // Numbers must be plain decimal digits: a sign, a 0x prefix, trailing text and empty text are
  // each refused. Twenty nines exceed the largest 64-bit value, 18446744073709551615, and must
  // fail rather than wrap.
  struct Case {
    const char* name;
    std::vector<const char*> words;
  } cases[] = {
      {"the check without its replay", {"prog", "--determinism-check"}},
      {"frames without a value", {"prog", "--determinism-check", "r.txt", "--frames"}},
      {"frames not a number", {"prog", "--determinism-check", "r.txt", "--frames", "abc"}},
      {"frames with a sign", {"prog", "--determinism-check", "r.txt", "--frames", "-5"}},
      {"frames in hexadecimal", {"prog", "--determinism-check", "r.txt", "--frames", "0x10"}},
      {"frames with trailing text", {"prog", "--determinism-check", "r.txt", "--frames", "10s"}},
      {"frames past 64 bits", {"prog", "--determinism-check", "r.txt", "--frames", "99999999999999999999"}},
      {"a dump frame not a number", {"prog", "--determinism-check", "r.txt", "--dump-frame", ""}},
      {"a hash log without its file", {"prog", "--hash-log"}},
  };
  for (const Case& c : cases) {
    test_support::ScopedEnvironment env;
    env.set("TALVOK_DEV_HASH_LOG", nullptr);
    // Each case starts from a fresh state, so options set by one command line cannot affect the
    // next.
    reset_determinism_state();
    // The parser may rearrange the array it is given, so it gets a copy and c.words stays as the
    // reference for the comparison.
    std::vector<const char*> words = c.words;
    int count = static_cast<int>(words.size());
    EXPECT_FALSE(parse_determinism_check_options(count, words.data())) << c.name;
    EXPECT_EQ(count, static_cast<int>(c.words.size())) << c.name << ": the list is left as it was";
    EXPECT_EQ(words, c.words) << c.name;
  }
}

// The dump options are taken out even though the parse fails, unlike the malformed lines above,
// which are left whole.
TEST_F(CheckOptions, ADumpNeedsTheCheck) {
  std::vector<std::string> kept;
  EXPECT_FALSE(parse({"prog", "--dump-frame", "300", "--dump-dir", "d"}, &kept));
  EXPECT_EQ(kept, (std::vector<std::string>{"prog"}));
}

// The hash log's file name travels through the environment variable. A dump frame of 0 is taken
// out as well and, unlike the 300 above, does not fail the parse without the check. check_frames
// keeps its default.
TEST_F(CheckOptions, WithoutTheCheckOnlyAHashLogIsTakenAndEverythingElseKept) {
  test_support::ScopedEnvironment env;
  env.set("TALVOK_DEV_HASH_LOG", nullptr);
  std::vector<std::string> kept;
  EXPECT_TRUE(parse({"prog", "game.bin", "--hash-log", "h.csv", "disc.iso", "--dump-frame", "0"}, &kept));
  EXPECT_EQ(kept, (std::vector<std::string>{"prog", "game.bin", "disc.iso"}));
  EXPECT_EQ(kelprun::env_text("TALVOK_DEV_HASH_LOG"), "h.csv");
  EXPECT_FALSE(determinism_check_mode());
  EXPECT_EQ(state().check_frames, 3600u);
}

TEST_F(CheckOptions, TheCheckFixesTheEnvironmentOfTheRestOfTheStart) {
  test_support::TempDir dir;
  const std::string replay = (dir.path() / "r.txt").string();
  {
    std::ofstream out(replay);
    // The space and carriage return after fast_boot=1 are deliberate: the header must still be
    // recognised with them.
    out << "# fast_boot=1 \r\n1,0,0,128,128\n";
  }
  test_support::ScopedEnvironment env;
  for (const char* name : {"TALVOK_DEV", "TALVOK_DEV_INPUT_PLAY", "TALVOK_DEV_INPUT_RECORD", "TALVOK_DEV_FASTBOOT",
                           "TALVOK_WINDOW", "TALVOK_KEYBOARD", "TALVOK_CONTROLLER", "TALVOK_INPUT_SCRIPT",
                           "TALVOK_PAD_SCRIPT", "TALVOK_KEY_SCRIPT", "TALVOK_RENDER_SCALE", "TALVOK_RENDERER",
                           "TALVOK_DEV_POKE", "TALVOK_SCREENSHOT_DIR",
                           "TALVOK_MAX_DISPATCHES", "TALVOK_DEV_HASH_LOG"}) {
    // Filling each variable with "x" first lets the test tell apart those the check sets, those it
    // removes and those it leaves alone.
    env.set(name, "x");
  }
  std::vector<std::string> kept;
  ASSERT_TRUE(parse({"prog", "e.bin", "--determinism-check", replay.c_str(), "--frames", "600", "--dump-frame", "300",
                     "--dump-dir", "dumps", "d.iso"},
                    &kept));
  // The two plain words stand before and after the options, which shows that the kept ones close
  // up in their order.
  EXPECT_EQ(kept, (std::vector<std::string>{"prog", "e.bin", "d.iso"}));
  EXPECT_TRUE(determinism_check_mode());
  EXPECT_EQ(state().check_frames, 600u);
  EXPECT_EQ(state().dump_frame, 300u);
  EXPECT_EQ(state().dump_dir, std::filesystem::path("dumps"));
  EXPECT_EQ(state().play_path, replay);
  // TALVOK_DEV_HASH_LOG still holds the "x" from above, because no --hash-log was given and the
  // check does not touch it. The dispatch limit becomes the largest 64-bit value.
  const std::pair<const char*, const char*> fixed[] = {
      {"TALVOK_DEV", "1"},          {"TALVOK_DEV_FASTBOOT", "1"},  {"TALVOK_KEYBOARD", "0"},
      {"TALVOK_CONTROLLER", "0"},   {"TALVOK_RENDER_SCALE", "1"},  {"TALVOK_RENDERER", "software"},
      {"TALVOK_MAX_DISPATCHES", "0xFFFFFFFFFFFFFFFF"},
      {"TALVOK_DEV_HASH_LOG", "x"},
  };
  for (const auto& [name, value] : fixed) EXPECT_EQ(kelprun::env_text(name), value) << name;
  EXPECT_EQ(kelprun::env_text("TALVOK_DEV_INPUT_PLAY"), replay);
  // These must be absent, not merely empty, hence the test with has_value.
  for (const char* removed : {"TALVOK_DEV_INPUT_RECORD", "TALVOK_WINDOW", "TALVOK_INPUT_SCRIPT", "TALVOK_PAD_SCRIPT",
                              "TALVOK_KEY_SCRIPT", "TALVOK_DEV_POKE", "TALVOK_SCREENSHOT_DIR"}) {
    EXPECT_FALSE(kelprun::env_value(removed).has_value()) << removed;
  }
}

// The replay file does not exist, yet the parse succeeds: a replay that cannot be read is no
// command line error here. It counts as one without fast boot, so the variable set beforehand has
// to be removed.
TEST_F(CheckOptions, AReplayRecordedWithoutFastBootLeavesItOff) {
  test_support::ScopedEnvironment env;
  env.set("TALVOK_DEV_FASTBOOT", "1");
  ASSERT_TRUE(parse({"prog", "--determinism-check", "/nonexistent/replay.txt"}));
  EXPECT_FALSE(kelprun::env_value("TALVOK_DEV_FASTBOOT").has_value());
  EXPECT_EQ(state().check_frames, 3600u) << "the default";
}

}  // namespace
}  // namespace talvok::test
