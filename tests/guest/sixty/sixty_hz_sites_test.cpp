// The rescaling rules in recompiled code, one site per kind: after each probe and each frame
// step the program's memory and every register are what the model of the rules gives, so the
// generated code writes its registers back before the probe and reads them again after it; and
// what the program went on with after each site is what the probe left.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kelprun/dispatch.h"
#include "program_labels.h"
#include "sixty_hz_model.h"
#include "sixty_hz_sites_program.h"
#include "support/booted_run.h"
#include "support/scoped_environment.h"
#include "talvok/determinism/determinism.h"
#include "talvok/display/display.h"
#include "talvok/display/display_state.h"
#include "talvok/display/frame_hooks.h"
#include "talvok_guest_addresses.h"

namespace {

using kelprun::u32;
using kelprun::u8;
using C = kelprun::AllegrexContext;

u32 bits(float value) { return std::bit_cast<u32>(value); }

// What the program reports after a site: the value the site stored (in its width), a word of
// the fighter, or a register.
struct Watch {
  enum Kind { kStored, kFighterWord, kGpr, kFpr } kind;
  u32 n = 0;
};
struct Site {
  std::string label;
  talvok::RescaleSite rule;
  std::vector<Watch> watched;
};

const std::map<std::string, std::vector<Watch>> kWatched = {
    {"SixtyFloatStore", {{Watch::kStored}}},
    {"SixtyFighterFloatStore", {{Watch::kStored}}},
    {"SixtyAccelStore", {{Watch::kStored}, {Watch::kFighterWord, 1348}}},
    {"SixtyAccelStoreLater", {{Watch::kStored}}},
    {"SixtyByteStore", {{Watch::kStored}}},
    {"SixtyHalfStore", {{Watch::kStored}}},
    {"SixtyWordCountAgain", {{Watch::kStored}}},
    {"SixtyWordStep", {{Watch::kStored}}},
    {"SixtyFloatStep", {{Watch::kStored}}},
    {"SixtyFloatToward", {{Watch::kStored}}},
    {"SixtyTimerStore", {{Watch::kStored}}},
    {"SixtyAddRegister", {{Watch::kGpr, 3}}},
    {"SixtyStepRegister", {{Watch::kGpr, 2}}},
    {"SixtyHalveRegister", {{Watch::kGpr, 6}}},
    {"SixtyHalveFloats", {{Watch::kFpr, 12}}},
    {"SixtyHalveFloatsUnlessReplayed", {{Watch::kFpr, 13}}},
    {"SixtySecondsToFrames", {{Watch::kGpr, 2}}},
    {"SixtyWaitAtLeastOne", {{Watch::kGpr, 2}}},
    {"SixtyHalfFrameMore", {{Watch::kFpr, 0}}},
    {"SixtyRepeatedStep", {{Watch::kFpr, 1}}},
    {"SixtyHoldWord", {{Watch::kGpr, 4}}},
    {"SixtyHeldWordStore", {{Watch::kStored}}},
    {"SixtyMeasureStep", {{Watch::kFpr, 6}, {Watch::kFpr, 24}}},
    {"SixtyHoldFlag", {{Watch::kFpr, 12}}},
    {"SixtyNotRescalable", {{Watch::kStored}}},
};

// A W that is not a number names a label, with an optional +offset.
u32 word_field(const std::string& text, const sixty_test::ProgramLabels& labels) {
  if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) return static_cast<u32>(std::stoul(text, nullptr, 0));
  const std::size_t plus = text.find('+');
  const std::optional<u32> base = labels.address(text.substr(0, plus));
  EXPECT_TRUE(base.has_value()) << text;
  return base.value_or(0) + (plus == std::string::npos ? 0 : static_cast<u32>(std::stoul(text.substr(plus + 1), nullptr, 0)));
}

// The test's rules file bound to the program's labels, by address.
std::map<u32, Site> program_sites(const sixty_test::ProgramLabels& labels) {
  std::map<u32, Site> sites;
  std::ifstream in(SIXTY_HZ_SITES_RULES);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string label, kind, a, d, b, w;
    for (std::string* field : {&label, &kind, &a, &d, &b}) std::getline(fields, *field, ',');
    std::getline(fields, w);
    const std::optional<u32> address = labels.address(label);
    EXPECT_TRUE(address.has_value()) << label;
    const auto watched = kWatched.find(label);
    sites[address.value_or(0)] = {label,
                                  {address.value_or(0), std::stoi(kind), static_cast<u8>(std::stoi(a)), std::stoi(d),
                                   static_cast<u8>(std::stoi(b)), word_field(w, labels)},
                                  watched != kWatched.end() ? watched->second : std::vector<Watch>{}};
  }
  return sites;
}

