// The movie player's three threads and the ring buffer's read callback.
#include "sdk/gu.h"
#include "sdk/string.h"
#include "sdk/sync.h"
#include "sdk/thread.h"
#include "sdk/wave.h"
#include "shared/ge_commands.h"
#include "sound/movie_player.h"

namespace {

constexpr SceUInt kReadPause = 100;
constexpr SceUInt kSoundPause = 1000;
constexpr SceUInt kDelaySleep = 1000000;
constexpr int kAudioChannel = 2;
// The widths add up to the picture's 480 columns; the last strip is narrower because 3 x 128
// leaves 96.
constexpr int kStripWidths[] = {128, 128, 128, 96};
constexpr int kStripStride = 128;
constexpr int kTextureHeight = 512;  // the strip's height rounded up to a power of two
constexpr float kScaleFactors[] = {0.5f, 1.0f, 2.0f};
constexpr uint32_t kStripVertexType = GE_VERTEX_TEXTURE_16 | GE_VERTEX_POSITION_16 | GE_VERTEX_THROUGH;

// Field order and size must match kStripVertexType: 16-bit texture coordinates, then a 16-bit
// position in screen pixels, 10 bytes without padding.
struct StripVertex {
  uint16_t u, v;
  int16_t x, y, z;
};
static_assert(sizeof(StripVertex) == 10);

alignas(64) uint32_t strip_list[256];

// The start argument is a copy of the context pointer, hence the two dereferences.
MovieContext& context_of(void* argp) { return **static_cast<MovieContext**>(argp); }

// The reader's side of the queue, under the lock the decode loop takes to add. The lower count is
// what tells the decoder that the slot may be written again.
void change_count(SceUID lock, int32_t& count, int32_t& index, int32_t capacity) {
  sceKernelWaitSema(lock, 1, nullptr);
  index = (index + 1) % capacity;
  --count;
  sceKernelSignalSema(lock, 1);
}

// One strip of the picture: converted a whole texture row wide (columns past the picture
// come out black), then its own width drawn as a sprite at the scale mode's factor.
void draw_strip(MoviePictureQueue& q, void* picture, int column, int width, bool first) {
  sceMpeg_31BD0272(q.mpeg, picture, q.convert, column, kStripStride);
  const float factor = kScaleFactors[q.scale_mode >= 0 && q.scale_mode < 3 ? q.scale_mode : 1];
  gu_start(strip_list, sizeof strip_list);
  // Only the first strip clears; a later clear would wipe the strips already drawn.
  if (first) {
    gu_clear_color(0xFF000000u);
    gu_clear(GU_CLEAR_COLOR | GU_CLEAR_DEPTH);
  }
  gu_enable(GU_TEXTURE_2D);
  gu_tex_mode(q.pixel_mode, 0, 0);
  gu_tex_image(q.convert, kStripStride, kTextureHeight, kStripStride);
  gu_tex_func(GU_TFX_REPLACE, GU_TCC_RGBA);
  gu_tex_filter(GU_NEAREST, GU_NEAREST);
  gu_tex_flush();
  auto* corners = static_cast<StripVertex*>(ge_list_data(gu_list(), 2 * sizeof(StripVertex)));
  if (corners != nullptr) {
    // At factor 0.5 the strip at column 256, 128 wide, runs from x 128 to 192.
    const int16_t left = static_cast<int16_t>(column * factor);
    corners[0] = {0, 0, left, 0, 0};
    corners[1] = {static_cast<uint16_t>(width), static_cast<uint16_t>(kMovieHeight),
                  static_cast<int16_t>(left + width * factor), static_cast<int16_t>(static_cast<float>(kMovieHeight) * factor), 0};
    gu_draw_array(GE_PRIM_RECTANGLES, kStripVertexType, 2, nullptr, corners);
  }
  gu_finish();
  // Each strip reuses the conversion buffer and strip_list, so the drawing has to be finished
  // before the next strip is converted.
  gu_sync();
}

void draw_picture(MoviePictureQueue& q, void* picture) {
  int column = 0;
  for (int width : kStripWidths) {
    draw_strip(q, picture, column, width, column == 0);
    column += width;
  }
}

// 1 show, 2 drop (late for its sound), 4 hold (early).
int32_t sync_state(const MovieContext& c) {
  const MovieAudioQueue& audio = *c.audio;
  const MovieStamps& stamps = *c.stamps;
  // With nothing to compare, the picture is shown. This also frees a held picture once the sound
  // has run out.
  if (audio.capacity == 0 || audio.count == 0 || c.pictures->count == 0) return 1;
  // Positive when the sound is ahead. With a step of 3000 the tolerance is 6000 either way: sound
  // at 10000 drops a picture stamped 3000 and holds one stamped 17000.
  const int64_t d = audio.stamps[audio.read] - stamps.stamps[stamps.read];
  if (d > 2 * c.picture_step) return 2;
  if (d < -2 * c.picture_step) return 4;
  return 1;
}

void step_stamps(MovieStamps& stamps) {
  if (stamps.count == 0) return;
  stamps.read = (stamps.read + 1) % kMovieStampEntries;
  --stamps.count;
}

}  // namespace

