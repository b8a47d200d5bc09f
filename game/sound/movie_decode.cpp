// The movie's decode loop on the main thread: sound and pictures out of the ring buffer into
// their queues once a vertical blank, the start of playback, the skip and the stream's end.
#include "core/platform/pad_input.h"
#include "sdk/sync.h"
#include "sdk/system.h"
#include "sdk/thread.h"
#include "sound/movie_player.h"

namespace {

constexpr uint32_t kNoSkip = 0x1;
constexpr uint32_t kStartButton = 0x8;
constexpr uint32_t kNoStamp = 0xFFFFFFFFu;

// The unit's stamp, or the one before plus the step when it has none.
int64_t unit_stamp(const MpegAccessUnit& unit, int64_t& last, int32_t step) {
  if (unit.pts_high == kNoStamp && unit.pts_low == kNoStamp) {
    last += step;
  } else {
    last = static_cast<int64_t>(static_cast<uint64_t>(unit.pts_high) << 32 | unit.pts_low);
  }
  return last;
}

void count_up(SceUID lock, int32_t& count, int32_t& index, int32_t capacity) {
  sceKernelWaitSema(lock, 1, nullptr);
  index = (index + 1) % capacity;
  ++count;
  sceKernelSignalSema(lock, 1);
}

void queue_picture(MoviePictureQueue& q) {
  q.list[q.write] = q.pictures[q.write];
  count_up(q.lock, q.count, q.write, q.capacity);
}

void push_stamp(MovieStamps& stamps, int64_t stamp) {
  if (stamps.count == kMovieStampEntries) return;
  stamps.stamps[stamps.write] = stamp;
  stamps.write = (stamps.write + 1) % kMovieStampEntries;
  ++stamps.count;
}

// A decoder's result: 0 on, a negative error ends the loop.
int decoded(int result) { return result == kMpegErrorNoAccessUnit ? 0 : result; }

int decode_audio(MovieContext& c, int& first) {
  MovieAudioQueue& q = *c.audio;
  if (q.count >= q.capacity) return 0;
  int attribute = 0;
  int result = sceMpegGetAtracAu(&c.mpeg, c.atrac_stream, &c.atrac_unit, &attribute);
  if (result < 0) return decoded(result);
  result = sceMpegAtracDecode(&c.mpeg, &c.atrac_unit, q.buffers[q.write], first);
  first = 0;
  if (result < 0) return decoded(result);
  q.stamps[q.write] = unit_stamp(c.atrac_unit, q.last, kMovieAudioStep);
  count_up(q.lock, q.count, q.write, q.capacity);
  return 0;
}

int decode_picture(MovieContext& c) {
  MoviePictureQueue& q = *c.pictures;
  if (q.count >= q.capacity) return 0;
  int attribute = 0;
  int result = sceMpegGetAvcAu(&c.mpeg, c.avc_stream, &c.avc_unit, &attribute);
  if (result < 0) return decoded(result);
  push_stamp(*c.stamps, unit_stamp(c.avc_unit, c.stamps->last, c.picture_step));
  int got = 0;
  result = sceMpeg_F0EB1125(&c.mpeg, &c.avc_unit, q.pictures[q.write], &got);
  if (result < 0) return decoded(result);
  if (got != 0) queue_picture(q);
  return 0;
}

// The pictures the decoder still holds, each into the queue as room comes.
void take_last_pictures(MovieContext& c) {
  MoviePictureQueue& q = *c.pictures;
  for (;;) {
    while (q.count >= q.capacity) MovieWaitBlank(c.flags, kMovieBlankDecode);
    int got = 0;
    if (sceMpeg_F2930C9C(&c.mpeg, q.pictures[q.write], &got) < 0 || got == 0) return;
    queue_picture(q);
    MovieWaitBlank(c.flags, kMovieBlankDecode);
  }
}

bool queues_full(const MovieContext& c) {
  return c.pictures->count >= c.pictures->capacity && c.audio->count >= c.audio->capacity;
}

// The pads read and updated for this blank; a newly pressed START skips unless forbidden.
bool skip_pressed(const MovieContext& c) {
  PadRead();
  PadUpdate();
  return (c.play_flags & kNoSkip) == 0 && (GamePads.summary.pressed & kStartButton) != 0;
}

int stop(MovieContext& c, int result) {
  sceKernelSetEventFlag(c.flags->control, kMovieStopAll);
  return result;
}

}  // namespace

extern "C" {

int MovieDecodeLoop(MovieContext* context) {
  MovieContext& c = *context;
  const SceUID control = c.flags->control;
  // The pre-fill ends on a read error too: the read thread puts nothing more after one.
  while ((MovieFlagBits(control) & (kMovieAllRead | kMovieReadErrorStop)) == 0 &&
         sceMpegRingbufferAvailableSize(&c.ring) > 0) {
    MovieWaitBlank(c.flags, kMovieBlankDecode);
  }
  bool started = false;
  int first_audio = 1;
  for (;;) {
    sceKernelPowerTick(0);
    const uint32_t bits = MovieFlagBits(control);
    const int free_packets = sceMpegRingbufferAvailableSize(&c.ring);
    if (!started) {
      if ((queues_full(c) && (free_packets == 0 || (bits & kMovieAllRead) != 0)) || (bits & kMovieStreamEnd) != 0) {
        sceKernelSetEventFlag(control, kMovieShow);
        started = true;
      }
    } else if (skip_pressed(c)) {
      sceMpeg_4571CC64(&c.mpeg);
      return stop(c, 1);
    }
    if ((bits & kMovieAllRead) != 0 && free_packets == kMovieRingPackets) {
      // The display thread waits for the start: a stream shorter than the queues starts here.
      sceKernelSetEventFlag(control, kMovieStreamEnd | kMovieShow);
      take_last_pictures(c);
      return stop(c, 0);
    }
    if ((bits & kMovieReadErrorStop) != 0) return stop(c, -1);
    int result = decode_audio(c, first_audio);
    if (result == 0) result = decode_picture(c);
    if (result < 0) return stop(c, result);
    MovieWaitBlank(c.flags, kMovieBlankDecode);
    sceKernelCheckCallback();
  }
}

}  // extern "C"
