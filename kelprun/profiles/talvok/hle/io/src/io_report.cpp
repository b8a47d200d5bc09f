/*
 * Builds the exit report from the shared disc state and the merge configuration, and changes
 * neither. The line of call counters comes first, then the merge's status with its held bits and
 * packs, then a line for each descriptor still open.
 */
#include <cstdio>

#include "talvok/io/disc_state.h"
#include "talvok/io/io.h"
#include "kelprun/format.h"
#include "talvok/merge/merge_config.h"

namespace talvok {

namespace {

// The merge's status and tables; a merge in force only through the built-in patches says so
// beside a status that reads as off.
std::string merge_report() {
  const MergeConfig& merge = merge_config();
  std::string text = "Merge: " + merge.status;
  if (merge.on) {
    if (!merge.status.starts_with("on, from ")) text += "; on for built-in patches";
    text += "; " + std::to_string(merge.words_changed) + " of " + std::to_string(merge.memory_words.size()) +
            " memory words changed";
  }
  text += "\n";
  // Holds and packs are listed even when the merge is off; empty tables add no lines.
  for (const MergeHold& hold : merge.holds) {
    text += "  held bits " + kelprun::format_hex32(hold.address) + " mask " + kelprun::format_hex32(hold.bits) +
            ": set " + std::to_string(hold.times) + " times\n";
  }
  for (const MergePack& pack : merge.packs) {
    text += "  pack \"" + pack.path + "\": " + std::to_string(pack.entries_rewritten) +
            " sector.lst entries rewritten, " + std::to_string(pack.patches.size()) + " words changed, " +
            std::to_string(pack.reads) + " reads, " + std::to_string(pack.sectors_read) + " sectors\n";
  }
  return text;
}

}  // namespace

std::string io_statistics_text() {
  const DiscImageState& state = disc_state();
  const IoCounters& c = state.counters;
  u64 open = 0;
  std::string descriptors;
  for (u32 n = 0; n < kDescriptorCount; ++n) {
    const FileDescriptor& d = state.descriptors[n];
    // Reads the table directly and not through descriptor(), which would settle a finished
    // asynchronous read and so change the state being reported.
    if (!d.open) continue;
    ++open;
    // Position and size share a unit, sectors for the block device and bytes for a file, as in "at
    // 2048 of 5000 bytes".
    descriptors += "  fd " + std::to_string(n) + " \"" + d.path + "\" at " +
                   std::to_string(d.position) + " of " + std::to_string(d.size) +
                   (d.block_device ? " sectors\n" : " bytes\n");
  }
  // The byte total also covers asynchronous reads, because the shared read core adds to it, while
  // the read count beside it leaves them to their own figure.
  return "IO: " + std::to_string(c.opens) + " opens (" + std::to_string(c.failed_opens) +
         " failed), " + std::to_string(c.closes) + " closes, " + std::to_string(open) +
         " files open, " + std::to_string(c.reads) + " reads (" + std::to_string(c.bytes_read) +
         " bytes), " + std::to_string(c.seeks) + " seeks, " + std::to_string(c.stats) +
         " stats, " + std::to_string(c.async_reads) + " async reads, " +
         std::to_string(c.async_waits) + " async waits, " + std::to_string(c.async_polls) +
         " async polls\n" + merge_report() + descriptors;
}

void print_io_statistics() { std::fputs(io_statistics_text().c_str(), stdout); }

}  // namespace talvok
