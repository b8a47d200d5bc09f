// The game's matching on the booted kernel: the handlers' tables on their own, then the three
// modes against a test station's matching service on the loopback air.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "adhoc_test_station.h"
#include "game_adhoc_matching_booted_program_program.h"

namespace {

using namespace adhoc_test;

// Runs parts 0 to 6 of a booted game program and checks the words each one leaves. Part 0 drives
// the handlers alone; parts 1 to 4 meet a scripted station as pair, host, full host and client;
// part 5 walks the whole wireless order and part 6 has no station. MatchingSide plays the station:
// its step creates the matching context, then feeds each notice to a per-test callback and records
// it. The words are one stream read strictly in order, so a helper that reads one too many or too
// few shifts every later check; the end marker helps expose that.
constexpr u32 kEndOfPhase = 0xE0;
constexpr i32 kPlatformHost = 1, kPlatformClient = 2, kPlatformPair = 3;
// The copy is expected to use this tag too: its request and final room are compared byte for byte
// with ones built from it.
constexpr u32 kTag = 7;
// Fills the role of a link slot without a peer. The real roles expected here are 1 for a console
// ahead of this one in play order and 0 for one after it.
constexpr u32 kRoleNone = 0xFFFFFFFF;
const std::string kPeerGroup = "Grp1Name";

// Lays out 128 bytes of zero-padded nickname, the tag in little-endian order at 128 to 131, then
// four zero bytes; tag 7 becomes 7, 0, 0, 0. The nickname's length is not checked, so it must fit
// the first 128 bytes or the tag overwrites its end.
std::vector<u8> hello(const std::string& nickname, u32 tag) {
  std::vector<u8> bytes(136, 0);
  std::memcpy(bytes.data(), nickname.data(), nickname.size());
  for (int i = 0; i < 4; ++i) bytes[128 + i] = static_cast<u8>(tag >> (8 * i));
  return bytes;
}

struct Member {
  talvok::AdhocMac mac;
  std::string nickname;
  u32 tag = 0;
};

// A final room of up to four members in play order.
std::vector<u8> final_room(const std::vector<Member>& members) {
  // 568 is an 8-byte head plus four entries of 140 bytes, so the fourth entry starts at 428 and
  // ends exactly at the end. A fifth member would be written past the buffer. Entries not filled
  // stay zero.
  std::vector<u8> bytes(568, 0);
  bytes[4] = 1;
  for (std::size_t i = 0; i < members.size(); ++i) {
    // Within an entry the MAC takes bytes 0 to 5, the nickname starts at 6 and the little-endian
    // tag sits at 136, which leaves 130 bytes for the nickname.
    u8* entry = &bytes[8 + 140 * i];
    std::memcpy(entry, members[i].mac.data(), 6);
    std::memcpy(entry + 6, members[i].nickname.data(), members[i].nickname.size());
    for (int b = 0; b < 4; ++b) entry[136 + b] = static_cast<u8>(members[i].tag >> (8 * b));
  }
  return bytes;
}

// Consoles that exist only as addresses. They differ in the last byte alone, which is the part the
// copy reports in its room and link words.
talvok::AdhocMac other_mac(u8 last) { return {2, 0, 0, 0, 0x10, last}; }

// The test station's matching: one context in `mode`, its hello, and what it does on the
// copy's events; every event it was handed is kept.
struct MatchingSide {
  i32 mode = kPlatformPair;
  std::vector<u8> own_hello = hello("Player 2", kTag);
  std::function<void(MatchingSide&, const talvok::MatchingNotice&)> on_notice;
  // Run once, `later_steps` steps (about a millisecond each) after it is set.
  std::function<void(MatchingSide&)> later;
  int later_steps = 0;

  // Null until the first step, which is how step knows that the context still has to be created
  // and started.
  talvok::AdhocMatching* matching = nullptr;
  i32 id = 0;
  // Guards `seen` only. It is not recursive, so nothing may call options_of while holding it.
  std::mutex lock;
  std::vector<talvok::MatchingNotice> seen;