// The run: the model beside the host's probe and frame step, each compared after each call.
struct Checked {
  std::map<u32, Site> sites;
  std::vector<talvok::RescaleSite> rules;
  sixty_model::State model;
  sixty_model::Replay replay{1, 1};  // a replay of simulation 1 being played
  u32 area = 0, area_bytes = 0;      // the program's words
  std::vector<u32> reported;         // what the program should report, in its order
  std::map<std::string, std::vector<u32>> reported_at;  // the same by site
  int probes = 0, frames = 0;

  void compare(const sixty_model::Machine& m, const std::vector<u8>& before, kelprun::Runtime& runtime,
               kelprun::AllegrexContext* ctx, const std::string& where) {
    std::vector<u8> expected = before;
    for (const auto& [address, byte] : m.stored()) {
      if (address >= area && address - area < area_bytes) {
        expected[address - area] = byte;
      } else {
        EXPECT_EQ(runtime.memory.load8(address), byte) << where << " at " << std::hex << address;
      }
    }
    const std::vector<u8> now = area_bytes_of(runtime);
    for (u32 i = 0; i < area_bytes; i += 4) {
      u32 want, got;
      std::memcpy(&want, &expected[i], 4);
      std::memcpy(&got, &now[i], 4);
      EXPECT_EQ(got, want) << where << ": word +" << i;
    }
    if (ctx == nullptr) return;
    for (u32 n = 0; n < 32; ++n) {
      EXPECT_EQ(ctx->gpr(n), m.gpr[n]) << where << ": r" << n;
      EXPECT_EQ(ctx->fpr(n), m.fpr[n]) << where << ": f" << n;
    }
  }

  std::vector<u8> area_bytes_of(kelprun::Runtime& runtime) const {
    std::vector<u8> bytes(area_bytes);
    for (u32 i = 0; i < area_bytes; ++i) bytes[i] = runtime.memory.load8(area + i);
    return bytes;
  }

  void probe(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 pc) {
    const auto site = sites.find(pc);
    ASSERT_NE(site, sites.end()) << std::hex << pc;
    const std::vector<u8> before = area_bytes_of(runtime);
    sixty_model::Machine m(runtime.memory, ctx);
    sixty_model::probe(model, m, rules, pc, replay);
    talvok::sixty_hz_probe(runtime, ctx, pc);
    ++probes;
    const std::string where = "kind " + std::to_string(site->second.rule.kind) + " at frame " +
                              std::to_string(model.sixty_frame);
    compare(m, before, runtime, &ctx, where);
    const u32 word = runtime.memory.load32(pc);
    const u32 ea = static_cast<u32>(static_cast<kelprun::i32>(static_cast<kelprun::i16>(word & 0xFFFF))) +
                   ctx.gpr(word >> 21 & 31);
    const u32 width = word >> 26 == 0x28 ? 1 : word >> 26 == 0x29 ? 2 : 4;
    for (const Watch& watch : site->second.watched) {
      const u32 value = watch.kind == Watch::kStored ? (width == 1   ? runtime.memory.load8(ea)
                                                        : width == 2 ? runtime.memory.load16(ea)
                                                                     : runtime.memory.load32(ea))
                        : watch.kind == Watch::kFighterWord ? runtime.memory.load32(area + watch.n)
                        : watch.kind == Watch::kGpr         ? ctx.gpr(watch.n)
                                                            : ctx.fpr(watch.n);
      reported.push_back(value);
      reported_at[site->second.label].push_back(value);
    }
  }

  void frame(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
    const std::vector<u8> before = area_bytes_of(runtime);
    sixty_model::Machine m(runtime.memory, ctx);
    sixty_model::frame(model, m);
    talvok::determinism_frame(runtime, ctx);
    ++frames;
    compare(m, before, runtime, nullptr, "frame " + std::to_string(model.sixty_frame));
    EXPECT_EQ(talvok::sixty_hz_frame_parity(), model.sixty_frame % 2);
  }
};

Checked* checked = nullptr;

