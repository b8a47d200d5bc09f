/*
 * Builds a text report from the counters and the current state in audio_state(), and prints it to
 * standard output. audio_statistics_text writes the totals first, then lines for the reserved
 * channels and output2, then the SAS line; audio_stats prints the result. The state is read and
 * not changed.
 */
#include <cstdio>
#include <sstream>

#include "kelprun/format.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_state.h"

namespace talvok {

namespace {

void channel_lines(std::ostringstream& out, const AudioState& state) {
  for (u32 number = 0; number < kAudioChannels; ++number) {
    const AudioChannel& channel = state.channels[number];
    if (!channel.reserved) continue;
    out << "  channel " << number << " " << channel.sample_count << " samples, "
        << (channel.format == kAudioFormatMono ? "mono" : "stereo") << ", volume "
        << channel.left_volume << "/" << channel.right_volume << ", " << channel.remaining
        << " left to play";
    if (channel.waiting_thread != 0) out << ", thread " << channel.waiting_thread << " waiting";
    out << "\n";
  }
  const Output2Stream& stream = state.output2;
  if (stream.reserved) {
    // One volume is enough, because an output2 call sets both sides to the same value.
    out << "  output2 " << stream.sample_count << " samples, stereo, volume " << stream.left_volume
        << ", " << stream.queued << " buffers queued, " << stream.waiting.size()
        << " threads waiting\n";
  }
}

void sas_line(std::ostringstream& out, const SasState& sas) {
  out << "SAS: " << sas.inits << " inits";
  // The core settings appear once an init has succeeded; the count before them includes failed
  // ones.
  if (sas.initialised) {
    out << ", core " << kelprun::format_hex32(sas.core_address) << ", grain " << sas.grain
        << ", output mode " << sas.output_mode;
  }
  // Counted from the voices as they stand now, unlike the running totals around it.
  u32 playing = 0;
  for (const SasVoice& voice : sas.voices) playing += voice.on ? 1 : 0;
  out << ", " << sas.mixes << " mixes, " << sas.voice_sets << " voice sets, " << sas.key_ons
      << " key-ons, " << sas.key_offs << " key-offs, " << sas.voices_ended << " voices ended, "
      << playing << " playing; peak mixed sample " << sas.peak_mixed_sample << " (no reverb)\n";
}

}  // namespace

// Waits, refusals and releases cover channels and output2 together. Samples are counted per
// source: two channels that play through the same block of 64 add 128.
std::string audio_statistics_text() {
  const AudioState& state = audio_state();
  const AudioStatistics& s = state.stats;
  std::ostringstream out;
  out << "Audio: " << s.reserves << " channel reserves (" << s.failed_reserves << " failed";
  if (s.releases != 0) out << ", " << s.releases << " given back";
  out << "), "
      << s.channel_outputs << " channel outputs, " << s.output2_outputs << " output2 outputs ("
      << s.waited << " waited, " << s.refused << " refused as busy), " << s.blocks_played
      << " blocks played (" << s.samples_played << " samples), peak output sample "
      << s.peak_output_sample << "\n";
  channel_lines(out, state);
  sas_line(out, state.sas);
  return out.str();
}

void audio_stats() { std::fputs(audio_statistics_text().c_str(), stdout); }

}  // namespace talvok