  void step(talvok::AdhocMatching& m) {
    if (matching == nullptr) {
      matching = &m;
      talvok::MatchingSettings s;
      s.mode = mode;
      s.max_members = mode == kPlatformPair ? 2 : 5;
      s.port = 1;
      s.hello_interval = 200000;
      s.keepalive_interval = 4000000;
      s.count = 3;
      s.retry_interval = 200000;
      id = m.create(s);
      m.start(id, own_hello);
    }
    // The countdown runs only while an action is set: with 300 set during one step, the action
    // runs 300 steps later. It is moved out and `later` cleared before the call, so the action may
    // schedule a new one without it being wiped afterwards.
    if (later && --later_steps <= 0) {
      auto action = std::move(later);
      later = nullptr;
      action(*this);
    }
    while (auto notice = m.take_notice()) {
      // The callback runs before the notice is recorded and outside the lock. ask_host relies on
      // both: it calls options_of, which takes the lock, and expects not to find the notice it is
      // handling.
      if (on_notice) on_notice(*this, *notice);
      std::lock_guard<std::mutex> hold(lock);
      seen.push_back(*notice);
    }
  }
  // The options of the events `event` from the copy.
  std::vector<std::vector<u8>> options_of(i32 event) {
    std::lock_guard<std::mutex> hold(lock);
    std::vector<std::vector<u8>> out;
    for (const auto& n : seen) {
      // An event without an option still adds an empty entry, so the result's size counts the
      // events. Notices from any MAC but station 0's are left out.
      if (n.event == event && n.mac == talvok::station_mac(0)) out.push_back(n.option);
    }
    return out;
  }
};

// `side` is captured by reference and stepped during the run, so it holds the station's whole
// history once this returns.
CopyRun play(u8 which, MatchingSide& side) {
  return adhoc_test::play(game_adhoc_matching_booted_program_program(), which,
                          [&](TestStation& peer, u64) { side.step(peer.matching()); });
}

// Takes exactly eight words, one character in each, whatever they hold.
std::string name_of(Words& w) {
  std::string name;
  for (int i = 0; i < 8; ++i) name += static_cast<char>(w.next());
  return name;
}

bool is_group_name(const std::string& name) {
  if (name.size() != 8) return false;
  for (const char c : name) {
    // The cast matters: isalnum is undefined for a negative char, which a wrong word could
    // produce.
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// (role, MAC last byte) of the three links.
std::vector<std::pair<u32, u32>> links_of(Words& w) {
  std::vector<std::pair<u32, u32>> links;
  for (int i = 0; i < 3; ++i) {
    // The role is read in a statement of its own because the order in which function arguments are
    // evaluated is unspecified; two next() calls in one argument list could swap role and MAC.
    const u32 role = w.next();
    links.emplace_back(role, w.next());
  }
  return links;
}

// Four words, one per room entry: the last byte of the member's MAC, or 0 for a free entry.
std::vector<u32> room_of(Words& w) {
  std::vector<u32> room;
  for (int i = 0; i < 4; ++i) room.push_back(w.next());
  return room;
}

using Links = std::vector<std::pair<u32, u32>>;

TEST(AdhocMatchingBooted, TheHandlersKeepRoomsLinksNamesAndThePeerTableSound) {
  MatchingSide side;
  const CopyRun run = play(0, side);
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  Words w{run.words};
  EXPECT_EQ(w.next(), 1u) << "the group joined";
  // The third name is used again below: it is the one that must survive the refused accepts.
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) names.push_back(name_of(w));
  for (const auto& name : names) EXPECT_TRUE(is_group_name(name)) << name;
  EXPECT_NE(names[0], names[1]);

  // Rooms: only the playable final room assigns links (entry 2 of 4: two before, one after).
  const Links untouched = {{kRoleNone, 0}, {kRoleNone, 0}, {kRoleNone, 0}};
  const struct {
    const char* what;
    u32 progress;
    Links links;
  } rooms[] = {{"567 bytes", 0, untouched},
               {"without this console", 0, untouched},
               {"this console twice", 0, untouched},
               {"a MAC twice", 0, untouched},
               {"playable", 6, {{1, 0x21}, {1, 0x22}, {0, 0x24}}}};
  // Each room leaves seven words, the progress and three links of two words. The refused rooms
  // come first, so their untouched links also show that none of them was applied in part before
  // being turned down.
  for (const auto& room : rooms) {
    EXPECT_EQ(w.next(), room.progress) << room.what;
    EXPECT_EQ(links_of(w), room.links) << room.what;
  }
  EXPECT_EQ(room_of(w), (std::vector<u32>{0x21, 0x22, 1, 0x24})) << "the room taken";
  EXPECT_EQ(w.next(), kEndOfPhase);

  EXPECT_EQ(w.next(), 1u) << "the peer heard";
  EXPECT_EQ(w.next(), 127u) << "a nickname filling its field is cut at 127";
  // Accepts: a symbol outside the 62, seven bytes, then a name.
  const struct {
    const char* what;
    std::string name;
  } accepts[] = {{"ab!defgh", names[2]}, {"seven bytes", names[2]}, {"Zz09Yy18", "Zz09Yy18"}};
  for (const auto& accept : accepts) {
    EXPECT_EQ(w.next(), 2u) << accept.what << ": asked";
    // The expected state follows from the name: the two malformed accepts keep names[2] and give
    // 5, while the well-formed one replaces it and stays at 2. Only the established event after
    // the loop brings 6.
    EXPECT_EQ(w.next(), accept.name == names[2] ? 5u : 2u) << accept.what;
    EXPECT_EQ(name_of(w), accept.name) << accept.what;
  }
  EXPECT_EQ(w.next(), 6u) << "established: matched";
  EXPECT_EQ(links_of(w), (Links{{0, 0x30}, {kRoleNone, 0}, {kRoleNone, 0}}));
  EXPECT_EQ(w.next(), kEndOfPhase);

  EXPECT_EQ(w.next(), 0u) << "a request of another game mode is not kept";
  // Pairs of room members and peers. The room counts this console as well, so it is one ahead of
  // the peers; the repeated last pair is the refused fifth console.
  const std::vector<std::pair<u32, u32>> filling = {{2, 1}, {3, 2}, {4, 3}, {4, 3}};
  for (const auto& [room, peers] : filling) {
    EXPECT_EQ(w.next(), room) << "room members";
    EXPECT_EQ(w.next(), peers) << "peers: a fifth console is refused";
  }
  EXPECT_EQ(room_of(w), (std::vector<u32>{1, 0x41, 0x42, 0x43}));
  const Links joined = {{0, 0x41}, {0, 0x42}, {0, 0x43}};
  EXPECT_EQ(links_of(w), joined);
  // Once 0x41 leaves, the room closes up but the links do not, so a room index and a link index no
  // longer name the same console: 0x42 is now room entry 1 and still link 1, where link 0 remains
  // 0x41.
  EXPECT_EQ(room_of(w), (std::vector<u32>{1, 0x42, 0x43, 0})) << "entry 1 left: packed";
  EXPECT_EQ(links_of(w), joined) << "the links keep the order of joining";
  EXPECT_EQ(w.next(), 2u) << "the peer forgotten";
  EXPECT_EQ(w.next(), kEndOfPhase);
}

// The station as a pair accepting the copy's request with its group name.
void accept_naming_group(MatchingSide& s, const talvok::MatchingNotice& n) {
  if (n.event != talvok::kMatchingRequest) return;
  // Selecting the MAC that sent the request accepts it. The option is the eight characters alone,
  // with no terminator.
  s.matching->select_target(s.id, n.mac, std::vector<u8>(kPeerGroup.begin(), kPeerGroup.end()));
}

TEST(AdhocMatchingBooted, APairAsksTheStationAndTakesItsGroupName) {
  MatchingSide side;
  side.on_notice = accept_naming_group;
  const CopyRun run = play(1, side);
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  Words w{run.words};
  EXPECT_EQ(w.next(), 1u) << "the group joined";
  EXPECT_EQ(w.next(), 1u) << "the pair start";
  EXPECT_EQ(w.next(), 1u) << "a matching context";
  EXPECT_EQ(w.next(), 1u) << "the station heard";
  EXPECT_EQ(w.next(), 1u) << "its nickname";
  EXPECT_EQ(w.next(), 2u) << "asked";
  EXPECT_EQ(w.next(), 1u) << "matched";
  EXPECT_EQ(name_of(w), kPeerGroup);
  EXPECT_EQ(links_of(w), (Links{{0, 2}, {kRoleNone, 0}, {kRoleNone, 0}}));
  EXPECT_EQ(w.next(), kEndOfPhase);
  EXPECT_EQ(side.options_of(talvok::kMatchingRequest), (std::vector<std::vector<u8>>{{}}))
      << "a pair asks with no option";
  EXPECT_EQ(side.options_of(talvok::kMatchingEstablished).size(), 1u);
}

// The station as a client asking the copy's room once it hears the copy.
void ask_host(MatchingSide& s, const talvok::MatchingNotice& n) {
  // Hellos repeat, but only the first from the copy is answered with a request: the current notice
  // is not yet in `seen`, so the list is empty just that once. Recording before the callback would
  // mean that the station never asks.
  if (n.event == talvok::kMatchingHello && n.mac == talvok::station_mac(0) && s.options_of(talvok::kMatchingHello).empty()) {
    s.matching->select_target(s.id, n.mac, s.own_hello);
  }
}

TEST(AdhocMatchingBooted, AHostTakesTheStationAndItsAcknowledgedFinalRoomSettlesMatching) {
  MatchingSide side;
  side.mode = kPlatformClient;
  side.on_notice = ask_host;
  const CopyRun run = play(2, side);
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  Words w{run.words};
  EXPECT_EQ(w.next(), 1u) << "the group joined";
  EXPECT_EQ(w.next(), 1u) << "the host start";
  EXPECT_EQ(room_of(w), (std::vector<u32>{1, 0, 0, 0})) << "the host is entry 0";
  const std::string name = name_of(w);
  EXPECT_TRUE(is_group_name(name)) << name;
  EXPECT_EQ(w.next(), 1u) << "the station joined the room";
  EXPECT_EQ(room_of(w), (std::vector<u32>{1, 2, 0, 0}));
  EXPECT_EQ(links_of(w), (Links{{0, 2}, {kRoleNone, 0}, {kRoleNone, 0}}));
  EXPECT_EQ(w.next(), 1u) << "the final room sent";
  EXPECT_EQ(w.next(), 1u) << "acknowledged: matched";
  EXPECT_EQ(links_of(w), (Links{{0, 2}, {kRoleNone, 0}, {kRoleNone, 0}}));
  EXPECT_EQ(w.next(), kEndOfPhase);
  EXPECT_EQ(side.options_of(talvok::kMatchingAccept),
            (std::vector<std::vector<u8>>{std::vector<u8>(name.begin(), name.end())}))
      << "the accept names the host's group";
  const auto rooms = side.options_of(talvok::kMatchingData);
  // Must stop the test here, since rooms[0] does not exist when no room arrived. The comparison
  // below covers all 568 bytes, including the zero padding and the two free entries.
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms[0], final_room({{talvok::station_mac(0), "Player 1", kTag}, {talvok::station_mac(1), "Player 2", kTag}}))
      << "kind 1, the host then the station with their nicknames";
}

// The room already holds this console and three others, so the station's request has no entry left
// to take.
TEST(AdhocMatchingBooted, AHostWithFourMembersRefusesTheStationAsRoomFull) {
  MatchingSide side;
  side.mode = kPlatformClient;
  side.on_notice = ask_host;
  const CopyRun run = play(3, side);
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  Words w{run.words};
  EXPECT_EQ(w.next(), 1u) << "the group joined";
  EXPECT_EQ(w.next(), 1u) << "the host start";
  EXPECT_EQ(room_of(w), (std::vector<u32>{1, 0x51, 0x52, 0x53}));
  // The name is not checked here, but its eight words must be consumed to reach the next one.
  name_of(w);
  EXPECT_EQ(w.next(), 4u) << "the room unchanged";
  EXPECT_EQ(w.next(), 0u) << "the station not kept";
  EXPECT_EQ(w.next(), kEndOfPhase);
  const auto denials = side.options_of(talvok::kMatchingDeny);
  // At least one denial is required and only the first one's option is checked; the reason is four
  // little-endian bytes.
  ASSERT_FALSE(denials.empty());
  EXPECT_EQ(denials[0], (std::vector<u8>{1, 0, 0, 0})) << "reason 1";
  EXPECT_TRUE(side.options_of(talvok::kMatchingAccept).empty());
}

TEST(AdhocMatchingBooted, AClientJoinsTheStationsRoomAndTakesItsLinksFromTheFinalRoom) {
  MatchingSide side;
  side.mode = kPlatformHost;
  side.on_notice = [](MatchingSide& s, const talvok::MatchingNotice& n) {
    if (n.event == talvok::kMatchingRequest) {
      const std::string group = "Hst0Grp9";
      s.matching->select_target(s.id, n.mac, std::vector<u8>(group.begin(), group.end()));
    } else if (n.event == talvok::kMatchingEstablished) {
      // Once the copy has seen its matching established.
      s.later_steps = 300;
      // The MAC is copied into the action because the notice is gone by the time it runs. The copy
      // sits at entry 2 of the room sent, so the station and 0x33 become links of role 1 and 0x35
      // one of role 0. Nicknames and tags are left blank, as the checks after it use only the
      // MACs.
      s.later = [mac = n.mac](MatchingSide& side) {
        side.matching->send_data(side.id, mac,
                            final_room({{talvok::station_mac(1), "", 0}, {other_mac(0x33), "", 0},
                                               {talvok::station_mac(0), "", 0}, {other_mac(0x35), "", 0}}));
      };
    }
  };
  const CopyRun run = play(4, side);
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  Words w{run.words};
  EXPECT_EQ(w.next(), 1u) << "the group joined";
  EXPECT_EQ(w.next(), 1u) << "the client start";
  EXPECT_EQ(w.next(), 1u) << "the host heard";
  EXPECT_EQ(w.next(), 2u) << "asked";
  EXPECT_EQ(w.next(), 1u) << "established";
  EXPECT_EQ(w.next(), 1u) << "joined";
  EXPECT_EQ(name_of(w), "Hst0Grp9");
  EXPECT_EQ(w.next(), 1u) << "the final room: matched";
  EXPECT_EQ(room_of(w), (std::vector<u32>{2, 0x33, 1, 0x35}));
  EXPECT_EQ(links_of(w), (Links{{1, 2}, {1, 0x33}, {0, 0x35}})) << "entry 2 of 4";
  EXPECT_EQ(w.next(), kEndOfPhase);
  const auto requests = side.options_of(talvok::kMatchingRequest);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], hello("Player 1", kTag)) << "the client asks with its hello";
}

}  // namespace

