/*
 * Keeps the utility library's state and its host hooks in one static object, made on first use,
 * and turns its counters into a text report. Callers get references to that object, so a change
 * made through utility_state() is what the report and later callers see. A reset replaces state
 * and hooks together.
 */
#include "talvok/utility/utility_state.h"

#include <cstdio>
#include <utility>

#include "kelprun/format.h"
#include "talvok/utility/savedata_dialog.h"
#include "talvok/utility/utility.h"

namespace talvok {
namespace {

struct UtilityService {
  UtilityState state;
  UtilityHooks hooks;
};

UtilityService& service() {
  static UtilityService instance;
  return instance;
}

}  // namespace

const char* dialog_status_name(DialogStatus status) {
  static constexpr const char* kNames[] = {"none", "initialize", "running", "finished", "shutdown"};
  // The unsigned cast turns a negative status into a large index, so one comparison covers both
  // ends: 4 gives shutdown, 5 gives unknown.
  const auto index = static_cast<u32>(status);
  return index < std::size(kNames) ? kNames[index] : "unknown";
}

UtilityState& utility_state() { return service().state; }

void set_utility_hooks(UtilityHooks hooks) { service().hooks = std::move(hooks); }
const UtilityHooks& utility_hooks() { return service().hooks; }

// Assigns in place, so references handed out earlier stay valid but now show fresh values. The
// hooks go too and must be set again afterwards.
void reset_utility() { service() = UtilityService{}; }

std::string utility_stats() {
  const UtilityState& state = service().state;
  std::string out = "Utility: " + std::to_string(state.loaded_modules.size()) + " modules loaded (" +
                    std::to_string(state.failed_module_loads) + " failed loads)";
  for (const auto& [id, address] : state.loaded_modules) out += " " + kelprun::format_hex32(id);
  const SavedataDialog& dialog = state.savedata;
  const SavedataCounters& c = dialog.counters;
  out += "\nSavedata dialog: " + std::to_string(c.starts) + " starts (" + std::to_string(c.failed_starts) +
         " failed), " + std::to_string(c.status_polls) + " status polls, " + std::to_string(c.updates) +
         " updates, " + std::to_string(c.shutdowns) + " shutdowns, " + std::to_string(c.loads_without_data) +
         " no-data, " + std::to_string(c.saves_loaded) + " loaded, " + std::to_string(c.saves_written) +
         " written, status " + dialog_status_name(dialog.status);
  // The status none alone leaves out the mode and request; after a shutdown the last ones are
  // still printed.
  if (dialog.status != DialogStatus::kNone) {
    out += ", mode " + std::to_string(dialog.mode) + " (" + savedata_mode_name(dialog.mode) + "), request " +
           kelprun::format_hex32(dialog.request);
  }
  return out + "\n";
}

void print_utility_statistics() { std::fputs(utility_stats().c_str(), stdout); }

}  // namespace talvok
