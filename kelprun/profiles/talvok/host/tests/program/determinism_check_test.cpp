// The determinism check end to end: TalvokNative records the controller reads of a scripted
// run, two checks of the recording log the same hashes, a recording with one read changed
// parts from them at that read's frame, and a dump at a frame holds the state its line hashes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kelprun/checksums.h"
#include "talvok_guest_addresses.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using test_support::ChildResult;

// The checks write one log row per frame after a header row, so a frame's number is also its row's
// index in the log: frame 300 is row 300. kChangedFrame must stay below kFrames. Both values are
// also spelled out in expected output texts below ("600 frames", "frame 300:"), which must change
// with them.
constexpr int kFrames = 600;
constexpr int kChangedFrame = 300;

ChildResult run_on_test_disc(const std::vector<std::string>& extra,
                             std::vector<std::pair<std::string, std::string>> env = {}) {
  std::vector<std::string> argv = {TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH};
  argv.insert(argv.end(), extra.begin(), extra.end());
  env.emplace_back("TALVOK_WINDOW", "0");
  return test_support::run_child(argv, env,
                                 {"TALVOK_ISO", "TALVOK_SETTINGS_FILE", "TALVOK_MAX_DISPATCHES", "TALVOK_DEV",
                                  "TALVOK_DEV_INPUT_RECORD", "TALVOK_DEV_INPUT_PLAY", "TALVOK_60HZ"});
}

// A file that cannot be opened gives an empty list, not an error, so callers check the size before
// they index. A newline at the end of the file adds no empty last line.
std::vector<std::string> lines_of(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Empty fields in the middle are kept, but one after a final comma is dropped: "a,,b" gives three
// fields and "a," gives one.
std::vector<std::string> columns(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) out.push_back(field);
  return out;
}

// Sixteen zero-padded lowercase digits, so the result can be compared as text with a log column;
// the buffer's seventeenth byte holds the terminator.
std::string hash_text(const std::string& bytes) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(kelprun::state_hash(bytes.data(), bytes.size())));
  return text;
}

class DeterminismCheckRun : public ::testing::Test {
 protected:
  // Must be declared before `replay`, whose initializer uses it: members are initialized in
  // declaration order.
  test_support::TempDir dir;
  fs::path replay = dir.path() / "reads.txt";

  // A scripted run's controller reads, recorded; enough frames for the checks.
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so no test works on a missing
    // recording.
    const ChildResult record = run_on_test_disc({}, {{"TALVOK_DEV", "1"},
                                       {"TALVOK_DEV_INPUT_RECORD", replay.string()},
                                       {"TALVOK_INPUT_SCRIPT", "1000-3000:CROSS"},
                                       {"TALVOK_MAX_DISPATCHES", "300000"}});
    ASSERT_EQ(record.exit_code, 0) << record.out << record.err;
    ASSERT_NE(record.out.find("[determinism] recording the controller to " + replay.string()), std::string::npos);
  }

  // Only returns the child's result; each caller judges the exit code. `more` goes after the
  // common options.
  ChildResult check(const fs::path& reads, const fs::path& log, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--determinism-check", reads.string(), "--frames", std::to_string(kFrames),
                                     "--hash-log", log.string()};
    args.insert(args.end(), more.begin(), more.end());
    return run_on_test_disc(args);
  }
};

TEST_F(DeterminismCheckRun, TwoChecksLogTheSameHashesAndAChangedReadPartsThemAtItsFrame) {
  const std::vector<std::string> recorded = lines_of(replay);
  // Two header lines and at least one read; this also guards the indexing just below.
  ASSERT_GE(recorded.size(), 3u);
  EXPECT_EQ(recorded[0], "# talvok input replay 1: frame being made, read in that frame, buttons, analog x, analog y");
  EXPECT_EQ(recorded[1], "# fast_boot=0");
  EXPECT_NE(std::find_if(recorded.begin(), recorded.end(),
                         [](const std::string& line) { return line.find(",4000,") != std::string::npos; }),
            recorded.end())
      << "the script's cross button was read";

  const ChildResult first = check(replay, dir.path() / "first.csv");
  const ChildResult second = check(replay, dir.path() / "second.csv");
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_NE(first.out.find("Runtime stopped: determinism check: 600 frames"), std::string::npos) << first.out;
  const std::vector<std::string> a = lines_of(dir.path() / "first.csv");
  // The header and rows 1 to 600 make 601 lines.
  ASSERT_EQ(a.size(), static_cast<std::size_t>(kFrames + 1));
  EXPECT_EQ(a[0], "frame,virtual_us,ram,vram,cpu,all,battle_frames");
  // Whole lines are compared, so the virtual time and battle frame columns must agree as well as
  // the hashes.
  EXPECT_EQ(lines_of(dir.path() / "second.csv"), a);

  // One read of the changed frame presses the cross button.
  const fs::path changed = dir.path() / "changed.txt";
  {
    // The enclosing block destroys the stream at its end, which flushes and closes the file before
    // the next check reads it.
    std::ofstream out(changed);
    bool done = false;
    for (std::string line : recorded) {
      // The first read made in the frame, "300,0,". The comma after the frame number keeps frame
      // 3000 from matching.
      const std::string key = std::to_string(kChangedFrame) + ",0,";
      if (!done && line.starts_with(key)) {
        // Replaces the whole read, stick values included, giving "300,0,4000,128,128".
        line = key + "4000,128,128";
        done = true;
      }
      out << line << "\n";
    }
    // Without a matching line the copy would equal the recording, and the comparison at the
    // changed frame would fail for a misleading reason.
    ASSERT_TRUE(done);
  }
  ASSERT_EQ(check(changed, dir.path() / "changed.csv").exit_code, 0);
  const std::vector<std::string> b = lines_of(dir.path() / "changed.csv");
  ASSERT_EQ(b.size(), a.size());
  // Starts at 1 to pass over the header; rows 1 to 299 must be identical in every column.
  for (int frame = 1; frame < kChangedFrame; ++frame) EXPECT_EQ(b[frame], a[frame]) << frame;
  // Column 2 is the RAM hash. Rows after this frame are not compared.
  EXPECT_NE(columns(b[kChangedFrame])[2], columns(a[kChangedFrame])[2]) << "the frame that read it";
}

