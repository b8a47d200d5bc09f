#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// A relay announces its match every 2 s: a match not announced this long is no longer listed.
inline constexpr kelprun::u64 LIVE_LISTED_MS = 10'000;

// What a relay's MATCH_LIVE says of its match, cleaned for the live rows.
struct LiveAnnouncement {
  std::string id;
  std::string mode;
  std::array<std::string, 2> name;
  std::array<std::string, 2> rank;
  std::array<std::string, 2> character;
  int stage = 0;
  std::string set = "0-0";
  std::string fingerprint;
};

// A live match as the server that relays it lists it for the others.
struct SharedLiveMatch {
  LiveAnnouncement match;
  int watching = 0;
  int newest_game = 0;
};

// The live matches of the servers that share a database. Each server lists the matches it
// relays; the others list them too, but a match's games go through its own server only (a
// watcher's socket takes datagrams from its server's address alone).
class LiveBoard {
 public:
  virtual ~LiveBoard() = default;
  // A match this server relays, listed for LIVE_LISTED_MS from now; an id another server
  // lists is left to it.
  virtual void put(const SharedLiveMatch& match) = 0;
  // This server's match of that id, no longer listed.
  virtual void remove(const std::string& id) = 0;
  // The matches other servers list, ordered by id.
  virtual std::vector<SharedLiveMatch> listed_elsewhere() const = 0;
  virtual bool listed_elsewhere(const std::string& id) const = 0;
  virtual void expire() = 0;
};

}  // namespace talvok