extern "C" {

uint32_t MovieFlagBits(SceUID flag) {
  SceUInt bits = 0;
  // Reads without clearing. The poll fails when no bit is set, and the result is then the zero
  // above.
  sceKernelPollEventFlag(flag, 0xFFFFFFFFu, EVF_WAIT_OR, &bits);
  return bits;
}

void MovieWaitBlank(MovieFlags* flags, uint32_t bits) {
  // Clears only the bits waited for, leaving the other waiter's bit alone. A blank that passed
  // while the caller was busy stays recorded, so the wait then returns at once.
  sceKernelWaitEventFlag(flags->wait, bits, EVF_WAIT_AND | EVF_CLEAR_PATTERN, nullptr, nullptr);
}

int MovieReadCallback(void* data, int packets, void* file) {
  const int bytes = FileHandleRead(static_cast<FileHandle*>(file), data, static_cast<SceSize>(packets) * kMpegPacketBytes);
  // The ring takes whole packets, so a read that ends inside one is an error; a read of nothing
  // returns 0.
  if (bytes < 0 || bytes % kMpegPacketBytes != 0) return -1;
  return bytes / kMpegPacketBytes;
}

int MovieReadThread(SceSize, void* argp) {
  MovieContext& c = context_of(argp);
  MovieReadObject& r = *c.read;
  for (;; sceKernelDelayThread(kReadPause)) {
    // All eight low bits are needed, so a single one of them, such as stream end, does not stop
    // this thread.
    if ((MovieFlagBits(r.flags->control) & kMovieStopAll) == kMovieStopAll) {
      r.state = kMovieReadStopped;
      break;
    }
    // After the last packet or an error the thread stays alive, only polling for the stop.
    if (r.state != kMovieReading) continue;
    if (r.put == r.total) {
      r.state = kMovieReadStopped;
      sceKernelSetEventFlag(r.flags->control, kMovieAllRead);
      continue;
    }
    const int free_packets = sceMpegRingbufferAvailableSize(r.ring);
    // Rounded up, so a last partial packet's worth of bytes still counts as one packet.
    const uint32_t left = (r.total - r.put + kMpegPacketBytes - 1) / kMpegPacketBytes;
    int packets = free_packets < kMoviePutPackets ? free_packets : kMoviePutPackets;
    if (static_cast<uint32_t>(packets) > left) packets = static_cast<int>(left);
    if (packets <= 0) continue;
    // The put calls MovieReadCallback to fill the ring.
    const int put = sceMpegRingbufferPut(r.ring, packets, free_packets);
    // A file that ends before the stream's size gives no packet: an error like a cut one,
    // not a wait for ever.
    if (put <= 0) {
      r.state = kMovieReadFailed;
      // These bits lie outside the stop mask; the decode loop sees them and sets the stop bits
      // itself.
      sceKernelSetEventFlag(r.flags->control, kMovieReadError);
      continue;
    }
    const uint32_t bytes = static_cast<uint32_t>(put) * kMpegPacketBytes;
    // Held at the total, because the end test above compares for equality and whole packets may
    // overshoot.
    r.put = bytes >= r.total - r.put ? r.total : r.put + bytes;
  }
  return 0;
}

int MovieDisplayThread(SceSize, void* argp) {
  MovieContext& c = context_of(argp);
  MoviePictureQueue& q = *c.pictures;
  MovieFlags& flags = *q.flags;
  sceKernelWaitEventFlag(flags.control, kMovieShow, EVF_WAIT_AND, nullptr, nullptr);
  for (;;) {
    // The stop bits include stream end, so after a skip the pictures still queued are worked off
    // before the thread ends.
    if ((MovieFlagBits(flags.control) & kMovieStreamEnd) != 0 && q.count == 0) {
      MovieWaitBlank(&flags, kMovieBlankDisplay);
      gu_swap_buffers();
      sceKernelSetEventFlag(flags.control, kMovieDisplayDone);
      break;
    }
    if (MovieFlagBits(q.delay) == 1) {
      sceKernelDelayThread(kDelaySleep);
      sceKernelClearEventFlag(q.delay, 0);
    }
    q.sync = sync_state(c);
    // A held picture keeps its place and its stamp, and is judged again after the next blank.
    if (q.count > 0 && q.sync != 4) {
      if (q.sync == 1) {
        draw_picture(q, q.list[q.read]);
        MovieWaitBlank(&flags, kMovieBlankDisplay);
        gu_swap_buffers();
      }
      // Shown and dropped pictures both use up a stamp, which keeps the two queues in step. A
      // shown picture waits for two blanks in this pass and a dropped one for one, so dropping
      // catches up.
      step_stamps(*c.stamps);
      change_count(q.lock, q.count, q.read, q.capacity);
    }
    // Set only after the first pass, so sound does not start ahead of the first picture.
    sceKernelSetEventFlag(flags.control, kMovieSoundMayStart);
    MovieWaitBlank(&flags, kMovieBlankDisplay);
  }
  return 0;
}

int MovieSoundThread(SceSize, void* argp) {
  MovieContext& c = context_of(argp);
  MovieAudioQueue& q = *c.audio;
  sceKernelWaitEventFlag(q.flags->control, kMovieSoundMayStart, EVF_WAIT_AND, nullptr, nullptr);
  int output = 0;
  while ((MovieFlagBits(q.flags->control) & kMovieStreamEnd) == 0 || q.count > 0) {
    if (q.count == 0) {
      sceKernelDelayThread(kSoundPause);
      continue;
    }
    // Copied out of the queue into two alternating buffers, so one can still be playing while the
    // other is filled.
    memcpy(q.outputs[output], q.buffers[q.read], static_cast<size_t>(q.buffer_bytes));
    sceWaveAudioWriteBlocking(kAudioChannel, q.left, q.right, q.outputs[output]);
    output = 1 - output;
    change_count(q.lock, q.count, q.read, q.capacity);
  }
  while (sceWaveAudioGetRestLength(kAudioChannel) > 0) sceKernelDelayThread(kSoundPause);
  // Reached only after the output has played its remaining samples.
  sceKernelSetEventFlag(q.flags->control, kMovieSoundDone);
  return 0;
}

}  // extern "C"
