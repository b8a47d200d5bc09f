// 2D script instances (ui2d_instances_program.cpp) booted with the slot program in a pack on a
// test disc: order, first frames, end events, stops, kill-all, targeted kills and their
// limits, bindings, the parts drawn, refusals, a slot program gone under its instances.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_ui2d_instances_program_program.h"
#include "script_disc.h"
#include "support/booted_disc.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"

namespace {

using kelprun::u32;
using Words = std::vector<u32>;

// Boots one guest program, cuts the flat stream of words it leaves behind into cases, and compares
// each case with a word list written out by hand. The boot happens once and both tests read the
// same cached result. This mark is the only separator in the stream, so a guest that logged this
// very value as data would split its case in two and shift those after it.
constexpr u32 kCaseMark = 0xEEEE0000u;

// A frame mark, and a script's log: its instance's frame count and the value.
u32 F(u32 n) { return 0xF0000000u | n; }

struct InstancesRun {
  std::vector<Words> cases;  // split at the case marks; the last holds the closing checks
  std::string printed;
};

// The function-local static boots the guest on the first call only, so whichever test runs first
// pays for it and the other gets the same words. A wrong stop reason is therefore reported once,
// under that first test.
const InstancesRun& run() {
  static const InstancesRun result = [] {
    InstancesRun r;
    test_support::TempDir dir;
    const auto path = test_support::write_image(dir.path() / "disc.iso",
                                                script_tests::scripts_disc(UI2D_SCRIPTS_BUILT, {"instances"}));
    testing::internal::CaptureStderr();
    const auto booted = test_support::run_booted_on_disc(game_ui2d_instances_program_program(), path, 400000000);
    r.printed = testing::internal::GetCapturedStderr();
    // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void; the
    // words are still split after a bad stop, and the case count then catches a short stream.
    EXPECT_EQ(booted.stop_reason, test_support::kAllThreadsEnded) << r.printed;
    Words words(booted.result.size() / 4);
    std::memcpy(words.data(), booted.result.data(), words.size() * 4);
    // Opened before any mark is seen, so n marks give n + 1 cases: ten marks make the eleven both
    // tests ask for, and two marks in a row leave an empty case.
    r.cases.emplace_back();
    for (const u32 w : words) {
      if (w == kCaseMark) {
        r.cases.emplace_back();
      } else {
        r.cases.back().push_back(w);
      }
    }
    return r;
  }();
  return result;
}

// A script's log: its instance's frame count, then the value.
Words L(u32 count, u32 value) { return {count, value}; }

Words join(std::initializer_list<Words> parts) {
  Words all;
  for (const Words& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The parentheses pick the initializer-list constructor, so W({5}) is one word holding 5.
Words W(std::initializer_list<u32> words) { return Words(words); }

TEST(Ui2dInstances, EveryCaseAsTheRulesSay) {
  const auto& r = run();
  ASSERT_EQ(r.cases.size(), 11u) << r.printed;
  struct Case {
    const char* what;
    Words expected;
  };
  // Script values carry their event: a plain number is a running frame, plus 100 the end event,
  // plus 200 the kill handler. Instance 41 thus logs 41, then 241 when a kill reaches it, and 141
  // at its end. In the targeted kills the word before each next frame mark is the kill's count: 2
  // is followed by 241 and 242, 3 by 241, 242 and 244.
  const Case cases[] = {
      {"the manager's first step runs nothing; then list and creation order from an instance's first "
       "frame, its end event a frame after its threads end",
       join({W({F(1), F(2)}), L(0, 12), L(0, 11), L(0, 13), W({F(3)}), L(1, 12), L(1, 11), L(1, 13), W({F(4)}),
             L(2, 12), L(2, 11), L(2, 13), W({F(5)}), L(3, 112), L(3, 111), L(3, 113), W({F(6), 0})})},
      {"made in a pass: a later list at once, behind the last of its own list a frame later",
       join({W({F(7)}), L(0, 14), L(0, 0x200), W({F(8)}), L(0, 0x100), L(1, 0x200), W({F(9)}), L(1, 0x100),
             L(2, 0x200), W({F(10)}), L(2, 0x100), L(3, 0x264), W({F(11)}), L(3, 0x164), W({0})})},
      {"the manager's stop: a frame without instances, then their end events",
       join({W({F(12)}), L(0, 21), L(0, 22), W({F(13), F(14)}), L(1, 121), L(1, 122), W({F(15), 0})})},
      {"kill-all ends the unflagged, fires the flagged handler once",
       join({W({F(16)}), L(0, 31), L(0, 32), W({5, F(17)}), L(1, 131), L(1, 232), W({F(18)}), L(2, 32),
             W({1}), L(3, 132), W({0})})},
      {"targeted kills with limits 2, 0 (none), 1 and 3 fire that many handlers in order",
       join({W({F(19)}), L(0, 41), L(0, 42), L(0, 43), L(0, 44), W({2, F(20)}), L(1, 241), L(1, 242), L(1, 43),
             L(1, 44), W({3, F(21)}), L(2, 241), L(2, 242), L(2, 43), L(2, 244), W({1, F(22)}), L(3, 241),
             L(3, 42), L(3, 43), L(3, 44), W({3, F(23)}), L(4, 241), L(4, 242), L(4, 243), L(4, 44), W({0}),
             L(5, 141), L(5, 142), L(5, 143), L(5, 144)})},
      {"targets 0 and 32 reach slot 0 only; slot 1 its own number",
       join({W({F(24)}), L(0, 51), L(0, 52), W({1, 1, 0, 1, 1, 0, 1, 0, 1, 0, 0, 0}), L(1, 151), L(1, 152)})},
      {"bindings: bounds ignored, the head words read, a variable as a text operand",
       W({0, 0, 1, 0, 3, 0xC0FFEEu, 0, 0, 1, 1, F(25), 0x12345678u, F(26), F(27)})},
      {"each instance's 16 parts queued", join({W({F(28)}), L(0, 61), L(0, 62), W({32}), L(1, 161), L(1, 162)})},
      {"eight at most; refused creations null", W({8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"a slot task gone: freed without running; a cleared slot ends its instances first",
       join({W({F(29)}), L(0, 81), L(0, 82), W({F(30), F(31), 0, F(32)}), L(0, 83), L(1, 183), W({0, F(33)})})},
  };
  // Covers cases 0 to 9; the eleventh, index 10, belongs to the next test.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(r.cases[i], cases[i].expected) << cases[i].what;
}

TEST(Ui2dInstances, Draw2dTermGivesThePoolAndTheManagerBack) {
  const auto& r = run();
  // Asked again because this test can run alone or after the other has failed.
  ASSERT_EQ(r.cases.size(), 11u);
  const Words& last = r.cases.back();
  ASSERT_GE(last.size(), 5u);
  EXPECT_EQ(Words(last.begin(), last.begin() + 5), W({F(34), F(35), 1, 1, 1}))
      << "the heap's blocks and the tasks as before the set-up; no pool, no manager";
}

}  // namespace
