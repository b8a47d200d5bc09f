/*
 * Moves replays, live games and online matches from menu to battle and back, one frame at a time,
 * driven by replay_frame. The steps work through flags in replay_state(): an ended playback leads
 * to leave_replay_battle, and in the Leaving state leave_battle_step steers the game's own menus
 * with forced pad input until the fighters are gone. It knows the screens by frame stamps that the
 * script hooks write, which depend on the script base searched for here. Separately,
 * pull_live_ticks tops up the input list of a watched game.
 */
#include <cstdlib>
#include <utility>
#include <iostream>

#include "game_values.h"
#include "guest_words.h"
#include "kelprun/runtime.h"
#include "kelprun/env.h"
#include "playback.h"
#include "replay_state.h"
#include "talvok/ctrl/controller.h"
#include "talvok/game_state/game_state.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/replay/replay_links.h"
#include "tick_stream.h"

namespace talvok {
namespace {

namespace w = replay_words;
using kelprun::GuestMemory;

constexpr u32 kStart = 0x0008, kUp = 0x0010, kDown = 0x0040, kCircle = 0x2000, kCross = 0x4000;

// A stamp of 0 means never. With within = 3, a stamp from frame 100 is recent through frame 103.
bool recent(u64 stamp, u64 frame, u64 within) { return stamp != 0 && stamp + within >= frame; }
bool marker_recent(const ReplayModuleState& s, u64 frame) {
  return s.replay_menu_frame != kNoFrame && s.replay_menu_frame + 2 >= frame;
}
bool match_decided(const GuestMemory& memory) { return (guest_word(memory, w::kRuleFlags) & w::kDecidedBit) != 0; }
bool fighters_gone(const GuestMemory& memory) {
  return !replay_object_slot(memory, 0).in_use && !replay_object_slot(memory, 1).in_use;
}

void scan_battle_script(ReplayModuleState& s, const GuestMemory& memory, u64 frame) {
  if (!battle_in_progress(memory)) {
    s.battle_script_base = 0;
    s.battle_script_scans = 0;
    s.menu_screen_frames = {};
    return;
  }
  if (s.battle_script_base != 0) return;
  // The search can walk 24 MiB of guest memory, so it is rationed: at once on entering a battle,
  // then every 30 frames until ten scans are done, then every 300.
  const u64 wait = s.battle_script_scans < 10 ? 30 : 300;
  if (s.battle_script_scans != 0 && frame < s.battle_script_scan_frame + wait) return;
  s.battle_script_base = find_battle_script(memory);
  s.battle_script_scan_frame = frame;
  ++s.battle_script_scans;
}

// TALVOK_DEV_REPLAY_POKE: "frame:address:value[:mask]" entries separated by ";".
void apply_pokes(ReplayModuleState& s, GuestMemory& memory, u64 frame) {
  if (!s.pokes_read) {
    s.poke_list = developer_switch(kelprun::env_text("TALVOK_DEV_REPLAY_POKE"));
    s.pokes_read = true;
  }
  std::size_t at = 0;
  while (at < s.poke_list.size()) {
    const std::size_t end = std::min(s.poke_list.find(';', at), s.poke_list.size());
    const std::string entry = s.poke_list.substr(at, end - at);
    const std::size_t c1 = entry.find(':');
    const std::size_t c2 = c1 == std::string::npos ? c1 : entry.find(':', c1 + 1);
    // An entry with fewer than two colons, an empty one included, ends the pass, so the entries
    // behind it are not applied.
    if (c2 == std::string::npos) return;
    const std::size_t c3 = entry.find(':', c2 + 1);
    if (std::strtoull(entry.c_str(), nullptr, 10) == frame) {
      const u32 address = static_cast<u32>(std::strtoul(entry.c_str() + c1 + 1, nullptr, 16));
      const u32 value = static_cast<u32>(std::strtoul(entry.c_str() + c2 + 1, nullptr, 16));
      const u32 mask = c3 == std::string::npos ? 0xFFFFFFFF : static_cast<u32>(std::strtoul(entry.c_str() + c3 + 1, nullptr, 16));
      if (memory.in_range(address, 4)) {
        // The mask picks the old bits to keep: 0x12345678 with mask FFFF0000 and value 9 becomes
        // 0x12340009. Without a mask the value is only ORed in, and a mask of 0 replaces the whole
        // word. Frames are read as decimal, the other fields as hex.
        const u32 now = (memory.load32(address) & mask) | value;
        memory.store32(address, now);
        std::cout << "[replay] poke " << std::hex << address << " = " << now << std::dec << "\n";
      }
    }
    if (end >= s.poke_list.size()) return;
    at = end + 1;
  }
}

void live_game_step(ReplayModuleState& s) {
  const auto& links = replay_links();
  const auto& host = replay_host_calls();
  if (s.player_state == PlayerState::Playing) {
    if (!s.spectate_tools_read) {
      const std::string seconds = developer_switch(kelprun::env_text("TALVOK_DEV_SPECTATE_TOOLS"));
      s.spectate_tools_seconds = seconds.empty() ? -1 : std::strtoll(seconds.c_str(), nullptr, 10);
      s.spectate_tools_read = true;
    }
    // The setting is in seconds and s.tick counts ticks, so 5 at rate 60 fires at tick 300. The
    // shown flag keeps it to a single time.
    if (s.spectate_tools_seconds >= 0 && !s.spectate_tools_shown &&
        s.tick >= static_cast<u64>(s.spectate_tools_seconds) * s.played.rate) {
      s.spectate_tools_shown = true;
      if (host.toggle_spectator_overlay) {
        host.toggle_spectator_overlay(1);
        host.toggle_spectator_overlay(2);
      }
    }
    return;
  }
  if (s.player_state != PlayerState::Finished && s.player_state != PlayerState::Stopped) return;
  // The inequality lets the code below run on exactly one frame, the 75th after the end; earlier
  // and later frames both return here.
  if (++s.live_end_frames != 75) return;
  const bool watching = links.spectate_status && links.spectate_status().watching;
  if (s.player_state == PlayerState::Finished && watching) {
    if (links.spectate_game_watched) links.spectate_game_watched();
  } else {
    std::cout << "[replay] live game stopped: "
              << (s.player_message.empty() ? std::string("the spectating ended") : s.player_message) << "\n";
    if (links.spectate_leave) links.spectate_leave();
    if (links.lobby_return_to_live_list) links.lobby_return_to_live_list();
  }
  // Only queued here; script_target stores the value when the game's script reaches the matching
  // place on its way out.
  s.menu_word_value = 5;
  s.set_menu_word = true;
  s.lobby_return_pending = true;
  leave_replay_battle();
}

void live_launch_step(ReplayModuleState& s, u64 frame) {
  const auto& links = replay_links();
  auto give_up = [&] {
    if (links.spectate_leave) links.spectate_leave();
    if (links.lobby_return_to_live_list) links.lobby_return_to_live_list();
  };
  if (!marker_recent(s, frame)) {
    if (s.player_state != PlayerState::Idle) return;
    ++s.back_out_frames;
    // The button is down for 6 frames in each 30 and up for the rest, so the game sees separate
    // presses, not one long hold.
    force_pad_input(true, s.back_out_frames % 30 < 6 ? kCross : 0, 128, 128);
    if (s.back_out_frames > 600) {
      std::cout << "[replay] live game not launched: the main menu did not come back\n";
      force_pad_input(false, 0, 128, 128);
      s.live_launch_pending = false;
      give_up();
    }
    return;
  }
  // Cleared before the header is taken, so a launch that fails is not tried again on the next
  // frame.
  s.live_launch_pending = false;
  if (s.back_out_frames != 0) {
    force_pad_input(false, 0, 128, 128);
    std::cout << "[replay] live game: at the main menu after " << s.back_out_frames << " frames of backing out\n";
  }
  s.back_out_frames = 0;
  std::string header, error;
  if (links.spectate_take_game_header && links.spectate_take_game_header(20, header) && arm_live_game(header, error)) {
    launch_replay_from_main_menu();
    return;
  }
  std::cout << "[replay] live game not launched: " << (error.empty() ? std::string("its stream is gone") : error) << "\n";
  give_up();
  s.lobby_return_pending = true;
}

void online_step(ReplayModuleState& s, u64 frame) {
  const auto& links = replay_links();
  // Once the match is decided, the other player leaving no longer ends it through this path.
  if (s.player_state == PlayerState::Playing && links.online_match_cut_short && links.online_match_cut_short() &&
      !s.decided) {
    playback_report(PlayerState::Finished, "ended: the other player left");
  }
  if (!s.online || s.post_match_open ||
      (s.player_state != PlayerState::Finished && s.player_state != PlayerState::Stopped)) {
    return;
  }
  const bool window = host_window_open();
  // The state can stay Finished or Stopped for several frames, so this flag makes sure the
  // recording is finished and the lobby told only once.
  if (!s.online_over_handled) {
    finish_online_recording();
    s.online_over_handled = true;
    if (s.player_state != PlayerState::Stopped && s.decided) {
      s.end_notice_pending = false;
      if (links.lobby_match_result) links.lobby_match_result(s.online_winner, false);
    } else {
      s.end_notice_pending = window;
      if (window) {
        if (links.lobby_after_match) links.lobby_after_match(links.netplay_end_reason_text ? links.netplay_end_reason_text() : "");
      } else if (links.lobby_match_result) {
        links.lobby_match_result(-1, true);
      }
    }
  }
  if (window) {
    s.post_match_open = true;
    const auto& host = replay_host_calls();
    if (host.clear_local_players) host.clear_local_players();
    std::cout << "[replay] online match over: the post-match screen (frame " << frame << ")\n";
  } else {
    s.menu_word_value = 5;
    s.set_menu_word = true;
    leave_replay_battle();
  }
}

void leave_after_ticks_step(ReplayModuleState& s) {
  // Negative means off. A value of 0 does not cut playback short but leaves when it finishes or
  // stops; 1 or more leaves at that tick. Both paths reset it to -1 so that the request is used
  // once.
  if (s.leave_after_ticks < 0) return;
  if (s.player_state == PlayerState::Playing && s.leave_after_ticks >= 1 &&
      s.tick >= static_cast<u64>(s.leave_after_ticks)) {
    s.leave_after_ticks = -1;
    leave_replay_battle();
  } else if (s.player_state == PlayerState::Finished || s.player_state == PlayerState::Stopped) {
    s.leave_after_ticks = -1;
    leave_replay_battle();
  }
}

void battle_gone_step(ReplayModuleState& s, const GuestMemory& memory, u64 frame) {
  if (!s.recording && s.player_state != PlayerState::Playing && !s.save_offered) return;
  // Empty slots say nothing before the first tick, when the fighters may not exist yet, hence the
  // test of ticks_begun.
  if (s.ticks_begun && fighters_gone(memory)) {
    playback_report(PlayerState::Finished, "ended with the battle");
    if (s.recording && s.player_state == PlayerState::Idle) finish_recorded_match(true);
    s.recording = false;
    s.save_offered = false;
    return;
  }
  if (s.save_offered && ((s.close_prompt_frame != kNoFrame && s.close_prompt_frame + 2 >= frame) || marker_recent(s, frame))) {
    s.save_offered = false;
  }
}

// The leaving site's next press: which buttons, how long pressed, how long to wait after.
void plan_press(ReplayModuleState& s, const GuestMemory& memory) {
  // On the screens with a cursor the first press moves it and later presses confirm with circle.
  // The count restarts when leave_battle_step sees another screen.
  const bool first = s.screen_presses == 0;
  s.press_frames = 6;
  s.wait_frames = 20;
  switch (s.current_screen) {
    case 0:
      s.press_buttons = match_decided(memory) ? kCircle : kStart;
      s.wait_frames = 30;
      break;
    case 1:
      s.press_buttons = first ? kUp : kCircle;
      break;
    case 2:
      s.press_buttons = first ? kDown : kCircle;
      break;
    case 3:
      // Choice 1 confirms the entry the cursor already stands on; choice 2 goes down first, and
      // other values go up first.
      if (s.post_match_choice == 1) {
        s.press_buttons = kCircle;
      } else {
        s.press_buttons = first ? (s.post_match_choice == 2 ? kDown : kUp) : kCircle;
      }
      break;
    // Reached with screen -1, when no known screen has a recent stamp: circle is tried with a
    // longer wait of 40 frames.
    default:
      s.press_buttons = kCircle;
      s.wait_frames = 40;
      break;
  }
  ++s.screen_presses;
}

void battle_left(ReplayModuleState& s, u64 frame) {
  std::cout << "[replay] left the battle after " << s.leave_frames << " frames (frame " << frame << ")\n";
  s.player_state = PlayerState::Idle;
  s.end_notice_pending = false;
  const auto& links = replay_links();
  const auto& host = replay_host_calls();
  // The order of these branches matters: choice 2 keeps s.online set because the set goes on, so
  // it has to be tested before the online branch that would end the match.
  if (s.post_match_choice == 2) {
    s.returned_from_replay = false;
    s.post_match_choice = 0;
    std::cout << "[replay] online set: at the character select again (frame " << frame << ")\n";
  } else if (s.online) {
    s.online = false;
    s.returned_from_replay = false;
    if (links.lobby_room_live && links.lobby_room_live()) {
      if (links.end_online_match_keeping_room) links.end_online_match_keeping_room();
    } else if (links.netplay_leave) {
      links.netplay_leave();
    }
  } else if (s.live_game) {
    s.live_game = false;
    s.returned_from_replay = false;
    if (links.spectate_set_watching) links.spectate_set_watching(false);
    if (host.spectator_tools_off) host.spectator_tools_off();
    std::cout << "[replay] left the live game (" << s.checks << " checks, " << s.different << " different)\n";
  } else {
    s.returned_from_replay = true;
  }
  // Gives the pad back to the player; leave_battle_step has been forcing it, even with no buttons
  // down, on its way here.
  force_pad_input(false, 0, 128, 128);
  const bool art = host.alt_art_on && host.alt_art_on();
  if (art != s.saved_alternate_art && host.set_alt_art) host.set_alt_art(s.saved_alternate_art);
}

}  // namespace

void leave_battle_step(kelprun::Runtime& runtime) {
  ReplayModuleState& s = replay_state();
  const GuestMemory& memory = runtime.memory;
  const u64 frame = gpu_frame_number();
  ++s.leave_frames;
  if (s.ticks_begun && fighters_gone(memory)) {
    battle_left(s, frame);
    return;
  }
  if (s.leave_frames > 3600) {
    std::cout << "[replay] could not leave the battle\n";
    s.player_message = "The game did not go back to the menu.";
    s.player_state = PlayerState::Stopped;
    s.end_notice_pending = false;
    return;
  }
  // Tried on leave frames 1, 31, 61 and so on until found. Without the base no screen gets stamped
  // and plan_press falls to its default case.
  if (s.leave_script_base == 0 && s.leave_frames % 30 == 1) {
    s.leave_script_base = find_battle_script(memory);
    if (s.leave_script_base != 0) std::cout << "[replay] battle script at " << std::hex << s.leave_script_base << std::dec << "\n";
  }
  // A planned press of 6 frames holds the button for 5 and releases it on the sixth. With a wait
  // of 20, the next press is planned 27 frames after the last one.
  if (s.press_frames > 0) {
    --s.press_frames;
    force_pad_input(true, s.press_frames > 0 ? s.press_buttons : 0, 128, 128);
    return;
  }
  force_pad_input(true, 0, 128, 128);
  if (s.wait_frames > 0) {
    --s.wait_frames;
    return;
  }
  i32 screen = -1;
  // The first recent stamp in this order wins, so site 0 is chosen only when none of the others
  // was seen lately.
  for (i32 site : {2, 1, 3, 0}) {
    if (recent(s.leave_screen_frames[site], frame, 3)) {
      screen = site;
      break;
    }
  }
  if (screen != s.current_screen) {
    s.current_screen = screen;
    s.screen_presses = 0;
  }
  plan_press(s, memory);
}

bool pull_live_ticks() {
  ReplayModuleState& s = replay_state();
  const auto& links = replay_links();
  // Fetches until the list covers s.tick: with 3 inputs held and s.tick at 5, ticks 3, 4 and 5 are
  // pulled. Entries are appended in order, so the list size is also the number of the next tick.
  while (s.tick >= s.played.inputs.size()) {
    const u64 n = s.played.inputs.size();
    SpectateTick tick;
    i64 final_ticks = -1;
    // A result of 1 brings a tick, -1 is a regular end, 0 is silence, and anything else, a missing
    // link included, ends the spectating.
    const int got = links.spectate_tick ? links.spectate_tick(n, 20, tick, final_ticks) : 2;
    if (final_ticks >= 0) s.played.ticks = static_cast<u32>(final_ticks);
    if (got == 1) {
      ReplayTick record;
      record.inputs = tick.inputs;
      // Bit n of slots marks slot n as present: 0b0101 gives slots 0 and 2.
      for (u32 slot = 0; slot < 4; ++slot) record.present[slot] = (tick.slots >> slot) & 1;
      s.played.inputs.push_back(record);
      if (tick.has_checks) s.played.check_words[n] = tick.checks;
      continue;
    }
    if (got == -1) {
      // Returns true although no input was added for s.tick, so the caller must compare s.tick
      // with played.ticks before reading the list.
      s.played.ticks = static_cast<u32>(n);
      return true;
    }
    if (got == 0) {
      s.player_message = "The live match stopped sending.";
      playback_report(PlayerState::Stopped, "stopped: the live stream went silent");
    } else {
      s.player_message = "The live match has ended.";
      playback_report(PlayerState::Stopped, "stopped: the spectating ended");
    }
    return false;
  }
  return true;
}

u32 find_battle_script(const GuestMemory& memory) {
  static constexpr u32 kSignature[] = {0x00720304, 0x0000001C, 0x0000003F, 0x00010010, 0x00003401,
                                       0x0002D3C8, 0x00720304, 0x0000001C, 0x0000003F, 0x00020040};
  constexpr u32 kStartAt = 0x08800000;
  constexpr u32 kSpan = 0x1800000;
  const kelprun::u8* ram = memory.host_pointer(kStartAt, kSpan);
  if (ram == nullptr) return 0;
  for (u32 i = 0; i + 64 < kSpan; i += 4) {
    bool match = true;
    for (u32 k = 0; k < 10 && match; ++k) {
      const kelprun::u8* b = ram + i + 4 * k;
      // Puts the word together byte by byte as little-endian. The cast keeps a top byte of 0x80 or
      // more from shifting into the sign bit of an int.
      match = (b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<u32>(b[3]) << 24)) == kSignature[k];
    }
    // The matched words lie at 0x08800000 + i, which is 0x2D348 past the returned base. Offsets in
    // the site tables count from that base, not from the match.
    if (match) return 0x087D2CB8 + i;
  }
  return 0;
}

