// The 60 Hz rescaling rules on the built game: the executable's labels bind exactly the rules
// whose sites the game has (each at an instruction of the form its rule acts on), every other
// row stays unbound; and on the test disc a held button's frame counter in the battle and the
// title script's frame count count 30 a second at 60 logic frames a second as at the game's own 30.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kelprun/dispatch.h"
#include "kelprun/psp_executable.h"
#include "kelprun/runtime.h"
#include "shared/fighter_object.h"
#include "support/booted_test_disc.h"
#include "support/demo_free_battle.h"
#include "support/scoped_environment.h"
#include "talvok/determinism/determinism.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/game_state/game_state.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

// A row of the rules file: its number, kind, register A and the label it binds through.
struct RuleRow {
  u32 number = 0;
  int kind = 0;
  u32 a = 0;
  std::string label;
};

std::vector<RuleRow> rule_rows() {
  std::ifstream in(TALVOK_SIXTY_HZ_RULES);
  std::vector<RuleRow> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.starts_with("address,")) continue;
    std::vector<std::string> fields;
    std::istringstream columns(line);
    for (std::string field; std::getline(columns, field, ',');) fields.push_back(field);
    rows.push_back({static_cast<u32>(std::stoul(fields.at(0), nullptr, 16)), std::stoi(fields.at(1)),
                    static_cast<u32>(std::stoul(fields.at(2))), fields.at(6)});
  }
  return rows;
}

// The instruction word at a guest address of the executable's loaded sections.
std::optional<u32> instruction_at(const kelprun::PspExecutable& executable, u32 address) {
  for (const kelprun::SectionHeader& section : executable.sections()) {
    if (section.type == kelprun::kShtNobits || address < section.address || address - section.address + 4 > section.size) {
      continue;
    }
    const std::span<const kelprun::u8> bytes = executable.section_bytes(section);
    const u32 at = address - section.address;
    if (at + 4 > bytes.size()) continue;
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<u32>(bytes[at + 3]) << 24;
  }
  return std::nullopt;
}

constexpr u32 kStoreByte = 0x28, kStoreWord = 0x2B, kAddImmediate = 0x09, kAnyInstruction = 0xFF;

// The rules the game binds: the site's instruction (its opcode; an add whose result is the rule's
// register A for the register kinds).
struct BoundRule {
  u32 number;
  u32 opcode;
};
constexpr BoundRule kBound[] = {
    // The script step: its timers' step (v0, keyed by the timer word in v1) and frame count.
    {0x08895070, kAddImmediate},
    {0x08895470, kStoreWord},
    // A fighter's input frame counters: held, since the last press (short and long).
    {0x0884AEC0, kStoreByte},
    {0x0884AEC4, kStoreByte},
    {0x0884AF20, kStoreByte},
    {0x0884AF28, kStoreByte},
    {0x0884AF38, kStoreByte},
    {0x0884AF80, kStoreByte},
    // Layout parts: the lifetime's step and a part's reset.
    {0x088FBD58, kAddImmediate},
    {0x088FB81C, kAnyInstruction},
};

// The rows whose sites lie in code this game does not have, by kind.
constexpr u32 kUnbound[] = {
    // 0, 1, 2, 7, 8, 12 (two rows), 15, 16, 17: the battle script's handlers.
    0x0896D808, 0x0896D80C, 0x0896D810, 0x0896D944, 0x0896D960, 0x0896DAE8, 0x0896DE8C, 0x0896E164, 0x0896DE54,
    0x0896E178, 0x0896EBD4, 0x0896ECD4, 0x0896ECF8, 0x0896ED14, 0x0896D850, 0x0896D868, 0x0896E19C, 0x0896E4AC,
    0x0896E704, 0x0896E74C,
    // 3: gravity given to the vertical speed.
    0x08840F4C,
    // 4
    0x0882772C, 0x08827740, 0x08890998, 0x0882645C,
    // 5
    0x0882774C, 0x0884C22C, 0x0884C45C, 0x089B2770, 0x088638E4, 0x088639F4, 0x0882768C, 0x0885BCD4, 0x0885CBA8,
    0x08859F24, 0x0885BCA4, 0x0885BCBC, 0x088D6A78, 0x08863948, 0x0886822C, 0x08841584, 0x088415A8, 0x088415D0,
    0x088415E0, 0x0884166C, 0x08841680, 0x08841804, 0x0884182C,
    // 6
    0x088309AC, 0x0884BFCC, 0x0884C0CC, 0x0884C1FC, 0x0884C46C, 0x0885BCD8, 0x0885BCA8, 0x0885BCC0, 0x0885D690,
    0x0885D694, 0x08841398, 0x088413C0, 0x088413D4, 0x0884140C, 0x08841430, 0x088417F8, 0x08841820, 0x0882DF0C,
    0x08862740, 0x08862C20,
    // 9
    0x08986740, 0x0898674C, 0x08843EC0, 0x08986234, 0x089089A8, 0x089089C4, 0x089089E0, 0x089089FC, 0x08905848,
    // 10: the script step's second and third timers are stepped by the first one's site here.
    0x08895098, 0x088950C0, 0x0881FF28,
    // 11, 12, 13, 14
    0x088200A0, 0x088200F0, 0x0886570C, 0x08865734, 0x088657F0, 0x0886552C, 0x08898BFC, 0x0882ACA4, 0x088D68C4,
    // 18, 19
    0x08890E28, 0x08865664, 0x08865764, 0x08865588, 0x088655CC,
    // 20, 21: the motion word saved and put back; 22, 23: the positions of the motion set-up.
    0x0882D2F4, 0x0882D2FC, 0x0883ED24, 0x0883F24C, 0x0883F284,
    // 24
    0x0896BB1C,
};

