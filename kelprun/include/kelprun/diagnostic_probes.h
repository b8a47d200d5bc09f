#pragma once
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {

class Runtime;
struct RunSettings;

// The run loop's diagnostic switches a probe answers to. Before a call, the probes at its pc
// run in this order.
enum class ProbeSwitch : u8 { heap, request_alloc, world_stream, file_object };

bool probe_switch_on(const RunSettings& settings, ProbeSwitch which);
// Any of the switches is on: only then does the diagnostic loop look probes up.
bool any_probe_switch_on(const RunSettings& settings);

// A check the diagnostic loop makes before the call at one guest pc while its switch is on;
// false when it stopped the run (the call is then not made).
using ProbeCheck = std::function<bool(Runtime&, const RunSettings&, u32 pc)>;

struct DiagnosticProbe {
  std::string name;  // the guest address map's name for the pc
  u32 pc = 0;
  ProbeSwitch when = ProbeSwitch::heap;
  ProbeCheck check;
};

// A check the diagnostic loop makes after every call while its switch is on; `start` runs
// when a diagnostic loop starts, so what the check remembers lives for one run.
struct AfterCallProbe {
  std::string name;
  ProbeSwitch when = ProbeSwitch::heap;
  std::function<void()> start;
  std::function<void(const Runtime&, const RunSettings&, u32 pc, i32 uid_before)> check;
};

// The probes the program that knows the guest registers; the runtime itself knows no guest
// address.
class DiagnosticProbes {
 public:
  void add(DiagnosticProbe probe);
  void add(AfterCallProbe probe);
  void clear();
  // The probes at pc in switch order; empty (and nothing is added) for a pc nobody probes.
  std::span<const DiagnosticProbe> at(u32 pc) const;
  std::span<const AfterCallProbe> after_call() const { return after_call_; }
  // Every probe at a pc, by pc and then in switch order.
  std::vector<const DiagnosticProbe*> list() const;

 private:
  std::unordered_map<u32, std::vector<DiagnosticProbe>> by_pc_;
  std::vector<AfterCallProbe> after_call_;
};

// The process-wide registration (guest thread only), filled before the run loop starts.
DiagnosticProbes& diagnostic_probes();

}  // namespace kelprun
