// The kinds' operations: waves, notes and streamed waves play on a port, sequences and
// streamed sequences on a sequence slot; a sound's status is read back from its back end
// into the sound's state word.
#include "sound/zqv/zqvport.h"
#include "sound/zqv/zqvres.h"
#include "sound/zqv/zqvseq.h"
#include "sound/zqv/zqvsnd_state.h"

namespace {

// Gives each kind of sound its back-end operations through one table of function pointers, so
// other code can run a sound without knowing its kind. A start function takes a port or a sequence
// slot, stores its number in the sound's handle and sends the opening command. Pause, sync,
// release, update and stop then reach the back end through that handle, so they need a start that
// succeeded. Updates fold the back end's status into the state word, and for ports also refresh
// the play position.
constexpr int32_t kPortStatus = 0x20 | 0x40 | 0x100;

// A negative handle means no port was given, and the caller must then send nothing. The start
// position is passed on before the opening event, and only when it is above zero.
int new_port(ZqvSndSlot* s) {
  s->handle = zqvPortNew(0, s);
  if (s->handle >= 0 && s->start_position > 0) zqvPortSetStartPos(s->handle, s->start_position);
  return s->handle >= 0 ? 1 : 0;
}

int start_wave(ZqvSndSlot* s) {
  if (new_port(s) == 0) return 0;
  const int32_t event[9] = {kZqvEvWave, 0, s->resource, s->index, 4096, -1, 0, 0, 0};
  zqvPortCommand(s->handle, event);
  return 1;
}

int start_note(ZqvSndSlot* s) {
  if (new_port(s) == 0) return 0;
  const int32_t event[6] = {kZqvEvNote, 0, s->resource, s->index, s->entry, 4096};
  zqvPortCommand(s->handle, event);
  return 1;
}

// The stream buffer is checked before a port is taken, so this failure leaves no port to give
// back.
int start_wave_stream(ZqvSndSlot* s) {
  if (s->stream_buffer < 0) {
    ZQV_ERROR(kZqvSndSource, "no assignment stream buffer (%d)\n", s->link.index);
    return 0;
  }
  if (new_port(s) == 0) return 0;
  // The index packs two 16-bit values: 0x00010002 is sent as 1 and 2. stream_geometry splits it
  // the same way into format and channels.
  const int32_t event[7] = {2, 0, s->index >> 16, s->index & 0xffff, s->entry, s->stream_buffer, 4096};
  zqvPortCommand(s->handle, event);
  return 1;
}

void stop_port(ZqvSndSlot* s) { zqvPortDelete(s->handle); }

// The paused and alive rules shared by both back ends (bit 2 paused, bit 1 alive).
uint32_t settle(uint32_t state, uint32_t status) {
  // The order matters to callers: update_port raises the sounding bit first, and this takes it
  // away again for a paused or dead back end.
  if ((status & 0x4) != 0) state &= ~(kZqvSndSounding | kZqvSndBackEnd6);
  if ((status & 0x2) == 0) state = (state & ~kZqvSndSounding) | kZqvSndEnded;
  return state;
}

void update_port(ZqvSndSlot* s) {
  const uint32_t status = zqvPortGetState(s->handle);
  // Old copies of the status bits are cleared first, or a bit the port has dropped would stay set.
  uint32_t state = (s->link.state & ~(kPortStatus | kZqvSndSounding)) | (status & kPortStatus);
  if ((status & 0x40) != 0) state |= kZqvSndSounding;
  s->link.state = settle(state, status);
  const int64_t position = zqvPortGetPlayCurPos(s->handle);
  // A negative position is ignored, so the last good one stays readable.
  if (position >= 0) s->play_position = position;
}

void pause_port(ZqvSndSlot* s, int flag) {
  const int32_t event[2] = {kZqvEvPause, flag};
  zqvPortCommand(s->handle, event);
}

void release_port(ZqvSndSlot* s, int flag) {
  const int32_t event[3] = {kZqvEvNoteOff, 0, flag};
  zqvPortCommand(s->handle, event);
}

// An unknown wave gives a block size of 0, with the alignment still set.
void wave_geometry(const ZqvSndSlot* s, int32_t* alignment, int32_t* block_bytes) {
  const ZqvWaveRecord* w = zqvResFindWave(s->resource, s->index, nullptr);
  *alignment = 16;
  *block_bytes = w != nullptr ? zqvWaveBlockBytes(w->format, w->channels, static_cast<int>(w->param1),
                                                  static_cast<int>(w->param2))
                              : 0;
}

void stream_geometry(const ZqvSndSlot* s, int32_t* alignment, int32_t* block_bytes) {
  *alignment = 16;
  *block_bytes = zqvWaveBlockBytes(s->index >> 16, s->index & 0xffff, 0, 0);
}

void seq_command(const ZqvSndSlot* s, int32_t code, int32_t flag) {
  const int32_t command[2] = {code, flag};
  zqvSeqCommand(s->handle, command);
}

int start_seq(ZqvSndSlot* s) {
  s->handle = zqvSeqAlloc(s);
  if (s->handle < 0) return 0;
  const int32_t command[5] = {0, 0, s->resource, s->index, s->entry};
  zqvSeqCommand(s->handle, command);
  return 1;
}

int start_seq_stream(ZqvSndSlot* s) {
  s->handle = zqvSeqAlloc(s);
  if (s->handle < 0) return 0;
  const int32_t command[4] = {1, 0, s->index, s->entry};
  zqvSeqCommand(s->handle, command);
  return 1;
}

void stop_seq(ZqvSndSlot* s) { zqvSeqFree(s->handle); }

// Copies bit 0x2 as well, which update_port leaves out, and does not touch the play position.
void update_seq(ZqvSndSlot* s) {
  constexpr uint32_t kCopied = 0x2 | 0x40 | 0x100;
  const uint32_t status = zqvSeqGetState(s->handle);
  s->link.state = settle((s->link.state & ~kCopied) | (status & kCopied) | kZqvSndFromPort, status);
}

void pause_seq(ZqvSndSlot* s, int flag) { seq_command(s, 6, flag); }
void sync_seq(ZqvSndSlot* s, int flag) { seq_command(s, 7, flag); }
void release_seq(ZqvSndSlot* s, int flag) { seq_command(s, 3, flag); }

}  // namespace

// Entries are matched by position, so they must follow the member order of ZqvSndKindOps. A null
// entry means the kind lacks that operation, as with sync outside plain sequences.
const ZqvSndKindOps ZqvSndKinds[kZqvSndKinds] = {
    {start_wave, stop_port, nullptr, update_port, pause_port, nullptr, release_port, wave_geometry},
    {start_note, stop_port, nullptr, update_port, pause_port, nullptr, release_port, nullptr},
    {start_seq, stop_seq, nullptr, update_seq, pause_seq, sync_seq, release_seq, nullptr},
    {start_wave_stream, stop_port, nullptr, update_port, pause_port, nullptr, release_port, stream_geometry},
    {start_seq_stream, stop_seq, nullptr, update_seq, pause_seq, nullptr, release_seq, nullptr},
};
