// The stream table on the booted kernel: the wrappers while sound is off, what the player's
// start creates (stream 0's buffers main-heap blocks), the busy test over request records the
// case lays out, the queries that never find a playing stream, and the stop that deletes the
// thread and the flags and gives the buffers back.
#include "core/base/heap.h"
#include "sdk/string.h"
#include "sdk/sync.h"
#include "sdk/thread.h"
#include "sound/bgm_streams.h"
#include "sound/sound_player.h"
#include "sound_player_cases.h"

namespace {

constexpr uint32_t kNotDormant = 0x800201A4;
constexpr uint16_t kNoStream = 9;

int32_t flag_bits(SceUID flag) {
  SceUInt bits = 0;
  sceKernelPollEventFlag(flag, 0xffffffffu, EVF_WAIT_OR, &bits);
  return static_cast<int32_t>(bits);
}

// A busy test: the records listed (index, state, stream) over records that name stream 9.
struct Placed {
  int index;
  int16_t state;
  uint16_t stream;
};
struct BusyCase {
  int stream;
  Placed records[2];
  int placed;
};
constexpr BusyCase kBusyCases[] = {
    {0, {}, 0},                            // no record names stream 0
    {0, {{0, 1, 0}}, 1},                   // record 0 created for stream 0
    {0, {{3, 0, 0}, {5, 2, 0}}, 2},        // a freed record 3 decides before the busy record 5
    {0, {{0, 0, 0x4000}, {5, 2, 0}}, 2},   // record 0 freed (centre pan, stream 0) decides
    {2, {{2, 4, 2}, {3, 1, 2}}, 2},        // state 4 is not busy, and it decides
    {3, {{7, 2, 0x5F03}}, 1},              // the pan byte does not hide the stream
    {1, {{4, 1, 0}}, 1},                   // a record of another stream
    {7, {{0, 1, 7}}, 1},                   // past the table only the records answer
};

void lay_out(const BusyCase& c) {
  for (SndRequest& r : SndRequests) {
    memset(&r, 0, sizeof r);
    r.stream_pan = kNoStream;
  }
  for (int n = 0; n < c.placed; ++n) {
    SndRequests[c.records[n].index].state = c.records[n].state;
    SndRequests[c.records[n].index].stream_pan = c.records[n].stream;
  }
}

void off_wrappers() {
  SndRequests[0].state = 1;
  SndRequests[0].stream_pan = 0;
  put(SndStreamBusy(0));
  put(SndStreamTrack(0));
  SndRequests[0].state = 0;
}

void started_table() {
  const SceUID thread = BgmStreams[0].thread;
  put(thread > 0 ? 1 : 0);
  put(static_cast<uint32_t>(sceKernelGetThreadExitStatus(thread)) != kNotDormant ? 1 : 0);  // never started
  for (const BgmStream& s : BgmStreams) put(s.channel);
  put(static_cast<int32_t>(BgmStreams[0].buffer_bytes + BgmStreams[0].second_bytes));
  put(HeapOwnsBlock(&MainHeap, BgmStreams[0].buffer) + HeapOwnsBlock(&MainHeap, BgmStreams[0].second));
  put(static_cast<int32_t>((reinterpret_cast<uintptr_t>(BgmStreams[0].buffer) |
                            reinterpret_cast<uintptr_t>(BgmStreams[0].second)) % 64));
  put(BgmStreams[1].buffer == nullptr ? 1 : 0);
  int32_t flags = 0;
  for (SceUID flag : BgmStreamSide.wait_flags) flags += flag > 0 && flag_bits(flag) == 0 ? 1 : 0;
  put(flags);
}

void queries() {
  for (int n = 0; n < kBgmStreams; ++n) put(BgmIsStreamActive(n) * 10 + SndStreamTrack(n));
  BgmSetWaitBit(0);
  BgmSetWaitBit(2);
  BgmClearWaitBit(0);
  int32_t changed = 0;
  for (SceUID flag : BgmStreamSide.wait_flags) changed += flag_bits(flag);
  put(changed);
  BgmStreamSignal(1);
  put(flag_bits(BgmStreamSide.wait_flags[1]));
  put(BgmStreamPlay(1));
  put(BgmStreamIsPlaying(1) + BgmStreamFlag2(1) + BgmStreamLoops(1));
  SndStreamFade(2, 0.5f, 0.0f);
  put(BgmStreams[2].fade.pending);
  put(BgmStreamFadePending(2));  // not active
  SndStreamStop(2);
  put(BgmStreams[2].fade.pending);
  put(BgmStreams[2].track);
  put(BgmStreamRecord(4) == nullptr ? 1 : 0);
  put(SndStreamTrack(-1));
}

void music_queries() {
  lay_out(kBusyCases[1]);
  put(BgmMusicIdle());
  SndReqClearAll();
  put(BgmMusicIdle());
  put(BgmTrackIsNotPicked());
}

}  // namespace

void streams_case() {
  off_wrappers();
  const uint32_t blocks = HeapUsedBlocks(&MainHeap);
  SndPlayerStart();
  started_table();
  for (const BusyCase& c : kBusyCases) {
    lay_out(c);
    put(SndStreamBusy(c.stream));
  }
  SndReqClearAll();
  SndReqCreate(1, 0x100, 0, 0, 0, 1.0f, 0.0f);
  put(SndStreamBusy(0));
  SndReqClearAll();
  put(SndStreamBusy(0));
  queries();
  music_queries();
  const SceUID thread = BgmStreams[0].thread;
  SceUID flags[kBgmStreams];
  memcpy(flags, BgmStreamSide.wait_flags, sizeof flags);
  SndPlayerStop();
  put(BgmStreams[0].thread);
  int32_t gone = sceKernelDeleteThread(thread) < 0 ? 1 : 0;
  for (SceUID flag : flags) gone += sceKernelDeleteEventFlag(flag) < 0 ? 1 : 0;
  put(gone);
  const BgmStream& music = BgmStreams[0];
  const bool given_back = music.buffer == nullptr && music.second == nullptr;
  put(given_back ? static_cast<int32_t>(music.buffer_bytes + music.second_bytes) : -1);
  put(static_cast<int32_t>(HeapUsedBlocks(&MainHeap) - blocks));
}

void picks_case() {
  BgmResetPicks();
  for (int n = 0; n <= kBgmPickTracks; ++n) put(BgmPickTrack());
  int32_t used = 0;
  for (uint8_t mark : BgmPickUsed) used += mark;
  put(used);
  BgmResetPicks();
  used = 0;
  for (uint8_t mark : BgmPickUsed) used += mark;
  put(used);
}
