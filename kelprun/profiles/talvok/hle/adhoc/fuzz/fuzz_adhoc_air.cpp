// Any datagram into a station with a listener, an open stream and a datagram socket: the
// station never fails loudly, and a datagram that decodes encodes to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "talvok/adhoc/adhoc_station.h"
#include "talvok/adhoc/air_wire.h"

namespace {

class NullLink final : public talvok::AirLink {
 public:
  void send(std::uint8_t, std::span<const std::uint8_t>) override {}
  bool receive(std::vector<std::uint8_t>&) override { return false; }
  void wait(int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto datagram = talvok::decode_air(bytes)) {
    if (talvok::encode_air(*datagram) != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) std::abort();
  }
  talvok::AirConfig config;
  config.station = 0;
  talvok::AdhocStation station(config, std::make_unique<NullLink>());
  station.ptp_listen(2000, 5776, 240000, 40, 1);
  const int opened = station.ptp_open(0, talvok::station_mac(1), 2000, 5776, 240000, 40);
  station.ptp_connect(opened, 2000000);
  station.pdp_create(2100, 4096);
  station.take_datagram(bytes);
  station.advance(1000000, 1);
  std::uint8_t out[64];
  for (const talvok::PtpSocket* socket : station.ptp_sockets()) {
    if (socket->receive_queue.size() > socket->buffer_size) std::abort();
    station.ptp_receive(socket->id, out);
  }
  return 0;
}