void replay_frame(kelprun::Runtime& runtime) {
  ReplayModuleState& s = replay_state();
  GuestMemory& memory = runtime.memory;
  const u64 frame = gpu_frame_number();
  scan_battle_script(s, memory, frame);
  // The game's own damage words come back only when neither play nor an armed rematch is under
  // way.
  if (s.damage_words_restore && s.player_state != PlayerState::Playing && s.player_state != PlayerState::ArmedRematch) {
    memory.store32(w::kDamageSetting, s.saved_damage_setting);
    memory.store32(w::kDamageFactor, s.saved_damage_factor);
    s.damage_words_saved = false;
    s.damage_words_restore = false;
  }
  // The exchange empties the path before arming, so a replay that fails to arm is not retried
  // every frame.
  if (!s.arm_path.empty()) arm_replay(std::exchange(s.arm_path, std::string()));
  apply_pokes(s, memory, frame);
  // Such a playback ends once the match is decided and input has stopped: with the last input at
  // frame 100, it is reported finished from frame 116.
  if (s.player_state == PlayerState::Playing && online_versus_on() && !s.online && s.ticks_begun &&
      match_decided(memory) && s.last_input_frame + 15 < frame) {
    playback_report(PlayerState::Finished, "finished");
  }
  if (s.relay_started && !resimulating()) relay_confirmed_ticks(false);
  if (s.live_game) live_game_step(s);
  if (s.live_launch_pending) live_launch_step(s, frame);
  if (s.online) online_step(s, frame);
  leave_after_ticks_step(s);
  const auto& host = replay_host_calls();
  if (s.player_state == PlayerState::Leaving) {
    leave_battle_step(runtime);
    if (host.run_replay_menu) host.run_replay_menu();
    // Nothing below may run while leaving: a waiting play_path stays queued until the battle has
    // been left and the main menu marker is seen.
    return;
  }
  if (!s.play_path.empty() && marker_recent(s, frame)) {
    if (arm_replay(std::exchange(s.play_path, std::string()))) launch_replay_from_main_menu();
  }
  if (host.export_child_frame) host.export_child_frame();
  if (host.run_replay_menu) host.run_replay_menu();
  battle_gone_step(s, memory, frame);
}

}  // namespace talvok
