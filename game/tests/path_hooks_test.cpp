// The hooks around the dispatched game-data entries: a guest caller's call of
// build_resource_path shows its arguments in a1-a3 and t0-t2 to a before-dispatch hook; the
// battle-royale redirect rewrites the variant of a fighter-model load before the path is
// built; an after-dispatch hook on GdAiLevel changes the level its caller stores.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "data_guest.h"
#include "kelprun/dispatch.h"
#include "talvok/merge/merge_patches.h"
#include "talvok_guest_addresses.h"

namespace data_test {
namespace {

using Ctx = kelprun::AllegrexContext;

struct Seen {
  std::vector<u32> args;
};
std::vector<Seen> seen;

void note_path_call(kelprun::Runtime&, Ctx& ctx, u32 pc, u32) {
  if (pc != symbols::sym_build_resource_path) return;
  seen.push_back({{ctx.a1(), ctx.a2(), ctx.a3(), ctx.words[Ctx::kT0], ctx.words[Ctx::kT1], ctx.words[Ctx::kT2]}});
}

void redirect(kelprun::Runtime& runtime, Ctx& ctx, u32 pc, u32) {
  // The redirect knows the game's entry by its fixed address: the test program's lies elsewhere.
  talvok::redirect_battle_royale_models(runtime, ctx, pc == symbols::sym_build_resource_path ? TALVOK_GUEST_FIGHTER_MODEL_LOAD : pc);
}

void strongest_level(kelprun::Runtime&, Ctx& ctx, u32 pc, u32) {
  if (pc == symbols::sym_GdAiLevel) ctx.v0() = 77;
}

class PathHooksTest : public ::testing::Test {
 protected:
  void TearDown() override {
    kelprun::set_before_dispatch_hook(nullptr);
    kelprun::set_after_dispatch_hook(nullptr);
  }
  DataGuest guest;
};

TEST_F(PathHooksTest, ACallersPathCallShowsItsArgumentsInOrder) {
  seen.clear();
  kelprun::set_before_dispatch_hook(note_path_call);
  const u32 suffix = guest.put_text(".fpk");
  guest.call(symbols::sym_data_path_through, {DataGuest::kOut, 1, 12, 3, 1000, 2, suffix});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].args, (std::vector<u32>{1, 12, 3, 1000, 2, suffix}));
  const std::string code = guest.text(guest.word(symbols::sym_CharCodeTable + 4 * 12));
  EXPECT_EQ(guest.text(DataGuest::kOut), "chr/" + code + "/1300_02.fpk");
}

TEST_F(PathHooksTest, TheBattleRoyaleRedirectMakesVariantFiveOne) {
  unsetenv("TALVOK_BR_FULL_MODELS");
  talvok::reset_battle_royale_redirect();
  kelprun::set_before_dispatch_hook(redirect);
  const std::string code = guest.text(guest.word(symbols::sym_CharCodeTable + 4 * 12));
  const struct {
    u32 mode, ra, variant;
    std::string path;
  } cases[] = {{6, TALVOK_GUEST_FIGHTER_MODEL_LOAD_RETURN, 5, "/0100"},
               {1, TALVOK_GUEST_FIGHTER_MODEL_LOAD_RETURN, 5, "/0500"},
               {6, 0, 5, "/0500"},
               {6, TALVOK_GUEST_FIGHTER_MODEL_LOAD_RETURN, 2, "/0200"}};
  for (const auto& c : cases) {
    guest.set_word(TALVOK_GUEST_GAME_MODE_WORD, c.mode);
    kelprun::Runtime& rt = guest.runtime();
    Ctx& ctx = rt.context;
    ctx.a0() = DataGuest::kOut;
    ctx.a1() = 1;
    ctx.a2() = 12;
    ctx.a3() = c.variant;
    ctx.words[Ctx::kT0] = 0;
    ctx.words[Ctx::kT1] = 0;
    ctx.words[Ctx::kT2] = 0;
    ctx.sp() = GuestCall::kStackTop;
    rt.clear_stop();
    // The load comes from its call site, or (ra 0) from another caller; it returns there, which
    // this program does not have, and the run stops.
    const u32 entry = c.ra == 0 ? symbols::sym_data_path_through : symbols::sym_data_path_from_model_load;
    ctx.ra() = test_support::kThreadReturnAddress;
    kelprun::run_loop(rt, entry, 100000);
    EXPECT_EQ(guest.text(DataGuest::kOut), "chr/" + code + c.path) << "mode " << c.mode << " variant " << c.variant;
  }
}

TEST_F(PathHooksTest, AnAfterHookOnTheLevelChangesWhatTheCallerStores) {
  guest.call(symbols::sym_data_level_to_battle, {1, 0});
  EXPECT_EQ(guest.word(symbols::sym_GameBattle + 56), 255u);
  kelprun::set_after_dispatch_hook(strongest_level);
  guest.call(symbols::sym_data_level_to_battle, {1, 0});
  EXPECT_EQ(guest.word(symbols::sym_GameBattle + 56), 77u);
}

}  // namespace
}  // namespace data_test
