// The game's own executable with its records at their pinned addresses: a character
// package's model path built through the fixed call site takes, in battle royale (game mode
// 6), the one-on-one variant of costumes 4-7 while the host's redirect watches the calls; other
// modes, costumes, callers and the full-models setting keep the costume's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "kelprun/dispatch.h"
#include "kelprun/psp_executable.h"
#include "kelprun/runtime.h"
#include "support/guest_program_run.h"
#include "talvok/merge/merge_patches.h"
#include "talvok_generated.h"
#include "talvok_guest_addresses.h"

namespace {

using kelprun::u32;
using Ctx = kelprun::AllegrexContext;
namespace symbols = talvok_generated::symbols;

constexpr u32 kLoadBase = 0x08804000, kOut = 0x09E00000, kStackTop = 0x09F00000;
constexpr u32 kCharacterPackages = 1, kCharacter = 12;

void redirect(kelprun::Runtime& runtime, Ctx& ctx, u32 pc, u32) { talvok::redirect_battle_royale_models(runtime, ctx, pc); }

class ModelPathPin : public ::testing::Test {
 protected:
  void SetUp() override {
    kelprun::reset_dispatch_state();
    const kelprun::PspExecutable executable = kelprun::read_psp_executable(TALVOK_EBOOT_PATH);
    kelprun::load_psp_segments(executable, runtime.memory, kLoadBase);
    talvok_generated::register_generated_code(runtime);
    test_support::install_thread_return(runtime);
    call(symbols::sym_GdTablesInit, {});
  }
  void TearDown() override {
    kelprun::set_before_dispatch_hook(nullptr);
    unsetenv("TALVOK_BR_FULL_MODELS");
    talvok::reset_battle_royale_redirect();
  }
  // The call with up to seven arguments (a0-a3, t0-t2) until it returns.
  void call(u32 entry, std::initializer_list<u32> args) {
    static constexpr int kRegisters[] = {Ctx::kA0, Ctx::kA1, Ctx::kA2, Ctx::kA3, Ctx::kT0, Ctx::kT1, Ctx::kT2};
    Ctx& ctx = runtime.context;
    int i = 0;
    for (const int r : kRegisters) ctx.words[r] = 0;
    for (const u32 a : args) ctx.words[kRegisters[i++]] = a;
    ctx.sp() = kStackTop;
    ctx.ra() = test_support::kThreadReturnAddress;
    runtime.clear_stop();
    kelprun::run_loop(runtime, entry, 1000000);
    ASSERT_EQ(runtime.error_text(), test_support::kThreadReturned);
  }
  std::string text(u32 at) {
    std::string out;
    for (char c; (c = static_cast<char>(runtime.memory.load8(at))) != '\0'; ++at) out += c;
    return out;
  }
  // The model path of the character's costume built by the package scripts' path builder
  // (`from_call_site`) or by another caller of the path builder.
  std::string model_path(u32 mode, u32 costume, bool from_call_site = true) {
    runtime.memory.store32(TALVOK_GUEST_GAME_MODE_WORD, mode);
    call(from_call_site ? TALVOK_GUEST_FIGHTER_MODEL_CALL : TALVOK_GUEST_FIGHTER_MODEL_LOAD,
         {kOut, kCharacterPackages, kCharacter, costume, 0, 0, 0});
    return text(kOut);
  }
  std::string costume_path(const char* folder) {
    const std::string code = text(runtime.memory.load32(symbols::sym_CharCodeTable + 4 * kCharacter));
    EXPECT_FALSE(code.empty()) << "the character's code";
    return "chr/" + code + folder;
  }

  kelprun::Runtime runtime{0x2000000};
};

TEST_F(ModelPathPin, BattleRoyaleLoadsTheOneOnOneModelOfCostumesFourToSeven) {
  talvok::reset_battle_royale_redirect();
  kelprun::set_before_dispatch_hook(redirect);
  const struct {
    u32 mode, costume;
    bool from_call_site;
    const char* folder;
  } cases[] = {
      {6, 5, true, "/0100"},  {6, 4, true, "/0000"}, {6, 7, true, "/0300"},  {6, 3, true, "/0300"},
      {6, 8, true, "/0800"},  {1, 5, true, "/0500"}, {7, 5, true, "/0500"},  {6, 5, false, "/0500"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model_path(c.mode, c.costume, c.from_call_site), costume_path(c.folder))
        << "mode " << c.mode << " costume " << c.costume << (c.from_call_site ? "" : ", another caller");
  }
}

TEST_F(ModelPathPin, WithoutTheRedirectOrWithFullModelsTheCostumeKeepsItsOwn) {
  EXPECT_EQ(model_path(6, 5), costume_path("/0500")) << "no hook";
  setenv("TALVOK_BR_FULL_MODELS", "0", 1);
  talvok::reset_battle_royale_redirect();
  kelprun::set_before_dispatch_hook(redirect);
  EXPECT_EQ(model_path(6, 5), costume_path("/0500")) << "full models kept";
}

}  // namespace
