// Bytes as lobby messages from the server to a station that relays and watches: each piece (a
// length byte, then that many bytes) is parsed and handled by its kind; when the first byte is
// even the piece gets the "TNL1 " prefix and one of the handled kinds, so the handlers see it.
#include <array>
#include <cstdint>

#include "support/fuzz_reader.h"
#include "live_view_fuzz_station.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const char*, 5> KINDS = {"LIVES", "LIVE_OK", "SPECTATING", "ERROR", "OTHER"};
  FuzzReader in{data, size};
  talvok::SpectateState state(fuzz_station_system());
  state.relay_game_begin("a1b2c3d4", talvok::LiveMatchInfo{}, "header");
  talvok::LiveMatch match;
  match.id = "a1b2c3d4";
  state.spectate_join(match);
  while (in.at < in.size) {
    const std::uint32_t choice = in.byte();
    const std::size_t length = in.byte();
    std::string message;
    if ((choice & 1) == 0) message = std::string("TNL1 ") + KINDS[(choice >> 1) % KINDS.size()] + "\n";
    for (std::size_t i = 0; i < length && in.at < in.size; ++i) message.push_back(static_cast<char>(in.byte()));
    state.receive_from_server(message);
    state.run_pass(0);
    bool fresh = false;
    state.spectate_live_matches(fresh);
  }
  return 0;
}