TEST(SixtyHzGameRules, TheGameBindsExactlyTheRulesOfTheSitesItLabels) {
  const kelprun::PspExecutable executable = kelprun::read_psp_executable(TALVOK_EBOOT_PATH);
  const LabelAddress labels = game_labels(executable);
  const SixtyHzSites sites = bind_sixty_hz_sites(labels);
  const std::vector<RuleRow> rows = rule_rows();
  ASSERT_EQ(rows.size(), 110u);
  EXPECT_EQ(sites.rule_rows, rows.size());
  EXPECT_EQ(std::size(kBound) + std::size(kUnbound), rows.size());
  EXPECT_EQ(sites.rules.size(), std::size(kBound));
  const std::set<u32> unbound(std::begin(kUnbound), std::end(kUnbound));
  for (const RuleRow& row : rows) {
    const auto bound = std::find_if(std::begin(kBound), std::end(kBound),
                                    [&](const BoundRule& rule) { return rule.number == row.number; });
    const std::optional<u32> address = labels(row.label);
    if (bound == std::end(kBound)) {
      EXPECT_TRUE(unbound.contains(row.number)) << std::hex << row.number;
      EXPECT_FALSE(address.has_value()) << row.label << " binds, but the test's table has it unbound";
      continue;
    }
    ASSERT_TRUE(address.has_value()) << row.label;
    const auto site = std::find_if(sites.rules.begin(), sites.rules.end(),
                                   [&](const RescaleSite& s) { return s.address == *address; });
    ASSERT_NE(site, sites.rules.end()) << row.label;
    EXPECT_EQ(site->kind, row.kind) << row.label;
    const std::optional<u32> word = instruction_at(executable, *address);
    ASSERT_TRUE(word.has_value()) << row.label;
    if (bound->opcode == kAnyInstruction) continue;
    EXPECT_EQ(*word >> 26, bound->opcode) << row.label << std::hex << " " << *word;
    if (bound->opcode == kAddImmediate) {
      EXPECT_EQ((*word >> 16) & 31, row.a) << row.label << " writes register A";
    }
  }
  // The two tripwire sites of the layout code are bound; the others (battle script handlers) not.
  EXPECT_EQ(sites.tripwire[0], labels("LytPartInit").value_or(1));
  EXPECT_EQ(sites.tripwire[1], labels("LytPartLifeDecrement").value_or(1));
  for (std::size_t i = 2; i < kTripwireSites; ++i) EXPECT_EQ(sites.tripwire[i], 0u) << i;
}

// Each frame's virtual time, the largest of the battle's first fighter's held-frame counters
// (the direction held by the script; -1 before the fighter exists) and the frame counts of the
// script contexts the game set up (-1 while a context has no records).
struct HeldSample {
  u64 time_us;
  int held;
  std::vector<kelprun::i64> script_frames;  // per context, in the order of their SeqInit calls
};

struct BattleRun {
  std::string stop;
  std::string log;
  std::string summary;
  std::vector<HeldSample> samples;
};

// The contexts of the run's SeqInit calls, seen by the dispatch hook.
std::vector<u32> script_contexts;

// A script context's records (the first is the header) and the header's frame count.
constexpr u32 kContextRecords = 12, kHeaderFrameCount = 7 * 4;

// The free battle's script holds LEFT from 8.7 s to 9.7 s of virtual time.
constexpr u64 kHoldFrom = 8700000, kHoldTo = 9700000, kRunTo = 9900000;

