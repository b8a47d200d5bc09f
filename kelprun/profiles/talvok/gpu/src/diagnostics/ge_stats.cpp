/*
 * Builds a text report of the GE's list totals, followed by one line for each list still queued,
 * in queue order, and prints it to stdout. The text is made apart from the printing, and neither
 * changes the GE state.
 */
#include <cstdio>
#include <string>

#include "kelprun/format.h"
#include "talvok/gpu/ge.h"

namespace talvok {

std::string ge_stats_text() {
  const GeState& ge = ge_state();
  std::string text = "GE: " + std::to_string(ge.lists_enqueued) + " lists enqueued, " +
                     std::to_string(ge.lists_completed) + " completed, " +
                     std::to_string(ge.commands_walked) + " commands walked, " +
                     std::to_string(ge.finish_callbacks_raised) + " finish and " +
                     std::to_string(ge.signal_callbacks_raised) + " signal callbacks raised, " +
                     std::to_string(ge.queue.size()) + " still queued\n";
  for (const u32 id : ge.queue) {
    // The queue holds ids, not lists, and an id is used directly as the index, so a queued id must
    // stay valid in `lists`.
    const GeList& list = ge.lists[id];
    text += "  list " + std::to_string(id) + " " + ge_list_status_name(list.status) +
            " start=" + kelprun::format_hex32(list.start) + " pc=" + kelprun::format_hex32(list.pc) +
            " stall=" + kelprun::format_hex32(list.stall);
    if (list.handler_running != 0) text += " (handler running)";
    text += "\n";
  }
  return text;
}

void ge_stats() { std::fputs(ge_stats_text().c_str(), stdout); }

}  // namespace talvok
