// Four registered senders on a step clock send whatever the input says (as it is, signed with
// the sender's own identity, or as a TNS1 datagram about one of the four senders' live
// matches), and the server passes after each. Every reply fits a client's buffer with rows of
// at most 96 bytes, and no request changes another player's record (except the standing that
// a result both players reported gives) or another sender's live match.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "talvok/lobby_server/lobby_service.h"
#include "talvok/lobby_server/lobby_store.h"
#include "talvok/lobby_wire/hex_text.h"
#include "talvok/lobby_wire/identity_token.h"
#include "talvok/lobby_wire/lobby_message.h"
#include "talvok/lobby_wire/spectate_datagram.h"

namespace {

struct Sender {
  std::string uuid;
  std::string token;
  talvok::UdpEndpoint at;
};

void check_reply(const talvok::OutDatagram& datagram) {
  if (datagram.bytes.size() > talvok::LOBBY_DATAGRAM_CAPACITY) std::abort();
  talvok::SpectateHeader header;
  if (talvok::read_spectate_header(datagram.bytes, header)) return;
  talvok::LobbyMessage message;
  if (!talvok::parse_lobby_message(datagram.bytes.data(), datagram.bytes.size(), message)) std::abort();
  for (const auto& [key, value] : message.fields) {
    if (value.size() > talvok::LOBBY_VALUE_LIMIT) std::abort();
  }
}

bool results_among(const std::vector<talvok::OutDatagram>& out) {
  for (const auto& datagram : out) {
    if (datagram.bytes.starts_with("TNL1 RANKED_RESULT\n")) return true;
  }
  return false;
}

std::string match_of(std::size_t sender) { return "0000000" + std::to_string(sender + 1); }

// The live rows an observer is sent, by match id; a fresh observer address each time keeps
// the reply budgets out of the way.
std::map<std::string, std::string> live_rows(talvok::LobbyService& service, kelprun::u64 now_ms, kelprun::u16& observer) {
  std::vector<talvok::OutDatagram> out;
  service.handle({0x7F000002u, ++observer}, talvok::build_lobby_message("LIVE_LIST", {}), now_ms, out);
  std::map<std::string, std::string> rows;
  talvok::LobbyMessage lives;
  if (out.size() != 1 || !talvok::parse_lobby_message(out[0].bytes.data(), out[0].bytes.size(), lives)) std::abort();
  for (const auto& [key, row] : lives.fields) {
    // The watcher count (the 11th column) may change with anyone's joining.
    std::size_t cut = 0;
    for (int column = 0; column < 10 && cut != std::string::npos; ++column) cut = row.find('|', cut + 1);
    if (key != "t") rows[row.substr(0, row.find('|'))] = row.substr(0, cut);
  }
  return rows;
}

// Bytes after the marker "S" become a TNS1 datagram: kind, game, which sender's match, then the
// payload.
std::string spectate_datagram(const std::string& payload) {
  std::string bytes;
  const auto at = [&](std::size_t i) { return i < payload.size() ? static_cast<kelprun::u8>(payload[i]) : 0; };
  talvok::spectate_header_datagram(bytes, static_cast<talvok::SpectateKind>(at(1) % 6 + 1),
                                   talvok::stream_id_of(match_of(at(2) & 3)), static_cast<kelprun::u16>(at(3) % 4));
  if (payload.size() > 4) bytes.append(payload, 4);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvok::LobbyStore store;
  kelprun::u64 random_state = 98;
  talvok::ServiceOptions options;
  options.random = [&random_state] { return random_state = random_state * 6364136223846793005ull + 1442695040888963407ull; };
  talvok::LobbyService service(store, options);
  std::vector<Sender> senders;
  kelprun::u64 now_ms = 1000;
  std::vector<talvok::OutDatagram> out;
  for (int i = 0; i < 4; ++i) {
    Sender sender;
    sender.uuid = talvok::hex_encode(std::string(16, static_cast<char>('a' + i)));
    sender.token = talvok::make_identity_token(sender.uuid, std::string(64, static_cast<char>('1' + i)));
    sender.at = {0x7F000001u, static_cast<kelprun::u16>(5000 + i)};
    const std::string registration = talvok::build_lobby_message(
        "REGISTER", {{"uuid", sender.uuid}, {"token", sender.token}, {"name", "P" + std::to_string(i)}});
    service.handle(sender.at, registration, now_ms, out);
    service.handle(sender.at, talvok::build_lobby_message("MATCH_LIVE", {{"id", match_of(senders.size())}, {"name1", "N"}}),
                   now_ms, out);
    senders.push_back(sender);
  }
  kelprun::u16 observer = 0;
  std::size_t at = 0;
  while (at + 2 <= size) {
    const std::uint8_t control = data[at];
    const std::size_t length = std::min<std::size_t>(data[at + 1] * 16u + 15u, size - at - 2);
    std::string payload(reinterpret_cast<const char*>(data + at + 2), length);
    at += 2 + length;
    const Sender& sender = senders[control & 3];
    now_ms += (control >> 2 & 0x1F) * 250;
    std::string bytes = payload;
    talvok::LobbyMessage message;
    if (payload.starts_with("S")) {
      bytes = spectate_datagram(payload);
    } else if ((control & 0x80) != 0 && talvok::parse_lobby_message(("TNL1 " + payload).data(), payload.size() + 5, message)) {
      talvok::LobbyFields fields = {{"uuid", sender.uuid}, {"token", sender.token}};
      for (const auto& field : message.fields) fields.push_back(field);
      bytes = talvok::build_lobby_message(message.kind, fields);
    }
    std::vector<talvok::PlayerRecord> before;
    for (const Sender& s : senders) before.push_back(*store.find(s.uuid));
    const std::map<std::string, std::string> rows_before = live_rows(service, now_ms, observer);
    out.clear();
    service.handle(sender.at, bytes, now_ms, out);
    service.pass(now_ms, out);
    for (const auto& datagram : out) check_reply(datagram);
    for (const auto& [id, row] : live_rows(service, now_ms, observer)) {
      const auto before = rows_before.find(id);
      if (id != match_of(static_cast<std::size_t>(&sender - senders.data())) && before != rows_before.end() &&
          before->second != row) {
        std::abort();
      }
    }
    for (std::size_t i = 0; i < senders.size(); ++i) {
      if (&senders[i] == &sender) continue;
      const talvok::PlayerRecord& after = *store.find(senders[i].uuid);
      if (after.name != before[i].name || after.tag != before[i].tag || after.token_hash != before[i].token_hash) std::abort();
      if (!(after.standing == before[i].standing) && !results_among(out)) std::abort();
    }
  }
  return 0;
}
