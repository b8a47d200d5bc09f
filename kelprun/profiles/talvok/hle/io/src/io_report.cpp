#include <cstdio>

#include "talvok/io/disc_state.h"
#include "talvok/io/io.h"

namespace talvok {

std::string io_statistics_text() {
  const DiscImageState& state = disc_state();
  const IoCounters& c = state.counters;
  u64 open = 0;
  std::string descriptors;
  for (u32 n = 0; n < kDescriptorCount; ++n) {
    const FileDescriptor& d = state.descriptors[n];
    if (!d.open) continue;
    ++open;
    descriptors += "  fd " + std::to_string(n) + " \"" + d.path + "\" at " +
                   std::to_string(d.position) + " of " + std::to_string(d.size) +
                   (d.block_device ? " sectors\n" : " bytes\n");
  }
  return "IO: " + std::to_string(c.opens) + " opens (" + std::to_string(c.failed_opens) +
         " failed), " + std::to_string(c.closes) + " closes, " + std::to_string(open) +
         " files open, " + std::to_string(c.reads) + " reads (" + std::to_string(c.bytes_read) +
         " bytes), " + std::to_string(c.seeks) + " seeks, " + std::to_string(c.stats) +
         " stats, " + std::to_string(c.async_reads) + " async reads, " +
         std::to_string(c.async_waits) + " async waits, " + std::to_string(c.async_polls) +
         " async polls\n" + descriptors;
}

void print_io_statistics() { std::fputs(io_statistics_text().c_str(), stdout); }

}  // namespace talvok
