// Bytes as TNS1 datagrams of kinds 1-6 for a station that relays and watches: the first four
// bytes pick the stream id both sides use and the game the watcher waits for, every later piece
// (a length byte, then that many bytes) is one datagram whose magic and version are put right
// when its first byte is even, and each goes through both steps.
#include <cstdint>

#include "support/fuzz_reader.h"
#include "live_view_fuzz_station.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzReader in{data, size};
  talvok::SpectateState state(fuzz_station_system());
  const std::string id = talvok::hex16(in.word()).substr(8);
  state.relay_game_begin(id, talvok::LiveMatchInfo{}, std::string(2500, 'h'));
  for (kelprun::u32 tick = 0; tick < 70; ++tick) state.relay_tick(tick, talvok::SpectateTick{tick & 15, {}, tick % 2 == 0, {}});
  talvok::LiveMatch match;
  match.id = id;
  state.spectate_join(match);
  const kelprun::u32 wanted = in.byte() % 4 + 1;
  state.receive_from_server("TNL1 SPECTATING\nid=" + id + "\ngame=" + std::to_string(wanted) + "\n");
  while (in.at < in.size) {
    const std::size_t length = in.byte();
    std::string datagram;
    for (std::size_t i = 0; i < length && in.at < in.size; ++i) datagram.push_back(static_cast<char>(in.byte()));
    if (!datagram.empty() && (static_cast<unsigned char>(datagram[0]) & 1) == 0 && datagram.size() >= 6) {
      datagram.replace(0, 4, talvok::SPECTATE_MAGIC);
      datagram[5] = static_cast<char>(talvok::SPECTATE_VERSION);
    }
    state.receive_from_server(datagram);
    state.run_pass(0);
    talvok::SpectateTick tick;
    kelprun::u32 final_ticks = 0;
    const talvok::WatchStatus status = state.spectate_status();
    if (status.ticks_held > 0) state.spectate_tick(status.ticks_held - 1, 0, tick, final_ticks);
    std::string header;
    state.spectate_take_game_header(header, 0);
  }
  return 0;
}