TEST(SixtyHzSites, EveryKindInRecompiledCodeLeavesWhatTheModelGives) {
  const sixty_test::ProgramLabels labels = sixty_test::program_labels(sixty_hz_sites_program().psp_elf);
  Checked run;
  run.sites = program_sites(labels);
  ASSERT_EQ(run.sites.size(), 29u);
  std::set<int> kinds;
  for (const auto& [address, site] : run.sites) {
    run.rules.push_back(site.rule);
    kinds.insert(site.rule.kind);
  }
  EXPECT_EQ(kinds.size(), 26u) << "a site for every kind";
  const kelprun::ElfSymbol& area = labels.symbols.at("sixty_sites");
  run.area = area.value;
  run.area_bytes = area.size;
  checked = &run;

  test_support::ScopedEnvironment env;
  env.set("TALVOK_60HZ", nullptr).set("TALVOK_DEV", nullptr).set("TALVOK_DEV_60HZ_AT", nullptr);
  talvok::SixtyHzSites sites;
  sites.rules = run.rules;
  sites.rule_rows = run.rules.size();
  std::string setup_log;
  const test_support::RecompiledRun result = test_support::run_booted(sixty_hz_sites_program(), [&](kelprun::Runtime& runtime) {
    talvok::reset_display_state();
    talvok::install_display(runtime);
    // The program's fighter in slot 0, a replay of an older simulation playing, the mode on
    // with the host's probe and frame step beside the model's.
    runtime.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE, 1);
    runtime.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 4, run.area);
    talvok::sixty_hz_replay_hooks() = {[] { return u32{1}; }, [] { return u32{1}; }};
    testing::internal::CaptureStdout();
    talvok::determinism_setup(sites);
    setup_log = testing::internal::GetCapturedStdout();
    kelprun::set_probe_hook([](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx, u32 pc) { checked->probe(rt, ctx, pc); });
    talvok::set_determinism_frame_hook(
        [](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) { checked->frame(rt, ctx); });
  });
  std::ostringstream summary;
  talvok::print_determinism_summary(summary);
  kelprun::reset_dispatch_state();
  talvok::reset_frame_hooks();
  talvok::sixty_hz_replay_hooks() = {};
  talvok::reset_determinism_state();
  checked = nullptr;

  ASSERT_EQ(result.stop_reason, test_support::kAllThreadsEnded);
  EXPECT_NE(setup_log.find("[determinism] 60 Hz rescaling: 29 of 29 rules bound"), std::string::npos) << setup_log;
  EXPECT_EQ(run.probes, 3 * 29);
  EXPECT_EQ(run.frames, 3);
  EXPECT_NE(summary.str().find(std::to_string(run.model.rescaled) + " stores rescaled, " +
                               std::to_string(run.model.not_rescalable) + " stores not rescalable"),
            std::string::npos)
      << summary.str();
  EXPECT_EQ(run.model.not_rescalable, 3u);
  // The rules' own cases, worked by hand: the byte wraps to 255 and is kept every second run;
  // 5's halves alternate 2 and 3; a stepper whose alternation is cleared steps every run; a
  // replay of simulation 1 keeps kind 13's registers; a word held every second run and put back
  // by its partner; the distance measured on the frame after the positions were saved, both
  // registers zeroed on odd frames; a hold flag's register zeroed on the frame after it was set.
  const u32 one = bits(1.0f), eight = bits(8.0f);
  const std::map<std::string, std::vector<u32>> worked = {
      {"SixtyByteStore", {255, 0, 255}},
      {"SixtyHalfStore", {0x11, 0x10, 0x11}},
      {"SixtyWordStep", {98, 97, 98}},
      {"SixtyStepRegister", {6, 6, 6}},
      {"SixtyHalveFloatsUnlessReplayed", {eight, eight, eight}},
      {"SixtySecondsToFrames", {30, 30, 30}},
      {"SixtyWaitAtLeastOne", {1, 1, 1}},
      {"SixtyHoldWord", {0x7FFFFFFF, 10, 0x7FFFFFFF}},
      {"SixtyHeldWordStore", {9, 3, 9}},
      {"SixtyMeasureStep", {0, 0, bits(0.5f * std::sqrt(32.0f)), one, 0, 0}},
      {"SixtyHoldFlag", {one, 0, one}},
      {"SixtyNotRescalable", {1, 1, 1}},
  };
  for (const auto& [label, values] : worked) EXPECT_EQ(run.reported_at[label], values) << label;
  const std::vector<u32> words = test_support::result_words(result.result);
  ASSERT_GE(words.size(), run.reported.size());
  EXPECT_EQ(std::vector<u32>(words.begin(), words.begin() + static_cast<long>(run.reported.size())), run.reported);
}

}  // namespace
