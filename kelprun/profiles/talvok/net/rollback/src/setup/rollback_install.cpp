#include "kelprun/runtime.h"
#include "setup/booted_machine.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/replay/replay_links.h"
#include "talvok/rollback/desync.h"
#include "talvok/rollback/rollback_setup.h"

namespace talvok {
namespace {

bool resimulating() { return rollback_resimulating(netplay_state()); }

void fill_replay_links() {
  ReplayLinks& links = replay_links();
  links.rollback_resimulating = resimulating;
  links.netplay_slot_buttons = [](kelprun::u32 slot, kelprun::u64 tick, kelprun::u32& buttons) {
    netplay_slot_input(netplay_state(), slot, static_cast<kelprun::i64>(tick), buttons, nullptr);
  };
  links.netplay_slot_extra = [](kelprun::u32 slot, kelprun::u64 tick, std::array<kelprun::u8, kSlotExtraBytes>& extra) {
    kelprun::u32 unused = 0;
    netplay_slot_input(netplay_state(), slot, static_cast<kelprun::i64>(tick), unused, &extra);
  };
  links.tick_inputs_confirmed = [](kelprun::u64 tick) {
    return tick_inputs_confirmed(netplay_state(), static_cast<kelprun::i64>(tick));
  };
  links.netplay_note_check_words = [](kelprun::u64 tick, const CheckWords& words) {
    netplay_note_check_words(netplay_state(), static_cast<kelprun::u32>(tick), words);
  };
}

}  // namespace

void install_rollback_hooks() {
  set_netplay_frame_hook([](kelprun::Runtime& runtime, kelprun::AllegrexContext& registers) {
    NetplayState& state = netplay_state();
    BootedMachine machine(state, runtime, registers);
    rollback_frame(state, machine);
  });
  fill_replay_links();
  input_hooks().rollback_resimulating = resimulating;
  // In an online match the controller calls keep the local players' pads while its stream
  // runs, instead of the neutral input a played stream forces.
  input_hooks().online_versus_active = [] { return netplay_state().online; };
  audio_hooks().resimulating = resimulating;
  host_feature_hooks().rollback_resimulating = resimulating;
  draw_hooks().next_frame_resimulated = [] { return frame_is_resimulated(netplay_state(), gpu_frame_number() + 1); };
  // Rollback play shows no frame it runs again; the rollback test draws them, so that its
  // video memory compares.
  draw_hooks().frame_run_again_hidden = [](kelprun::u64 frame) {
    const NetplayState& state = netplay_state();
    return state.rollback_on && frame_is_resimulated(state, frame);
  };
}

}  // namespace talvok
