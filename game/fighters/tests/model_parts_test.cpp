// The model-part presets over a hand-built part list (codes 0-7 in classes 0x40, 0x80 and
// 0x800) for every character, modes 0-6 and both classes, against the model of the
// description (part_model.cpp); visibility queries and the show operation.
#include <gtest/gtest.h>

#include <string>

#include "fighters_guest.h"
#include "guest_fighter_area.h"
#include "part_model.h"

namespace fighters_test {
namespace {

constexpr u32 kModel = kFighter + 0x3000, kParts = kModel + 0x400;
constexpr u32 kClasses[] = {0x40, 0x80, 0x800};

// Builds 24 parts, eight codes in each class. Flag bit 0 means hidden: codes 0, 3 and 6 start
// hidden and the others visible, so a wrong show and a wrong hide can both be noticed.
part_model::Fighter hand_built() {
  part_model::Fighter f;
  for (u32 c : kClasses) {
    for (int code = 0; code < 8; ++code) f.parts.push_back({c | ((code % 3 == 0) ? 1u : 0u) | 0x1000u, code});
  }
  return f;
}

// Keeps one guest for many cases. put clears the fighter and model areas before it writes the
// fields, and rewrites the flags and code of each part, so one case's changes don't reach the
// next. Part records are 20 bytes, with flags at +0 and code at +4; the part list lies beyond the
// cleared 832 bytes of the model.
struct PartRun {
  FightersGuest g;
  void put(const part_model::Fighter& f) {
    for (u32 w = 0; w < 11712; w += 4) g.store(kFighter + w, 0);
    for (u32 w = 0; w < 832; w += 4) g.store(kModel + w, 0);
    g.store(kFighter + 88, kModel);
    g.store(kModel + 808, kParts);
    g.store(kModel + 548, static_cast<u32>(f.parts.size()));
    for (u32 i = 0; i < f.parts.size(); ++i) {
      g.store(kParts + 20 * i, f.parts[i].flags);
      g.store(kParts + 20 * i + 4, static_cast<u32>(f.parts[i].code));
    }
    g.store(kFighter + 16, static_cast<u32>(f.character));
    g.store(kFighter + 20, static_cast<u32>(f.costume));
    g.store(kFighter + 1512, static_cast<u32>(f.action));
    g.store(kFighter + 532, f.s532);
    g.store(kFighter + 540, f.s540);
  }
  u32 flags(u32 i) { return g.load(kParts + 20 * i); }
};

TEST(ModelParts, PresetsOfEveryCharacterMatchTheDescription) {
  PartRun run;
  struct State {
    const char* name;
    int costume, action;
    u32 s532, s540;
  };
  const State states[] = {{"plain", 0, 0, 0, 0}, {"costume 1, not ready", 1, 128, 0x200, 0}, {"part flag in action 129", 0, 129, 0, 0x2000000}};
  for (const State& st : states) {
    // Three states, 92 characters, seven modes and two classes make 3864 presets, each compared
    // over all 24 parts.
    for (int c = 0; c < 92; ++c) {
      for (int m = 0; m <= 6; ++m) {
        for (bool second : {false, true}) {
          part_model::Fighter f = hand_built();
          f.character = c;
          f.costume = st.costume;
          f.action = st.action;
          f.s532 = st.s532;
          f.s540 = st.s540;
          // The guest needs its copy before apply_preset changes f, or it would start from the
          // expected result.
          run.put(f);
          run.g.call(symbols::sym_ModelPartApplyPreset, {kFighter, static_cast<u32>(m), 0, second ? 1u : 0u});
          part_model::apply_preset(f, m, second);
          for (u32 i = 0; i < f.parts.size(); ++i) {
            // Compares the whole flag word, so a change to the class bits or 0x1000 fails as well
            // as a wrong hidden bit.
            ASSERT_EQ(run.flags(i), f.parts[i].flags) << st.name << " character " << c << " mode " << m
                                                      << (second ? " class 0x40" : " class 0x80") << " part " << i;
          }
        }
      }
    }
  }
}

TEST(ModelParts, TheDescriptionsCases) {
  PartRun run;
  const auto shown = [&](int code, u32 mask) {
    return run.g.call(symbols::sym_ModelPartIsShown, {kFighter, static_cast<u32>(code), mask});
  };
  part_model::Fighter f = hand_built();
  f.character = 2;  // outside the set and the special cases
  run.put(f);
  run.g.call(symbols::sym_ModelPartApplyPreset, {kFighter, 0, 0, 0});
  EXPECT_EQ(shown(1, 0x80), 1u);
  for (int code : {0, 2, 3}) EXPECT_EQ(shown(code, 0x80), 0u) << code;
  run.put(f);
  run.g.call(symbols::sym_ModelPartApplyPreset, {kFighter, 5, 0, 0});
  // f never went through the model here, so its flags are still the ones put wrote.
  for (u32 i = 0; i < f.parts.size(); ++i) EXPECT_EQ(run.flags(i), f.parts[i].flags) << "mode 5 changes nothing";
  f.character = 70;
  f.s532 = 0x200;
  for (int m : {0, 2, 5}) {
    // The list is restored for each mode; otherwise part 3 could still be visible from the
    // previous round.
    run.put(f);
    run.g.call(symbols::sym_ModelPartApplyPreset, {kFighter, static_cast<u32>(m), 0, 0});
    EXPECT_EQ(shown(3, 0x80), 1u) << "character 70 ends in mode 3 from " << m;
  }
  EXPECT_EQ(shown(9, 0x80), 0u) << "a code no part carries";
  // ModelPartShow: mode 1 touches only the code; other modes hide the rest of the mask.
  f = hand_built();
  run.put(f);
  // Code 3 starts hidden and code 4 visible, so this call has to reveal the first and leave the
  // second. The same call with a last argument of 0 then hides code 4.
  run.g.call(symbols::sym_ModelPartShow, {kFighter, 3, 1, 0x40, 1});
  EXPECT_EQ(shown(3, 0x40), 1u);
  EXPECT_EQ(shown(4, 0x40), 1u);
  run.g.call(symbols::sym_ModelPartShow, {kFighter, 3, 1, 0x40, 0});
  EXPECT_EQ(shown(3, 0x40), 1u);
  EXPECT_EQ(shown(4, 0x40), 0u);
  EXPECT_EQ(shown(4, 0x80), 1u) << "another class is left alone";
  run.g.call(symbols::sym_ModelPartShow, {kFighter, 3, 0, 0x40, 0});
  EXPECT_EQ(shown(3, 0x40), 0u);
}

}  // namespace
}  // namespace fighters_test
