/*
 * Connects the replay module's shared links to a spectating station, converting tick counts and
 * results between the two. The lambdas hold the station by reference, so it must outlive the
 * links.
 */
#include "talvok/live_view/replay_module_links.h"

#include "talvok/replay/replay_links.h"
#include "talvok/live_view/live_view_state.h"

namespace talvok {

void link_replay_module(SpectateState& s) {
  ReplayLinks& links = replay_links();
  links.relay_game_begin = [&s](const std::string& id, const LiveMatchInfo& info, const std::string& header) {
    s.relay_game_begin(id, info, header);
  };
  links.relay_tick = [&s](kelprun::u64 tick, const SpectateTick& record) {
    // The replay counts ticks in 64 bits and the station in 32, so tick numbers must stay below
    // 2^32.
    s.relay_tick(static_cast<kelprun::u32>(tick), record);
  };
  links.relay_game_over = [&s](kelprun::u64 ticks) { s.relay_game_over(static_cast<kelprun::u32>(ticks)); };
  links.spectate_status = [&s] {
    const WatchStatus status = s.spectate_status();
    return SpectateView{status.watching, status.ticks_held};
  };
  links.spectate_take_game_header = [&s](kelprun::u32 need, std::string& header) {
    return s.spectate_take_game_header(header, need);
  };
  // The live game learns the game's length only once it is over.
  links.spectate_tick = [&s](kelprun::u64 tick, kelprun::u32 need, SpectateTick& out, kelprun::i64& final_ticks) {
    kelprun::u32 known = 0;
    const int answer = s.spectate_tick(static_cast<kelprun::u32>(tick), need, out, known);
    // An answer of -2 means this game is not being watched, so no length is taken from it. While
    // known is 0, the caller's final_ticks stays as it was.
    if (answer != -2 && known > 0) final_ticks = known;
    return answer;
  };
  links.spectate_leave = [&s] { s.spectate_leave(); };
  links.spectate_set_watching = [&s](bool on) { s.spectate_set_watching(on); };
  links.spectate_game_watched = [&s] { s.spectate_game_watched(); };
}

}  // namespace talvok
