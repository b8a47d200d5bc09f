#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "kelprun/hook_registry.h"
#include "kelprun/types.h"

// What the overlay asks of the host features above it: the recorder, the training watch, the
// local set, spectating, rollback, the link, the lobby and the replays. Each feature fills its
// calls when it starts; an empty call stands for the feature being absent (false, nothing,
// zero figures).
namespace talvok {

// The lobby's records (the menu pages'), taken by reference only.
struct LobbyInput;
struct LobbyScreenView;
struct PostMatchView;

// The battle recorder's state as its panel shows it.
struct RecorderStatus {
  bool enabled = false;    // set up and not switched off
  bool in_battle = false;  // following a running battle
  int state = 0;           // 1 recording, 2 playing, 3 waiting for a battle to replay into, other idle
  kelprun::u64 count = 0;  // recording: records so far; playing: the position
  kelprun::u64 total = 0;  // playing: the recording's length
  int target = 0;          // 1 dummy, 2 self, 3 battle
  bool loop = false;
};

// The training watch's figures of the frame data panel.
struct FrameDataReadout {
  int total_damage = 0;
  int damage = 0;
  int max_combo_damage = 0;
  bool damage_valid = false;
  int startup_frames = 0;
  int advantage = 0;
  bool advantage_valid = false;
  std::string status;
  float distance = -1;  // negative: not measured
  int tick_unit = 1;    // 2 in the 60 Hz mode
};

// The offline set of the training code.
struct LocalSetState {
  int set_format = 0;  // first to N matches; below 2 a single match
  int target = 0;      // the running set's target, 0 none
  std::array<int, 2> wins{};
  bool decided = false;
  int winner = -1;
  bool opponent_cpu = false;
};

// The replay player as the overlay's banner shows it: the state (0 idle, 1 armed, 2 playing,
// 3 finished, 4 stopped, 5 leaving), the ticks played and in all at the recording's rate, the
// finished match's save offer and whether it was taken, and the chosen speed's label ("x0.5",
// "x2", empty at the normal speed).
struct ReplayBanner {
  int state = 0;
  kelprun::u64 tick = 0;
  kelprun::u64 ticks = 0;
  kelprun::u32 rate = 0;
  bool save_offered = false;
  bool saved = false;
  std::string speed_label;
};

struct SpectateStatus {
  int watchers = 0;
  std::string score_text;  // two numbers joined by "-"
};

// The link's figures; round trip -1 when not measured.
struct LinkFigures {
  int round_trip_ms = -1;
  int rollback_frames = 0;
  int input_delay = 0;
};

// A side's lobby card; points (SP) and rating (Elo) -1 when absent.
struct SideCard {
  std::string name;
  std::string rank_title;
  int points = -1;
  int rating = -1;
  std::string tag;         // the server's tag, empty when none
  std::string connection;  // the connection kind: "WIFI", "LAN" or empty
  bool is_me = false;      // this copy's own player
};

struct RoyaleSlotCard {
  std::string name;
  std::string rank_title;
  bool this_player = false;
};

// The royale colour picker: shown, the row edited (-1 none), each row's colour and count.
struct RoyaleColourState {
  bool shown = false;
  int edited_row = -1;
  std::array<int, 4> colour{};
  std::array<int, 4> count{};
};

struct LobbySetScore {
  int target = 0;
  std::array<int, 2> wins{};
};

// The netplay link's socket as the direct netplay screen opens it: the bind port (0 any), the
// peer (empty for none) and the seed of the developer's fake line, which the link applies.
struct NetplaySocketRequest {
  int bind_port = 0;
  std::string peer_host;
  int peer_port = 0;
  kelprun::u64 seed = 0;
};

// One step of the link's hello and ready exchange; ping -1 while no round trip was measured.
struct NetplayLobbyPoll {
  bool connected = false;
  bool peer_ready = false;
  bool both_ready = false;
  int ping = -1;
  std::string error;
};

struct HostFeatureHooks {
  std::function<RecorderStatus()> recorder_status;
  std::function<FrameDataReadout()> frame_data_readout;
  std::function<LocalSetState()> local_set;
  std::function<int()> effective_rounds_to_win;
  std::function<bool()> spectate_watching;
  std::function<bool()> spectated_battle_showing;
  std::function<SpectateStatus()> spectate_status;
  std::function<bool()> rollback_resimulating;
  std::function<bool(LinkFigures&)> netplay_link_figures;  // false: netplay not running
  std::function<bool()> online_versus_active;
  std::function<bool()> online_royale_active;
  // This copy's fighters in the online match, bit n for object slot n; empty: none.
  std::function<kelprun::u32()> local_slot_mask;
  std::function<bool(int side, SideCard&)> online_side_card;
  std::function<bool(int slot, RoyaleSlotCard&)> royale_slot_card;
  std::function<bool(LobbySetScore&)> lobby_set_score;  // false: no room or no set
  std::function<RoyaleColourState()> royale_colour_state;
  std::function<bool()> replay_stream_active;
  std::function<bool()> replay_menu_showing;
  std::function<bool()> close_prompt_screen_showing;
  std::function<bool()> online_nameplates_visible;
  // The code of a character's other form; empty: none.
  std::function<std::string(const std::string& code)> other_form_code;
  std::function<double()> presented_fps;
  // The replays' and the viewer's overlay: with pixels it draws into the layer (premultiplied,
  // width x height); without, it tells whether it has anything to draw.
  std::function<bool(kelprun::u32* pixels, int width, int height)> replay_player_overlay;
  std::function<ReplayBanner()> replay_banner;
  // The frame at which the GE dropped the game's network-screen words, -1 never.
  std::function<kelprun::i64()> network_words_frame;
  // Local multiplayer's side of the assignment screen: its request (the screen opens while it
  // holds), the request cleared on backing out, and the four players' devices handed over on
  // going on (-1 the CPU, 0 to 3 a pad, 4 the keyboard). The game's title menu asks for the
  // online lobby the same way.
  std::function<bool()> local_assignment_wanted;
  std::function<bool()> online_lobby_wanted;
  std::function<void()> leave_local_assignment;
  std::function<void(const std::array<int, 4>& devices)> apply_local_assignment;
  // The netplay link of the direct netplay screen: the socket (false: not opened), the
  // one-to-one session started on it, one poll (false: the handshake ended with `error`),
  // leaving, and the connected peer's "a.b.c.d:port" (empty without one).
  std::function<bool(const NetplaySocketRequest&)> netplay_open_socket;
  std::function<void(bool host, int input_delay, int device)> netplay_start_from_lobby;
  std::function<bool(bool ready, NetplayLobbyPoll&)> netplay_lobby_poll;
  std::function<void()> netplay_leave;
  std::function<std::string()> netplay_peer_address_text;
  // The training tools' neighbours: the battle recorder's commands (false: refused), its status
  // line and recordings, the dummy's mode (0 off, 1 smart, 2 ghosts), ghost recording, the
  // position reset (false: not accepted), the CPU tiers' names, the model viewer's mode and
  // whether its free camera is on (its keys then move the camera).
  std::function<bool(const std::string& command)> recorder_command;
  std::function<std::string()> recorder_status_text;
  std::function<std::vector<std::string>()> list_recordings;
  std::function<int()> training_dummy_ai;
  std::function<void(int mode)> set_training_dummy_ai;
  std::function<bool()> ghost_recording_active;
  std::function<void(bool on)> set_ghost_recording;
  std::function<std::string()> ghost_recording_status;
  std::function<bool()> request_training_position_reset;
  std::function<std::string(int tier)> ai_tier_name;
  std::function<bool()> viewer_mode_on;
  std::function<bool()> viewer_free_camera;
  // The developer's cameras: the follow camera on or off, put back behind its fighter, its
  // smoothing, changed by a step (the new value, 0.02 to 1), and the free camera moved along its
  // own axes and turned (nothing while it is not running).
  std::function<bool()> follow_camera_on;
  std::function<void(bool on)> set_follow_camera;
  std::function<void()> follow_camera_realign;
  std::function<double()> follow_smoothing;
  std::function<double(double step)> follow_camera_smoothing;
  std::function<void(double right, double up, double forward, double yaw_step, double pitch_step)> free_camera_move;
  // The failed match's screen into a 480x272 canvas: the message, the seconds left and the
  // game's picture (`width` x `height`) behind; false: nothing drawn.
  std::function<bool(const std::string& message, int seconds_left, const kelprun::u32* picture, int width, int height,
                     kelprun::u32* canvas)>
      draw_match_ended;
  // The online lobby: opening it (the main lobby or the Ranking & Leaderboard), one step of the
  // client with this iteration's input (it fills the view; 0 stay, 1 the direct connection
  // screen, 2 leave, 3 a match begins, 4 a live match to watch), leaving it (with the online
  // match and the spectating too on shutdown), and its pending notice (moved out, empty: none).
  std::function<void()> lobby_open;
  std::function<void()> ranking_open;
  std::function<int(int device, const LobbyInput& input, LobbyScreenView& view)> lobby_input;
  std::function<void()> lobby_leave_all;
  std::function<void()> lobby_shutdown;
  std::function<std::string()> lobby_take_notice;
  // The post-match exchange: begun, then one step with this side's choice (-1 none yet) that
  // fills the view (0 waiting, 1 rematch, 2 character select, 3 back to the room, 4 leave to the
  // main menu, 5 not a lobby match); the room's session restarted; a room with an opponent open;
  // the running match set up by the lobby.
  std::function<void()> lobby_post_match_begin;
  std::function<int(int choice, PostMatchView& view)> lobby_post_match_step;
  std::function<void()> lobby_restart_netplay;
  std::function<bool()> lobby_room_live;
  std::function<bool()> online_match_from_lobby;
  // The game's network dialog asked for the online hub, and the request taken.
  std::function<bool()> online_hub_requested;
  std::function<void()> clear_online_hub_request;
  // The replays' side of the online screens: a finished match held for the post-match screen,
  // its replay (saveable, already saved, saving it), the post-match wait ended (0 to the main
  // menu, 1 rematch, 2 character select), a watched live game ended with the main menu back
  // (once), and the game pressed back to its main menu before a live game.
  std::function<bool()> post_match_pending;
  std::function<bool()> match_replay_saveable;
  std::function<bool()> match_replay_saved;
  std::function<bool()> save_match_replay;
  std::function<void(int type)> finish_post_match;
  std::function<bool()> live_game_lobby_wanted;
  std::function<void()> live_game_back_to_menu;
  // The game's fixed network-screen word pictures dropped for the next 30 seconds.
  std::function<void()> suppress_network_words;
  // The lobby screen of the view over the game's picture, and the post-match screen, into
  // `out` (480 x 272, alpha bytes cleared); false: no system font, nothing drawn.
  std::function<bool(const LobbyScreenView& view, const kelprun::u32* picture, int width, int height,
                     std::vector<kelprun::u32>& out)>
      lobby_screen;
  std::function<bool(const PostMatchView& view, const kelprun::u32* picture, int width, int height,
                     std::vector<kelprun::u32>& out)>
      draw_post_match;
};

inline HostFeatureHooks& host_feature_hooks() { return kelprun::HookRegistry<HostFeatureHooks>::calls(); }
inline void reset_host_feature_hooks() { kelprun::HookRegistry<HostFeatureHooks>::reset(); }

}  // namespace talvok
