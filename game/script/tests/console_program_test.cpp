// Groups 27 and 29 booted (console_program.cpp), the driver in a pack on a test disc: pause
// steps from the driver's pad records (START pauses, HOLD starts the resume of four frames,
// the lock keeps a press from resuming), then the console's line records of its texts, a
// value and the memory report, whose figures equal the heaps', the file bank's and the packs'
// at that time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game_script_console_program_program.h"
#include "script_disc.h"
#include "support/booted_disc.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"

namespace {

using kelprun::u32;

constexpr u32 kPaused = 15;  // the pause block's value while paused
constexpr u32 kSteps = 23, kLineWords = 3 + 128 / 4, kPackSlots = 32;

std::string console_disc() {
  test_support::GameDiscSpec spec;
  spec.game_data = true;
  spec.extra_files = {{std::string(talvok::disc_writer::kGameDataFolder) + "fpack/cmn/0000.fpk",
                       talvok::disc_writer::write_fpk({{"console/driver.seq",
                                                        script_tests::read_file(std::string(SCRIPT_CONSOLE_BUILT) +
                                                                                "/console_driver.seq")}})}};
  return test_support::build_game_disc(spec);
}

struct Line {
  int x, y, colour;
  std::string text;
};

template <typename... Args>
std::string format(const char* f, Args... args) {
  char text[128];
  std::snprintf(text, sizeof text, f, args...);
  return text;
}

TEST(GameScriptConsole, PauseStepsFromPadRecordsAndTheConsolesLineRecords) {
  test_support::TempDir dir;
  const auto path = test_support::write_image(dir.path() / "disc.iso", console_disc());
  testing::internal::CaptureStderr();
  const auto run = test_support::run_booted_on_disc(game_script_console_program_program(), path, 200000000);
  const std::string printed = testing::internal::GetCapturedStderr();
  ASSERT_EQ(run.stop_reason, test_support::kAllThreadsEnded) << printed;
  std::vector<u32> w(run.result.size() / 4);
  std::memcpy(w.data(), run.result.data(), w.size() * 4);
  ASSERT_GE(w.size(), 2 + kSteps + 15) << printed;
  EXPECT_EQ(w[0], 1u) << "the driver started";
  EXPECT_EQ(w[1], 1u) << "the driver got to its end";

  // Nothing pressed, START, nothing, HOLD and the four frames of the resume, resumed; START,
  // the lock on, nothing, START and five frames; the lock off, START, the resume, resumed.
  const std::vector<u32> steps(w.begin() + 2, w.begin() + 2 + kSteps);
  const u32 p = kPaused;
  const std::vector<u32> expected = {0, p, p, p, p, p, p, p, 0,           // HOLD resumes after four frames
                                     p, p, p, p, p, p, p, p,              // the lock
                                     p, p, p, p, p, 0};                   // START resumes
  EXPECT_EQ(steps, expected);

  size_t at = 2 + kSteps;
  const auto next = [&]() { return at < w.size() ? w[at++] : 0u; };
  std::vector<std::string> report;
  for (const char* name : {"OSMEM  : ", "SYSMEM : "}) {
    const u32 largest = next(), total = next(), used = next(), free_blocks = next();
    report.push_back(std::string(name) + format("%5d/%-5d [KB] (%d, %d)", static_cast<int>(largest / 1024),
                                                static_cast<int>(total / 1024), static_cast<int>(used),
                                                static_cast<int>(free_blocks)));
  }
  const u32 bank_count = next(), bank_max = next(), bank_used = next(), bank_capacity = next();
  report.push_back(format("FDB    : %2d/%2d, %7.2f/%-.2f [KB]", static_cast<int>(bank_count), static_cast<int>(bank_max),
                          static_cast<double>(static_cast<float>(bank_used) / 1024.0f),
                          static_cast<double>(static_cast<float>(bank_capacity) / 1024.0f)));
  const u32 packs = next(), pack_bytes = next();
  EXPECT_EQ(packs, 1u) << "the common pack";
  report.push_back(format("FPACK  : %2d/%2d, %7.2f [KB]", static_cast<int>(packs), static_cast<int>(kPackSlots),
                          static_cast<double>(static_cast<float>(pack_bytes) / 1024.0f)));

  const u32 count = next();
  std::vector<Line> lines;
  for (u32 i = 0; i < count && at + kLineWords <= w.size(); ++i) {
    Line line;
    line.x = static_cast<kelprun::i16>(next());
    line.y = static_cast<kelprun::i16>(next());
    line.colour = static_cast<int>(next());
    char text[129] = {};
    std::memcpy(text, &w[at], 128);
    at += 128 / 4;
    line.text = text;
    lines.push_back(line);
  }
  std::vector<std::string> texts;
  for (const Line& l : lines) texts.push_back(l.text);
  std::vector<std::string> expected_texts = {"ab", "cd", "ab", "cd", "-5"};
  expected_texts.insert(expected_texts.end(), report.begin(), report.end());
  EXPECT_EQ(texts, expected_texts) << "the second print of the inline text runs whole";
  ASSERT_EQ(lines.size(), expected_texts.size());
  const Line& first_report = lines[5];
  EXPECT_EQ(first_report.x, 8);
  EXPECT_EQ(first_report.y, 16);
  for (size_t i = 5; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].colour, 2) << texts[i];
    EXPECT_EQ(lines[i].x, 8) << texts[i];
    if (i > 5) EXPECT_GT(lines[i].y, lines[i - 1].y) << texts[i] << ": one line below the last";
  }
}

}  // namespace
