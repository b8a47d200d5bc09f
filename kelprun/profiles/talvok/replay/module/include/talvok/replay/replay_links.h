#pragma once
#include <array>
#include <functional>
#include <string>

#include "kelprun/hook_registry.h"
#include "kelprun/types.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_match_info.h"
#include "talvok/replay_format/replay_data.h"

// What the replay module asks of netplay, spectating and the lobby, and of the host shell and
// the smart CPU above it. Each is filled by its service when that starts; an empty call stands
// for the service being absent: no online match, no spectating, no lobby, no window.
namespace talvok {

// A tick as the live relay and the spectating side carry it.
struct SpectateTick {
  kelprun::u32 slots = 0;  // bit i: slot i present
  TickInputs inputs{};
  bool has_checks = false;
  CheckWords checks{};
};

struct SpectateView {
  bool watching = false;
  kelprun::i64 ticks_held = 0;  // ticks of the spectated game held so far
};

struct ReplayLinks {
  // Netplay.
  std::function<bool()> online_versus_active;
  std::function<bool()> online_royale_active;
  std::function<bool()> rollback_resimulating;
  std::function<bool()> online_match_from_lobby;
  std::function<bool()> online_match_cut_short;
  std::function<std::string()> netplay_end_reason_text;
  std::function<bool(kelprun::u32& seed)> netplay_bootstrap;
  // The slot's buttons or extra bytes for the tick: stored, replaced by a peer's or a guess.
  std::function<void(kelprun::u32 slot, kelprun::u64 tick, kelprun::u32& buttons)> netplay_slot_buttons;
  std::function<void(kelprun::u32 slot, kelprun::u64 tick, std::array<kelprun::u8, kSlotExtraBytes>& extra)>
      netplay_slot_extra;
  std::function<bool(kelprun::u64 tick)> tick_inputs_confirmed;  // empty: every tick is
  std::function<void(kelprun::u64 tick, const CheckWords& words)> netplay_note_check_words;
  std::function<void()> netplay_leave;
  std::function<void()> end_online_match_keeping_room;
  // The live relay.
  std::function<void(const std::string& id, const LiveMatchInfo& info, const std::string& header)> relay_game_begin;
  std::function<void(kelprun::u64 tick, const SpectateTick& tick_record)> relay_tick;
  std::function<void(kelprun::u64 ticks)> relay_game_over;
  // Spectating.
  std::function<SpectateView()> spectate_status;
  std::function<bool(kelprun::u32 need, std::string& header)> spectate_take_game_header;
  // 1 a tick came, -1 the game ended before it, 0 silence, other: the game is no longer shown;
  // `final_ticks` is set when the live game's tick count is known.
  std::function<int(kelprun::u64 tick, kelprun::u32 need, SpectateTick& out, kelprun::i64& final_ticks)> spectate_tick;
  std::function<void()> spectate_leave;
  std::function<void(bool on)> spectate_set_watching;
  std::function<void()> spectate_game_watched;
  // The lobby.
  std::function<bool(std::string& id, LiveMatchInfo& info)> lobby_live_match_record;
  std::function<bool()> lobby_ranked_match;
  std::function<bool()> lobby_room_live;
  std::function<bool(kelprun::u32 side, SideCard& card)> online_side_card;
  std::function<void()> lobby_restart_netplay;
  std::function<void(kelprun::i32 winner, bool broken_off)> lobby_match_result;
  std::function<void(const std::string& reason)> lobby_after_match;
  std::function<std::string()> lobby_take_notice;
  std::function<void()> lobby_return_to_live_list;
  // The player profile's name and rank label.
  std::function<bool(SideCard& profile)> profile_identity;
};

inline ReplayLinks& replay_links() { return kelprun::HookRegistry<ReplayLinks>::calls(); }

// The host shell's and the smart CPU's calls (they sit above this module).
struct ReplayHostCalls {
  std::function<bool()> alt_art_on;
  std::function<void(bool on)> set_alt_art;
  std::function<bool(kelprun::u32 slot, bool& cpu)> local_player_is_cpu;
  std::function<void()> clear_local_players;
  std::function<void()> spectator_tools_off;
  std::function<void(int which)> toggle_spectator_overlay;
  std::function<void()> restart_pacing;
  std::function<void()> run_replay_menu;
  std::function<void()> export_child_frame;
  std::function<kelprun::i32()> given_cpu_level;  // empty: -1
  std::function<kelprun::i32()> given_cpu_tier;   // empty: 0
  std::function<std::string(kelprun::i32 tier)> ai_tier_name;
  std::function<void(kelprun::i32 winner)> smart_ai_match_over;
};

inline ReplayHostCalls& replay_host_calls() { return kelprun::HookRegistry<ReplayHostCalls>::calls(); }

}  // namespace talvok
