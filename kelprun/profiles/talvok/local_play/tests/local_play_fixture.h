#pragma once
#include <string>

#include "input_fixture.h"
#include "kelprun/allegrex_context.h"
#include "talvok/game_state/versus_screens.h"
#include "talvok/local_play/local_play_hooks.h"
#include "talvok/local_play/local_players.h"
#include "talvok/local_play/royale_colours.h"
#include "talvok_guest_addresses.h"

namespace talvok::testing {

// The team screen script's word that holds the team code.
inline constexpr kelprun::u32 kTeamCode = TALVOK_GUEST_TEAM_SCREEN_SCRIPT + 24;

inline constexpr kelprun::u32 kPml = 0x004C4D50;
inline constexpr kelprun::u32 kLno = 0x004F4E4C;
inline constexpr kelprun::u32 kScreenTask = 0x09800000;
inline constexpr kelprun::u32 kScreenRecord = 0x09800100;
inline constexpr kelprun::u32 kSetupRecord = 0x09801000;

// The host of the input tests with local play reset, its netplay hooks empty, and guest words
// the tests lay out: the mailbox, a screen task and its work record, the screen scripts'
// signatures, the battle words.
class LocalPlayTest : public HostInputTest {
 protected:
  void SetUp() override {
    HostInputTest::SetUp();
    reset_local_play_hooks();
    reset_local_players();
    reset_royale_colours();
    set_royale_full_models(true);
  }
  void TearDown() override {
    reset_local_play_hooks();
    reset_local_players();
    reset_royale_colours();
    HostInputTest::TearDown();
  }

  kelprun::GuestMemory& memory() { return runtime.memory; }
  void poke(kelprun::u32 address, kelprun::u32 value) { runtime.memory.store32(address, value); }
  kelprun::u32 peek(kelprun::u32 address) { return runtime.memory.load32(address); }

  // The current screen: a task of that type with its work record.
  void show_screen(kelprun::u32 type) {
    poke(TALVOK_GUEST_CURRENT_SCREEN, kScreenTask);
    poke(kScreenTask + 32, type);
    poke(kScreenTask + 28, kScreenRecord);
  }
  void load_stage_script() {
    const kelprun::u32 words[] = {0x00720304, 20, 63, 0x00080020, 0x3401, 0x000E99A8};
    for (kelprun::u32 i = 0; i < 6; ++i) poke(TALVOK_GUEST_STAGE_SELECT_SCRIPT + 4 * i, words[i]);
  }
  void load_team_script() {
    const kelprun::u32 words[] = {0x00720304, 20, 63, 0x00010010, 0x3401, 0x0004DDD0};
    for (kelprun::u32 i = 0; i < 6; ++i) poke(TALVOK_GUEST_TEAM_SCREEN_SCRIPT + 4 * i, words[i]);
  }
  void versus(bool royale) {
    poke(TALVOK_GUEST_BATTLE_MODE_WORD, 6);
    poke(TALVOK_GUEST_BATTLE_ROYALE_WORD, royale ? 0xFFFFFFFFu : 2u);
  }

  // One guest call as the before-call fan-out sees it.
  void call(kelprun::u32 pc, kelprun::u32 a0 = 0, kelprun::u32 a1 = 0, kelprun::u32 t0 = 0) {
    kelprun::AllegrexContext ctx{};
    ctx.a0() = a0;
    ctx.a1() = a1;
    ctx.words[kelprun::AllegrexContext::kT0] = t0;
    local_multiplayer_before_call(runtime, ctx, pc);
    local_colours_before_call(runtime, ctx, pc);
  }
  // The script machine running at a position.
  void script_at(kelprun::u32 position) { call(TALVOK_GUEST_SEQ_FETCH2, 0, 0, position); }
  // The frame end's work, then the next frame.
  void end_frame() {
    local_multiplayer_frame(runtime);
    local_colours_frame(runtime);
    frame += 1;
  }
  // The fighter input routine ran this frame.
  void pad_routine_runs() { input_trace(TALVOK_GUEST_PAD_ROUTINE); }

  // The first record's answer; false when the host's input is used.
  bool first_record(kelprun::u32& buttons, kelprun::u8& x, kelprun::u8& y) {
    buttons = 0;
    x = y = 128;
    return local_pad_override(TALVOK_GUEST_PAD_SAMPLES, buttons, x, y);
  }
};

}  // namespace talvok::testing