TEST_F(DeterminismCheckRun, ADumpHoldsTheStateItsFramesLineHashes) {
  const fs::path dump = dir.path() / "dump";
  const ChildResult result =
      check(replay, dir.path() / "log.csv", {"--dump-frame", std::to_string(kChangedFrame), "--dump-dir", dump.string()});
  ASSERT_EQ(result.exit_code, 0) << result.out;
  EXPECT_NE(result.out.find("[determinism] frame 300: RAM, VRAM and CPU state written to " + dump.string()),
            std::string::npos);
  const std::vector<std::string> line = columns(lines_of(dir.path() / "log.csv")[kChangedFrame]);
  ASSERT_EQ(line.size(), 7u);
  // Confirms that the row's index is its frame number, which the hash comparisons below rely on.
  EXPECT_EQ(line[0], std::to_string(kChangedFrame));
  EXPECT_EQ(hash_text(test_support::read_file(dump / "ram.bin")), line[2]);
  EXPECT_EQ(hash_text(test_support::read_file(dump / "vram.bin")), line[3]);
  EXPECT_EQ(hash_text(test_support::read_file(dump / "cpu.bin")), line[4]);
  // The log has no hash for this text file, so it is only required to have content.
  EXPECT_FALSE(test_support::read_file(dump / "cpu.txt").empty());
}

// The main loop on the test disc: one logic frame a vertical blank at 60 Hz with the limiter's
// word kept at 3, two with the game's own pacing.
TEST(SixtyHzRun, TheMainLoopMakesSixtyLogicFramesAVirtualSecondAndThirtyAtThirtyHz) {
  // The dump is indexed from this guest address: an address minus this base is its offset in the
  // file.
  constexpr kelprun::u32 kUserMemory = 0x08800000;
  struct Case {
    const char* sixty_hz;
    kelprun::u64 sixty_frames_us;  // virtual time of 60 logic frames
    kelprun::u32 limiter;
  } cases[] = {{"1", 60 * 16683, 3}, {"0", 60 * 2 * 16683, 1}};
  for (const Case& c : cases) {
    test_support::TempDir dir;
    const fs::path dump = dir.path() / "memory.bin";
    const ChildResult result = run_on_test_disc({}, {{"TALVOK_60HZ", c.sixty_hz},
                                        {"TALVOK_DEV", "1"},
                                        {"TALVOK_DEV_HASH_LOG", (dir.path() / "hashes.csv").string()},
                                        {"TALVOK_MEMORY_DUMP", "400=" + dump.string()},
                                        {"TALVOK_MAX_DISPATCHES", "200000"}});
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    const std::vector<std::string> log = lines_of(dir.path() / "hashes.csv");
    // More than 400 lines guarantees that rows 300 and 360 exist.
    ASSERT_GT(log.size(), 400u) << c.sixty_hz;
    // The two rows are 60 frames apart, and column 1 is the virtual time in microseconds.
    const kelprun::u64 start = std::stoull(columns(log[300])[1]), end = std::stoull(columns(log[360])[1]);
    // The tolerance allows one microsecond for each of the 60 frames, far less than the gap
    // between the two cases.
    EXPECT_NEAR(static_cast<double>(end - start), static_cast<double>(c.sixty_frames_us), 60.0) << c.sixty_hz;
    const std::string memory = test_support::read_file(dump);
    const std::size_t at = TALVOK_GUEST_PACING_MODE - kUserMemory;
    // Keeps the four-byte copy below inside the dump.
    ASSERT_GE(memory.size(), at + 4);
    kelprun::u32 limiter = 0;
    std::memcpy(&limiter, memory.data() + at, 4);
    EXPECT_EQ(limiter, c.limiter) << c.sixty_hz;
  }
}

TEST(DeterminismCheckCommandLine, BadCommandLinesEndWithExitTwo) {
  // Covers options without their value, numbers with other characters in them, and dump options
  // given without the check itself.
  const std::vector<std::vector<std::string>> cases = {
      {"--determinism-check"},
      {"--determinism-check", "r.txt", "--frames"},
      {"--determinism-check", "r.txt", "--frames", "six"},
      {"--determinism-check", "r.txt", "--dump-frame", "3x"},
      {"--dump-frame", "300", "--dump-dir", "d"},
      {"--hash-log"},
  };
  for (const std::vector<std::string>& words : cases) {
    const ChildResult result = run_on_test_disc(words);
    EXPECT_EQ(result.exit_code, 2) << words.front() << " " << words.size();
    EXPECT_TRUE(result.err.starts_with("Usage: TalvokNative")) << result.err;
  }
}

}  // namespace
}  // namespace talvok