BattleRun play_battle(const char* sixty_hz) {
  test_support::ScopedEnvironment env;
  env.set("TALVOK_60HZ", sixty_hz).set("TALVOK_INPUT_SCRIPT", test_support::kFreeBattleScript);
  const kelprun::PspExecutable executable = kelprun::read_psp_executable(TALVOK_EBOOT_PATH);
  BattleRun out;
  test_support::reset_boot_state();
  testing::internal::CaptureStdout();
  const auto install = [&](kelprun::Runtime& runtime) {
    runtime.set_disc_image_path(TALVOK_TEST_DISC_PATH);
    static SettingsState settings;
    settings.reset();
    install_guest_services(runtime, settings, game_labels(executable));
    script_contexts.clear();
    kelprun::set_before_dispatch_hook([](kelprun::Runtime&, kelprun::AllegrexContext& ctx, u32 pc, u32) {
      if (pc == TALVOK_GUEST_SEQ_INIT) script_contexts.push_back(ctx.a0());
    });
    set_netplay_frame_hook([&](kelprun::Runtime& rt, kelprun::AllegrexContext&) {
      const ObjectSlot slot = object_slot(rt.memory, 0);
      int held = -1;
      if (slot.in_use && fighter_object_in_ram(slot.object)) {
        for (u32 bit = 0; bit < 32; ++bit) {
          held = std::max<int>(held, rt.memory.load8(slot.object + offsetof(FighterObject, input.hold_frames) + bit));
        }
      }
      std::vector<kelprun::i64> script_frames;
      for (const u32 context : script_contexts) {
        const u32 header = rt.memory.load32(context + kContextRecords);
        script_frames.push_back(header == 0 ? -1 : static_cast<kelprun::i64>(rt.memory.load32(header + kHeaderFrameCount)));
      }
      out.samples.push_back({virtual_time(), held, std::move(script_frames)});
      if (virtual_time() >= kRunTo) rt.record_error("battle sampled");
    });
  };
  out.stop = test_support::run_booted(test_support::built_game_program(), install, 100000000).stop_reason;
  out.log = testing::internal::GetCapturedStdout();
  kelprun::reset_dispatch_state();
  std::ostringstream summary;
  print_determinism_summary(summary);
  out.summary = summary.str();
  reset_frame_hooks();
  reset_determinism_state();
  return out;
}

// The held counter at the last sample before `time_us`, and the frames sampled in [from, to).
int held_before(const BattleRun& run, u64 time_us) {
  int held = -1;
  for (const HeldSample& s : run.samples) {
    if (s.time_us < time_us) held = s.held;
  }
  return held;
}
// The script contexts' frame counts at the last sample before `time_us`.
std::vector<kelprun::i64> script_frames_before(const BattleRun& run, u64 time_us) {
  std::vector<kelprun::i64> frames;
  for (const HeldSample& s : run.samples) {
    if (s.time_us < time_us) frames = s.script_frames;
  }
  return frames;
}
int frames_between(const BattleRun& run, u64 from, u64 to) {
  return static_cast<int>(std::count_if(run.samples.begin(), run.samples.end(),
                                        [&](const HeldSample& s) { return s.time_us >= from && s.time_us < to; }));
}

int summary_count(const std::string& summary, const char* pattern) {
  std::smatch match;
  return std::regex_search(summary, match, std::regex(pattern)) ? std::stoi(match[1]) : -1;
}

TEST(SixtyHzGameRules, AHeldButtonAndTheTitlesScriptsCountThirtyFramesASecondAtSixtyLogicFramesAsAtThirty) {
  const BattleRun sixty = play_battle(nullptr);
  const BattleRun thirty = play_battle("0");
  ASSERT_EQ(sixty.stop, "battle sampled") << sixty.log;
  ASSERT_EQ(thirty.stop, "battle sampled") << thirty.log;
  EXPECT_NE(sixty.log.find("[determinism] 60 Hz rescaling: 10 of 110 rules bound"), std::string::npos) << sixty.log;
  // Twice the logic frames while the direction is held.
  const int frames60 = frames_between(sixty, kHoldFrom, kHoldTo), frames30 = frames_between(thirty, kHoldFrom, kHoldTo);
  EXPECT_NEAR(frames60, 60, 1);
  EXPECT_NEAR(frames30, 30, 1);
  // The game's own count: one a frame at 30 Hz, one every second frame at 60 Hz, so over the
  // last half second of the hold both count 15, and the same in all.
  constexpr u64 kHalfway = kHoldFrom + 500000;
  const int held30 = held_before(thirty, kHoldTo), held60 = held_before(sixty, kHoldTo);
  EXPECT_NEAR(held30 - held_before(thirty, kHalfway), 15, 1);
  EXPECT_NEAR(held60 - held_before(sixty, kHalfway), 15, 1)
      << "in " << frames_between(sixty, kHalfway, kHoldTo) << " frames";
  EXPECT_GT(held30, 20);
  EXPECT_NEAR(held60, held30, 1);
  // The title's script contexts, set up in the same order at either rate: each one that runs
  // from 2.7 s to 3.7 s (the title, after the movie before it) counts 30 frames in that second at
  // either rate.
  const std::vector<kelprun::i64> from30 = script_frames_before(thirty, 2700000), to30 = script_frames_before(thirty, 3700000);
  const std::vector<kelprun::i64> from60 = script_frames_before(sixty, 2700000), to60 = script_frames_before(sixty, 3700000);
  ASSERT_EQ(to60.size(), to30.size());
  int running = 0;
  for (std::size_t i = 0; i < from30.size(); ++i) {
    if (from30[i] < 0 || to30[i] < 0) continue;
    ++running;
    EXPECT_NEAR(to30[i] - from30[i], 30, 1) << "context " << i;
    EXPECT_NEAR(to60[i] - from60[i], 30, 1) << "context " << i;
  }
  EXPECT_GT(running, 0);
  EXPECT_GT(summary_count(sixty.summary, "script wait rates set to 0x80, (\\d+) stores rescaled"), 0) << sixty.summary;
}

}  // namespace
}  // namespace talvok
