/*
 * Writes the closing report from the counters in the shared DeterminismState, then closes both
 * logs and the record stream. It belongs after the last frame, since the probe logs nothing once
 * hook_log is null. The 60 Hz part appears only with that mode on.
 */
#include <cstdio>
#include <ios>
#include <ostream>

#include "determinism_state.h"
#include "talvok/determinism/determinism.h"

namespace talvok {
namespace {

void sixty_hz_summary(const DeterminismState& s, std::ostream& out) {
  out << "60 Hz pacing: the limiter's mode word set " << s.limiter_writes << " times; " << s.wait_rates_set
      << " script wait rates set to 0x80, " << s.stores_rescaled << " stores rescaled, " << s.stores_not_rescalable
      << " stores not rescalable by a factor\n"
      << "60 Hz tripwire (sites never seen to run):";
  for (std::size_t i = 0; i < kTripwireSites; ++i) {
    // A site that was not bound has address 0 and is listed by its number instead.
    const u32 site = s.sites.tripwire[i] != 0 ? s.sites.tripwire[i] : s.sites.tripwire_numbers[i];
    out << " " << std::hex << site << std::dec << " " << s.tripwire_runs[i];
  }
  out << "\n";
}

void developer_summary(const DeterminismState& s, std::ostream& out) {
  const bool recording = s.record_stream.is_open();
  // Prints only in developer mode, and only if the run played, recorded or hashed something.
  if (!s.developer || (!s.playing && !recording && s.hash_log == nullptr)) return;
  out << "Determinism:";
  if (recording) out << " " << s.reads_recorded << " controller reads recorded to " << s.record_path << ";";
  if (s.playing) {
    out << " " << s.reads_played << " controller reads played from " << s.play_path << ", " << s.reads_missing
        << " reads with no entry before its last frame;";
  }
  if (s.hash_log != nullptr) out << " " << s.frames_hashed << " frames hashed;";
  out << " the C library's clock " << (s.clock_fixed ? "fixed at 2010-01-01" : "the host's") << "\n";
}

}  // namespace

void print_determinism_summary(std::ostream& out) {
  DeterminismState& s = determinism_state();
  if (s.sixty_hz) sixty_hz_summary(s, out);
  developer_summary(s, out);
  out.flush();
  // Going through the addresses lets the loop null the members themselves, so a second call does
  // not close a file twice.
  for (std::FILE** file : {&s.hash_log, &s.hook_log}) {
    if (*file != nullptr) std::fclose(*file);
    *file = nullptr;
  }
  s.record_stream.close();
}

}  // namespace talvok
