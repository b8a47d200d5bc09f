/*
 * Keeps probes by guest pc, next to a separate list of after-call probes, and tells which settings
 * switch a probe on. add() keeps the probes of one pc sorted by switch, so at() can hand them out
 * without sorting.
 */
#include "kelprun/diagnostic_probes.h"

#include <algorithm>
#include <utility>

#include "kelprun/run_diagnostics.h"

namespace kelprun {

bool probe_switch_on(const RunSettings& settings, ProbeSwitch which) {
  switch (which) {
    case ProbeSwitch::heap:
      return settings.heap;
    case ProbeSwitch::request_alloc:
      return settings.request_alloc;
    case ProbeSwitch::world_stream:
      return settings.world_stream;
    case ProbeSwitch::file_object:
      return settings.file_object;
  }
  return false;
}

// Has to name the same switches as probe_switch_on().
bool any_probe_switch_on(const RunSettings& settings) {
  return settings.heap || settings.request_alloc || settings.world_stream || settings.file_object;
}

void DiagnosticProbes::add(DiagnosticProbe probe) {
  std::vector<DiagnosticProbe>& at_pc = by_pc_[probe.pc];
  // Finds the first probe with a later switch, so probes with an equal switch stay in the order
  // they were added.
  const auto later = std::upper_bound(at_pc.begin(), at_pc.end(), probe.when,
                                      [](ProbeSwitch when, const DiagnosticProbe& p) { return when < p.when; });
  at_pc.insert(later, std::move(probe));
}

void DiagnosticProbes::add(AfterCallProbe probe) { after_call_.push_back(std::move(probe)); }

void DiagnosticProbes::clear() {
  by_pc_.clear();
  after_call_.clear();
}

// The span looks into the stored vector and does not outlive a later add() at this pc or a
// clear().
std::span<const DiagnosticProbe> DiagnosticProbes::at(u32 pc) const {
  const auto it = by_pc_.find(pc);
  if (it == by_pc_.end()) return {};
  return it->second;
}

std::vector<const DiagnosticProbe*> DiagnosticProbes::list() const {
  std::vector<const DiagnosticProbe*> all;
  for (const auto& [pc, probes] : by_pc_) {
    for (const DiagnosticProbe& probe : probes) all.push_back(&probe);
  }
  // Stable, so equal probes keep their order.
  std::stable_sort(all.begin(), all.end(), [](const DiagnosticProbe* a, const DiagnosticProbe* b) {
    return a->pc != b->pc ? a->pc < b->pc : a->when < b->when;
  });
  return all;
}

DiagnosticProbes& diagnostic_probes() {
  static DiagnosticProbes probes;
  return probes;
}

}  // namespace kelprun
