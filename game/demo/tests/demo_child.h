#pragma once
// The test disc's demo in a TalvokNative child in developer mode: headless, a fixed clock, a
// settings file and a replay folder of the test's own, a cap on its guest dispatches.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace demo_child {

// The presses to a free battle with the first character on the first stage against the
// computer (READY confirmed at frame 409).
inline const std::string kFreeBattleStart =
    "3700-3900:START,4700-4900:CIRCLE,5700-5900:CIRCLE,6700-6900:CIRCLE,7700-7900:CIRCLE";
// The presses to a training battle (the mode menu's third row) with the first character on the
// first stage; it begins at frame 529.
inline const std::string kTrainingStart =
    "3700-3900:START,4700-4900:DOWN,5700-5900:DOWN,6700-6900:CIRCLE,7700-7900:CIRCLE,8700-8900:CIRCLE,9700-9900:CIRCLE";
// The free battle of the demo's flow test.
inline const std::string kFreeBattle = kFreeBattleStart + ",8700-9700:LEFT,13700-14700:LEFT";
// Then from the title a second one, whose beginning comes after the first was taken down.
inline const std::string kTwoBattles =
    kFreeBattle + ",22700-22900:START,23700-23900:CIRCLE,24700-24900:CIRCLE,25700-25900:CIRCLE,26700-26900:CIRCLE";
// START on the first match's result: a rematch.
inline const std::string kRematch = kFreeBattle + ",20700-20900:START";
// Two rounds: the computer's second knock-out decides the match at tick 671; the input is read
// through the banner and the result until the battle is taken down after tick 879; a check
// every 30th tick.
inline constexpr int kBattleTicks = 880, kBattleDecided = 671, kBattleChecks = 30;

test_support::ChildEnvironment environment(const std::filesystem::path& dir, const char* dispatches,
                                           const test_support::ChildEnvironment& extra);
// Run to its end.
test_support::ChildResult run(const std::filesystem::path& dir, const char* dispatches,
                              const test_support::ChildEnvironment& extra);
// Started and left running beside others.
std::unique_ptr<test_support::RunningChild> start(const std::filesystem::path& dir, const char* dispatches,
                                                  const test_support::ChildEnvironment& extra);

std::string read_text(const std::filesystem::path& path);
std::vector<std::string> lines_of(const std::string& text);
bool has(const std::string& out, const std::string& text);

}  // namespace demo_child
