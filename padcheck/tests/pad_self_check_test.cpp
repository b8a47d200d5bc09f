/*
 * Runs the self-check program as a child process and matches its whole output against a pattern,
 * then drives a CheckRecorder directly over a memory stream to fix its failure line and its
 * counters.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "check_recorder.h"
#include "support/child_process.h"

namespace {

TEST(PadSelfCheck, EveryCheckPassesAndOnlyTheTimingAndSummaryLinesArePrinted) {
#ifdef PAD_SELF_CHECK_INSTRUMENTED
  GTEST_SKIP() << "the time budgets are for the normal build, not a sanitizer build";
#endif
  const test_support::ChildResult run = test_support::run_child({PAD_SELF_CHECK_PATH});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  const std::regex expected(
      "decode \\+ compose: [0-9]+ ns a report, no allocation \\([01]\\)\n"
      "all four slots: [0-9]+\\.[0-9]{2} us a frame \\(one XInput call on slot 4: [0-9]+\\.[0-9]{2} "
      "us\\); a frame is 16667 us\n"
      "46 checks, 0 failed\n");
  // regex_match must consume the entire output, so one extra line, such as a FAILED line, fails
  // the test whatever the exit code was.
  EXPECT_TRUE(std::regex_match(run.out, expected)) << run.out;
}

TEST(CheckRecorder, AFailedCheckIsCountedAndPrintedWithItsLineAndText) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  padcheck::CheckRecorder recorder;
  recorder.out = out;
  EXPECT_TRUE(recorder.check(true, 10, "a == a"));
  EXPECT_FALSE(recorder.check(false, 12, "s.buttons == (kA | kLB)"));
  EXPECT_TRUE(recorder.check(true, 14, "b"));
  // Closing flushes the stream and settles text and size, so both are read only after it; the
  // buffer is then the caller's to free.
  std::fclose(out);
  EXPECT_EQ(std::string(text, size), "FAILED line 12: s.buttons == (kA | kLB)\n");
  EXPECT_EQ(recorder.checks, 3);
  EXPECT_EQ(recorder.failed, 1);
  std::free(text);
}

}  // namespace
