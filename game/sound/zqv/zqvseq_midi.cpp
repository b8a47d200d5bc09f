// MIDI event lists: channel messages with running status become port events (notes with
// sustain and mono, controllers, programs, bends), meta events set the tempo or end the
// unit, controller 99 loops and posts markers.
#include "sound/zqv/zqvport.h"
#include "sound/zqv/zqvseq_state.h"

namespace {

// Decodes one MIDI event per call, from memory or stream alike, through zqvSeqPeek and zqvSeqRead.
// zqvSeqMidiEvent settles the status byte, posts a marker if the message is in range, and hands
// the data bytes to a handler that sends port events or changes the unit. Sustain, mono and data
// entry are kept per channel in the unit, so later events depend on earlier ones. Delta times are
// not read here; the caller reads them between events.
constexpr int kMetaBytesRead = 256;

void event(const ZqvSeqUnit* u, int32_t type, int32_t a, int32_t b = 0, int32_t c = 0) {
  const int32_t e[4] = {type, a, b, c};
  zqvPortCommand(u->port, e);
}

uint16_t bit(int channel) { return static_cast<uint16_t>(1u << channel); }

// A variable-length number of at most 4 kept bytes; longer ones are skipped to their end.
uint32_t length(ZqvSeqUnit* u) {
  uint32_t value = 0;
  for (int n = 0;; ++n) {
    const int b = zqvSeqRead(u);
    if (b < 0) break;
    if (n < 4) value = value << 7 | static_cast<uint32_t>(b & 0x7f);
    if ((b & 0x80) == 0) break;
  }
  return value;
}

// The note's key joins channel and key number, so key 60 on channel 2 is 0x0200003c, and the
// note-off must build the same value to find it. A note-on with velocity 0 counts as a note-off.
void note(ZqvSeqUnit* u, int status, int channel) {
  const int key = zqvSeqRead(u) & 0x7f;
  const int velocity = zqvSeqRead(u) & 0x7f;
  const int32_t unit_key = channel << 24 | key;
  if ((status & 0xf0) == 0x90 && velocity > 0) {
    if ((u->mono & bit(channel)) != 0) event(u, kZqvEvStopChannel, channel);
    // Velocity is scaled by 32, so 100 becomes 3200 and 127 becomes 4064.
    event(u, kZqvEvMidiNote, unit_key, key, velocity * 32);
    return;
  }
  // With the pedal down the note-off is dropped; lifting it, controller 64 below 64, sends an off
  // for the whole channel instead.
  if ((u->sustain & bit(channel)) != 0) return;
  event(u, kZqvEvNoteOff, unit_key, 0);
}

int controller(ZqvSeqUnit* u, int channel, uint32_t start) {
  const int number = zqvSeqRead(u) & 0x7f;
  const int value = zqvSeqRead(u) & 0x7f;
  if (number >= u->ctrl_low && number <= u->ctrl_high)
    zqvSeqMarker(u, (0xb0 + channel) << 16 | number << 8 | value);
  // Controllers 6, 96 and 97 prepare this value and controller 99 uses it, so they must come first
  // on the same channel. Entry 2 and then 99 with value 20 starts a loop that plays three times;
  // entry 0 loops without end.
  uint8_t& entry = u->data_entry[channel];
  switch (number) {
    case 0: event(u, kZqvEvController, channel, 0, value); break;
    case 6: entry = static_cast<uint8_t>(value); break;
    case 7: event(u, kZqvEvController, channel, 2, value); break;
    case 10: event(u, kZqvEvController, channel, 4, value); break;
    case 11: event(u, kZqvEvController, channel, 3, value); break;
    case 64:
      if (value >= 64) {
        u->sustain |= bit(channel);
      } else if ((u->sustain & bit(channel)) != 0) {
        u->sustain &= static_cast<uint16_t>(~bit(channel));
        event(u, kZqvEvChannelOff, channel, 0);
      }
      break;
    case 96: ++entry; break;
    case 97: --entry; break;
    case 99:
      if (value == 20) zqvSeqLoopStart(u, entry);
      if (value == 22) zqvSeqMarker(u, entry);
      // Passes the event's first byte, to which the loop end returns while it waits for a sync
      // signal.
      if (value == 30) return zqvSeqLoopEnd(u, start);
      break;
    case 120: event(u, kZqvEvStopChannel, channel); break;
    case 121: event(u, kZqvEvResetChannel, channel); break;
    case 123: event(u, kZqvEvChannelOff, channel, 0); break;
    case 126: u->mono |= bit(channel); break;
    case 127: u->mono &= static_cast<uint16_t>(~bit(channel)); break;
    default: break;
  }
  return kZqvSeqGoOn;
}

// A meta event: its type, its size, then its data, of which at most 256 bytes are looked at;
// the rest is skipped so that it is never read as events.
int meta(ZqvSeqUnit* u) {
  const int type = zqvSeqRead(u);
  const uint32_t size = length(u);
  uint32_t tempo = 0;
  for (uint32_t n = 0; n < size; ++n) {
    if (n >= kMetaBytesRead && u->source == kZqvSeqMemory) {
      const uint32_t left = static_cast<uint32_t>(zqvSeqLeft(u));
      // Jumps over the rest but not past the end of the list: with size 1000 and enough bytes
      // left, 256 are read and 744 skipped. Streams are read byte by byte, so that missing data is
      // noticed.
      u->position += size - n < left ? size - n : left;
      break;
    }
    const int b = zqvSeqRead(u);
    if (b < 0) break;
    if (n < 3) tempo = tempo << 8 | static_cast<uint32_t>(b);
  }
  if (type == 0x2f) {
    u->ended = 1;
    return kZqvSeqStop;
  }
  // The first three bytes are microseconds per quarter note: 07 A1 20 is 500000, which with
  // division 480 gives about 1041.7 us a tick.
  if (type == 0x51 && size >= 3) u->tick_length = static_cast<float>(tempo) / static_cast<float>(u->division > 0 ? u->division : 1);
  return kZqvSeqGoOn;
}

bool in_range(int v, int low, int high) { return v >= low && v <= high; }

}  // namespace

