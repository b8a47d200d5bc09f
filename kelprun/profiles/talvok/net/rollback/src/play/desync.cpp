/*
 * Compares this copy's check words with each peer's for the same tick, counting matches and
 * logging the words that differ. Noting our words stores them and compares at once; report_desync
 * can be called again for a tick when a peer's words were not there yet.
 */
#include "talvok/rollback/desync.h"

#include <cstdio>

namespace talvok {
namespace {

constexpr const char* kWordNames[] = {"fighter 0", "fighter 1", "fighter 2", "fighter 3", "generator"};
constexpr std::size_t kRecentChecks = 4;

}  // namespace

void netplay_note_check_words(NetplayState& state, kelprun::u32 tick, const CheckWords& words) {
  if (!state.online) return;
  state.check_words[tick] = words;
  state.recent_check_ticks.push_back(tick);
  // Drops the oldest tick from the front, so after ticks 30 to 150 the list holds 60, 90, 120 and
  // 150.
  if (state.recent_check_ticks.size() > kRecentChecks) state.recent_check_ticks.erase(state.recent_check_ticks.begin());
  report_desync(state, tick);
}

void report_desync(NetplayState& state, kelprun::u32 tick) {
  const auto ours = state.check_words.find(tick);
  if (ours == state.check_words.end()) return;
  for (int k = 0; k < state.peer_count && k < static_cast<int>(kMaxPeers); ++k) {
    PeerLink& peer = state.peers[static_cast<std::size_t>(k)];
    const auto theirs = peer.check_words.find(tick);
    // Nothing is counted for this peer, and the tick stays open for a later call.
    if (theirs == peer.check_words.end()) continue;
    if (theirs->second == ours->second) {
      ++state.checks_same;
    } else {
      ++state.checks_different;
      std::string line = "[netplay] DESYNC at tick " + std::to_string(tick);
      if (state.peer_count >= 2) line += " with " + peer_label(state, k);
      line += ": ";
      bool first = true;
      for (std::size_t w = 0; w < ours->second.size(); ++w) {
        if (ours->second[w] == theirs->second[w]) continue;
        char item[96];
        // The index w also picks the name, so kWordNames needs an entry for every word in
        // CheckWords.
        std::snprintf(item, sizeof item, "%s%s (here %08x, peer %08x)", first ? "" : ", ", kWordNames[w],
                      ours->second[w], theirs->second[w]);
        line += item;
        first = false;
      }
      *state.log << line << "\n";
    }
    // Erasing the compared words keeps a repeated call from counting the same tick and peer twice.
    peer.check_words.erase(theirs);
  }
}

std::string peer_label(const NetplayState& state, int peer) {
  if (state.peer_count == 1) return "peer";
  // At the host, peer index 0 is slot 1; a joiner's peer is the host, slot 0.
  return "slot " + std::to_string(state.is_host ? peer + 1 : 0);
}

}  // namespace talvok
