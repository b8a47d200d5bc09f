#pragma once
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "talvok/adhoc/adhoc_station.h"

namespace talvok {

// The product code the stations of the tests play.
inline const AdhocProduct kProduct = {'U', 'L', 'T', 'E', 'S', 'T', '0', '1', 0};

// Stations of one process on real loopback sockets, on ports of their own for each test
// process; each station has its own virtual clock, the wall clock is the fixture's.
class AirBench {
 public:
  explicit AirBench(int count, kelprun::u32 loss_percent = 0) {
    for (int attempt = 0; attempt < 20 && stations.empty(); ++attempt) {
      base = static_cast<kelprun::u16>(30000 + ((::getpid() + attempt * 97) % 2000) * 16);
      open_all(count, loss_percent);
    }
    if (stations.empty()) throw std::runtime_error("no free ports for the air");
  }

  AdhocStation& operator[](int n) { return *stations[n]; }

  // Every station moves `micros` of virtual time on in `steps` even steps; wall time moves
  // with it (at least 1 ms a step).
  void run(kelprun::u64 micros, int steps = 100) {
    for (int i = 0; i < steps; ++i) {
      wall += std::max<kelprun::u64>(1, micros / steps / 1000);
      for (auto& s : stations) s->advance(s->now() + micros / steps, wall);
    }
  }
  // Only `n` moves (the others are stopped or slow).
  void run_one(int n, kelprun::u64 micros, kelprun::u64 wall_ms) {
    wall += wall_ms;
    stations[n]->advance(stations[n]->now() + micros, wall);
  }

  kelprun::u16 base = 0;
  kelprun::u64 wall = 1;
  std::vector<std::unique_ptr<AdhocStation>> stations;

 private:
  void open_all(int count, kelprun::u32 loss_percent) {
    std::vector<std::unique_ptr<AdhocStation>> opened;
    for (int n = 0; n < count; ++n) {
      auto link = open_loopback_link(base, static_cast<kelprun::u8>(n));
      if (!link) return;
      AirConfig config;
      config.station = static_cast<kelprun::u8>(n);
      config.base_port = base;
      config.loss_percent = loss_percent;
      opened.push_back(std::make_unique<AdhocStation>(config, std::move(link)));
    }
    stations = std::move(opened);
  }
};

inline AdhocGroupName group_name(const char* text) {
  AdhocGroupName name{};
  for (std::size_t i = 0; i < name.size() && text[i] != 0; ++i) name[i] = static_cast<kelprun::u8>(text[i]);
  return name;
}

}  // namespace talvok