extern "C" {

int zqvSeqMidiEvent(ZqvSeqUnit* u) {
  const uint32_t start = u->position;
  int status = zqvSeqPeek(u, 0);
  if (status < 0) return kZqvSeqStop;
  if ((status & 0x80) != 0) {
    zqvSeqRead(u);
    // Meta events, from 0xf0 up, are not kept as running status, so the channel status before them
    // still applies afterwards.
    if (status < 0xf0) u->running_status = static_cast<uint8_t>(status);
  } else if (u->running_status != 0) {
    status = u->running_status;
  } else {
    ZQV_ERROR(kZqvSeqSource, "unknown MIDI message %X\n", status);
    zqvSeqRead(u);
    // A data byte with no status before it: a stream drops the byte and goes on to look for a
    // status, while a memory list ends.
    if (u->source != kZqvSeqMemory) return kZqvSeqGoOn;
    u->ended = 1;
    return kZqvSeqStop;
  }
  const int channel = status & 15;
  if (in_range(status >> 4, u->msg_status_low, u->msg_status_high) && in_range(channel, u->msg_channel_low, u->msg_channel_high)) {
    const int first = zqvSeqPeek(u, 0), second = zqvSeqPeek(u, 1);
    // The bytes are peeked so the handler can still read them. The second data byte sits above the
    // first: 0x90 with key 60 and velocity 100 posts 0x90643c.
    zqvSeqMarker(u, status << 16 | (second & 0xff) << 8 | (first & 0xff));
  }
  switch (status & 0xf0) {
    case 0x80:
    case 0x90: note(u, status, channel); return kZqvSeqGoOn;
    case 0xa0:
      // Key pressure has no effect, but its two bytes must be read to reach the next event.
      zqvSeqRead(u);
      zqvSeqRead(u);
      return kZqvSeqGoOn;
    case 0xb0: return controller(u, channel, start);
    case 0xc0: event(u, kZqvEvController, channel, 1, zqvSeqRead(u) & 0x7f); return kZqvSeqGoOn;
    case 0xd0: zqvSeqRead(u); return kZqvSeqGoOn;
    case 0xe0:
      // The low 7 bits of the bend are dropped; the high 7 are sent, with 64 as the centre.
      zqvSeqRead(u);
      event(u, kZqvEvController, channel, 5, zqvSeqRead(u) & 0x7f);
      return kZqvSeqGoOn;
    default: return meta(u);
  }
}

}  // extern "C"