namespace {

talvok::AdhocGroupName group_of(const std::string& name) {
  talvok::AdhocGroupName group{};
  // Copies at most eight characters over a zeroed name: "QRN7sit" has seven, so the last byte
  // stays 0, and an eight-character name has no terminator.
  std::memcpy(group.data(), name.data(), std::min<std::size_t>(name.size(), 8));
  return group;
}

TEST(AdhocControlBooted, AWirelessGameMovesFromTheLobbyThroughMatchingIntoThePrivateGroup) {
  // The test station waits in the lobby group of a pair in sub-mode 2 and accepts the copy.
  MatchingSide side;
  // This handler answers with kPeerGroup, which is why the table below spells that name one letter
  // per row as the private group.
  side.on_notice = accept_naming_group;
  const CopyRun run = adhoc_test::play(game_adhoc_matching_booted_program_program(), 5,
                                       [&](TestStation& peer, u64) { side.step(peer.matching()); },
                                       group_of("QRN7sit"));
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  Words w{run.words};
  const std::vector<std::pair<u32, const char*>> order = {
      {1, "AdhocStart"},
      {0xFFFFFFFF, "a request without the disconnected event"},
      {0, "progress: nothing issued"},
      {0x1234, "the error taken"},
      {0, "taken once"},
      {1, "the lobby connect issued"},
      {5, "progress 5"},
      {1, "connected"},
      {0, "after connect: the state query's result"},
      {15, "matching started"},
      {1, "the station heard in the lobby"},
      {1, "the station in the sub-mode 2 lobby"},
      {1, "matched"},
      {'G', "the private group named by the station"}, {'r', ""}, {'p', ""}, {'1', ""},
      {'N', ""}, {'a', ""}, {'m', ""}, {'e', ""},
      {0, "the lobby left"},
      {10, "progress 10"},
      {0, "matching stopped"},
      {1, "disconnected"},
      {0, "the private group connect issued"},
      {11, "progress 11"},
      {1, "connected"},
      {0, "after connect: the state query's result"},
      {16, "in the private group"},
      {1, "the control state"},
      {0, "reason 7 disconnects"},
      {12, "progress 12"},
      {1, "and keeps matching"},
      {0xFFFFFFFF, "the handler removed"},
      {kEndOfPhase, "the end"}};
  // A mismatch does not stop the loop, so a failing run reports every differing row with its
  // label.
  for (const auto& [want, what] : order) EXPECT_EQ(w.next(), want) << what;
}

}  // namespace

namespace {

TEST(AdhocControlBooted, WithoutTheAirTheStartFailsWithTheNetworksRefusal) {
  const CopyRun run = adhoc_test::run_copy(game_adhoc_matching_booted_program_program(), nullptr, 6);
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  const std::vector<u32> want = {0, 0x8041020B, 0, 0xFFFFFFFF, kEndOfPhase};
  // Must come before the comparison, which copies five words from the start and would read past
  // the end of a shorter record. Extra words after the marker are allowed.
  ASSERT_GE(run.words.size(), want.size());
  EXPECT_EQ(std::vector<u32>(run.words.begin(), run.words.begin() + 5), want)
      << "AdhocStart 0, the refusal left for the script, no control state, no handler";
}

}  // namespace
