/*
 * Builds a text summary of ATRAC activity: one line of running totals, then a line for each id in
 * use. Totals and slot data come from the shared AtracState, while playback positions are read
 * from each id's context in guest memory at the time of the call. The text is returned to the
 * caller or printed to stdout.
 */
#include <cstdio>
#include <sstream>

#include "kelprun/runtime.h"
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/atrac_state.h"

namespace talvok {

std::string atrac_statistics_text(const kelprun::GuestMemory& memory) {
  const AtracState& state = atrac_state();
  const AtracCounters& c = state.counters;
  std::ostringstream out;
  out << "ATRAC: " << c.ids_allocated << " ids allocated, " << c.data_sets << " data sets, " << c.stream_adds
      << " stream adds (" << c.stream_bytes << " bytes), " << c.decode_calls << " decode calls, "
      << c.frames_decoded << " frames and " << c.samples_decoded << " samples decoded, " << c.frames_failed
      << " frames failed, " << c.decoders_created << " decoders created, peak sample " << c.peak_sample << "\n";
  for (u32 id = 0; id < kAtracIds; ++id) {
    if (!state.ids[id].in_use) continue;
    const AtracContextInfo info = read_context_info(memory, state.ids[id].context);
    // The name comes from the slot's codec, and any value other than ATRAC3plus prints as ATRAC3.
    out << "  id " << id << " (" << (state.codecs[id] == static_cast<i32>(kCodecAtrac3plus) ? "ATRAC3plus" : "ATRAC3")
        << "): state " << atrac_state_name(info.state) << ", next sample " << info.next_sample << " of "
        << info.end_sample << ", file offset " << info.current_offset << " of " << info.file_end << ", buffered "
        << info.buffered << " bytes, loop num " << info.loop_count << "\n";
  }
  return out.str();
}

void atrac_stats(kelprun::Runtime& runtime) { std::fputs(atrac_statistics_text(runtime.memory).c_str(), stdout); }

}  // namespace talvok
