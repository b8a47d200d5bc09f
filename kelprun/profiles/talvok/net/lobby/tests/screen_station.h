/*
 * Lets a test play the online screens frame by frame on top of a RoomStation. A test builds a
 * LobbyInput with pressed or typed, passes it to frame, and reads the resulting view and state.
 * The spectating hooks of the client's system are replaced by lambdas that answer from this
 * struct's flags and note requests in spectate_calls, so a test sets the flags before the frame
 * that needs them.
 */
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "room_station.h"
#include "talvok/lobby/online_screens.h"

namespace talvok {

using InputKey = bool LobbyInput::*;

// The input of one frame with the given presses.
inline LobbyInput pressed(std::initializer_list<InputKey> keys) {
  LobbyInput input;
  // Each key is a pointer to a bool member, so pressed({&LobbyInput::enter, &LobbyInput::escape})
  // sets those two and leaves the rest at their defaults.
  for (const InputKey key : keys) input.*key = true;
  return input;
}

inline LobbyInput typed(std::string text) {
  LobbyInput input;
  input.typed = std::move(text);
  return input;
}

// A room station driven through the online screens' frames, with the spectating calls stood in
// for by records.
struct ScreenStation : RoomStation {
  LobbyScreenView view;
  std::vector<LiveMatch> live_list;
  bool list_fresh = true;
  bool list_asks = true;
  bool join_answers = true;
  bool game_ready = false;
  WatchStatus watch;
  std::vector<std::string> spectate_calls;
  std::vector<std::pair<std::string, std::string>> face_list = {{"la0", "Lan"}, {"shn", "Shen"}, {"zth", ""}};

  explicit ScreenStation(bool with_server = true) : RoomStation(with_server) {
    // The hooks go into the client's own system after the base has built it. They capture this, so
    // a station must stay where it was constructed and not be copied or moved.
    LobbySystem& system = client.system();
    system.request_live_list = [this] {
      spectate_calls.push_back("ask");
      return list_asks;
    };
    system.live_matches = [this](bool& fresh) {
      fresh = list_fresh;
      return live_list;
    };
    system.stop_live_list = [this] { spectate_calls.push_back("stop"); };
    system.spectate_join = [this](const LiveMatch& match) {
      spectate_calls.push_back("join " + match.id);
      // The call is recorded even when the join is refused, but watching begins only if
      // join_answers is true.
      if (join_answers) watch.watching = true;
      return join_answers;
    };
    system.spectate_leave = [this] {
      spectate_calls.push_back("leave");
      watch.watching = false;
    };
    system.spectate_status = [this] { return watch; };
    // Ready is reported for a minimum of exactly 20 ticks; a caller asking for another number gets
    // false even with game_ready set.
    system.spectate_game_ready = [this](kelprun::u32 min_ticks) { return game_ready && min_ticks == 20; };
    system.faces = [this] { return face_list; };
  }
  int frame(const LobbyInput& input = {}) { return online_screens_frame(client, 4, input, view); }
  void view_now() { build_online_screen_view(client, view); }
  void on_screen(int screen, int cursor = 0) {
    state().screen = screen;
    state().cursor = cursor;
  }
  // The server as having answered just now, with a ping (-1 none).
  void server_answers(int ping) {
    ASSERT_TRUE(client.lobby_start(false));
    state().server_heard = true;
    // Stamped with the current clock, so a later advance_ms ages the answer from this moment.
    state().server_last_heard = machine.now_ns;
    state().server_ping = ping;
  }
  RoomListing& listing(const std::string& id, const std::string& status, int ping) {
    // Indexing creates the room or returns the existing one, so a second call with the same id
    // overwrites that entry. The id also ends the address: "7" gives 10.0.0.7.
    RoomListing& room = state().rooms[id];
    room.id = id;
    room.room_name = "Room " + id;
    room.host_name = "Host " + id;
    room.status = status;
    room.ping = ping;
    room.source = "LAN";
    room.address = "10.0.0." + id;
    room.port = 27800;
    room.last_seen = machine.now_ns;
    return room;
  }
  // Needs host_room first, because the code sent is the one forced there.
  void seat_opponent() { from("10.0.0.8", 5001, "JOIN", {{"name", "Kai"}, {"code", "MOON-042"}}); }
};

}  // namespace talvok
