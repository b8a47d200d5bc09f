/*
 * Plays one movie from opening to teardown. MoviePlay zeroes a context on its own stack and passes
 * it through MovieOpen, MovieRun and MovieClose. The opening steps run in a fixed order, since
 * later ones use the decoder handle, buffer sizes and event flags of earlier ones. What a step
 * takes is marked in the context by a pointer, an id or a flag; release reads those marks, so a
 * half-finished opening and a complete one are undone by the same code. The read, display and
 * sound threads share that context through its queues and two event flags.
 */
#include "sound/movie_player.h"

#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "core/platform/platform.h"
#include "files/fpack.h"
#include "files/pack_reader.h"
#include "sdk/format.h"
#include "sdk/gu.h"
#include "sdk/io.h"
#include "sdk/string.h"
#include "sdk/sync.h"
#include "sdk/system.h"
#include "sdk/thread.h"
#include "sdk/wave.h"
#include "sound/sound_manager.h"
#include "sound/sound_player.h"

namespace {

constexpr char kMovieFolder[] = "disc0:/PSP_GAME/USRDIR/";
constexpr uint32_t kKeepPlayerStopped = 0x8;
// A lower number runs first on the PSP: sound (61) goes before display (63), then the main
// thread's decoding (64), and reading (65) gets the time the others spend waiting.
constexpr int kMainPriority = 64;
constexpr int kDisplayPriority = 63;
constexpr int kReadPriority = 65;
constexpr int kSoundPriority = 61;
constexpr SceSize kThreadStack = 2048;
constexpr int kAudioChannel = 2;
constexpr int kAudioSamples = 2048;
// One 32-bit frame is 512 x 272 x 4 bytes = 0x88000. The display buffer takes the first such
// block, the draw buffer the second, and depth starts after both at 0x110000, so a change of
// buffer width or colour format moves these offsets.
constexpr uint32_t kVideoDrawOffset = 0x88000;
constexpr uint32_t kVideoDepthOffset = 0x110000;
constexpr int kBufferWidth = 512;
// Centres the picture in the 4096-wide drawing space: 2048 - 240 = 1808 across and 2048 - 136 =
// 1912 down.
constexpr unsigned kScreenOffsetX = 2048 - kMovieWidth / 2, kScreenOffsetY = 2048 - kMovieHeight / 2;
constexpr int kClearedFrames = 2;
constexpr int kBlackFrames = 3;
constexpr uint32_t kPackTag = 0x2000;
constexpr SceUInt kPowerWait = 20000;
constexpr uint32_t kPowerPauseBits = 0xE1;
constexpr const char* kSoundEffectPacks[] = {"fpack/snd/se/se_system.fpk", "fpack/snd/se/se_battle.fpk"};

// The movie's own display list: one short list a strip or a cleared frame.
alignas(64) uint32_t movie_list[1024];

void empty_frame() {
  SysFrameBegin();
  SysFrameFlush();
  SysFrameEnd();
}

// The movie's screen: 32-bit colour, the display buffer at the start of video memory.
void screen_start() {
  gu_start(movie_list, sizeof movie_list);
  gu_draw_buffer(GU_PSM_8888, kVideoDrawOffset, kBufferWidth);
  gu_display_buffer(kMovieWidth, kMovieHeight, 0, kBufferWidth);
  gu_depth_buffer(kVideoDepthOffset, kBufferWidth);
  gu_offset(kScreenOffsetX, kScreenOffsetY);
  gu_viewport(2048, 2048, kMovieWidth, kMovieHeight);
  gu_scissor(0, 0, kMovieWidth, kMovieHeight);
  gu_enable(GU_SCISSOR_TEST);
  gu_finish();
  gu_sync();
}

// Clears the draw buffer to opaque black and swaps it in after a blank. The sync has to come
// before the swap, and before the next frame, which writes movie_list again from its start.
void cleared_frame() {
  gu_start(movie_list, sizeof movie_list);
  gu_clear_color(0xFF000000u);
  gu_clear(GU_CLEAR_COLOR | GU_CLEAR_DEPTH);
  gu_finish();
  gu_sync();
  sceDisplayWaitVblankStartCB();
  gu_swap_buffers();
}

void* take(uint32_t bytes) { return HeapAlloc(&MainHeap, bytes); }
void* take_aligned(uint32_t bytes) { return HeapAllocAligned(&MainHeap, bytes); }

void give_back(void*& block) {
  HeapFree(&MainHeap, block);
  block = nullptr;
}

// Zero counts as a valid id here, so an id field must hold -1, not 0, until its object is created.
// Setting it back to -1 makes a second call harmless.
void delete_sema(SceUID& id) {
  if (id >= 0) sceKernelDeleteSema(id);
  id = -1;
}

void delete_flag(SceUID& id) {
  if (id >= 0) sceKernelDeleteEventFlag(id);
  id = -1;
}

// Called at each vertical blank. It sets two bits because the display thread and the decode loop
// both wait for blanks and clear what they waited for; with one shared bit, one would take the
// other's blank.
int blank_handler(int, void* argument) {
  sceKernelSetEventFlag(static_cast<MovieFlags*>(argument)->wait, kMovieBlankDisplay | kMovieBlankDecode);
  return 0;
}

// Step 1 to 3 of the opening: the library, the ring buffer, the handle, the file's header.
int open_stream(MovieContext& c) {
  if (sceMpegInit() < 0) return -1;
  // Set only after the library started; this flag and the two below tell release which library
  // calls it has to undo.
  c.mpeg_initialised = 1;
  const int ring_bytes = sceMpegRingbufferQueryMemSize(kMovieRingPackets);
  const int mpeg_bytes = sceMpegQueryMemSize(0);
  if (ring_bytes <= 0 || mpeg_bytes <= 0) return -1;
  c.ring_memory = take_aligned(static_cast<uint32_t>(ring_bytes));
  c.mpeg_memory = take_aligned(static_cast<uint32_t>(mpeg_bytes));
  if (c.ring_memory == nullptr || c.mpeg_memory == nullptr) return -1;
  // The callback is given the address of c.file, which is not open yet. That works because the
  // callback runs only during a put, and puts come from the read thread much later. The context
  // must stay at its address from here on.
  if (sceMpegRingbufferConstruct(&c.ring, kMovieRingPackets, c.ring_memory, ring_bytes, MovieReadCallback,
                                 &c.file) < 0) {
    return -1;
  }
  c.ring_constructed = 1;
  if (sceMpegCreate(&c.mpeg, c.mpeg_memory, mpeg_bytes, &c.ring, kBufferWidth, 0) < 0) return -1;
  c.mpeg_created = 1;
  SceMpegAvcMode mode = {-1, kMoviePixelMode};
  if (sceMpegAvcDecodeMode(&c.mpeg, &mode) < 0) return -1;
  if (FileHandleInit(&c.file, c.path) < 0) return -1;
  c.file_open = 1;
  FileHandleOpen(&c.file.descriptor, c.path, SCE_O_RDONLY);
  if (c.file.descriptor < 0) return -1;
  // The header is read into the ring's memory, which holds nothing yet.
  if (FileHandleRead(&c.file, c.ring_memory, kMpegHeaderBytes) != kMpegHeaderBytes) return -1;
  if (sceMpegQueryStreamOffset(&c.mpeg, c.ring_memory, &c.stream_offset) < 0) return -1;
  if (sceMpegQueryStreamSize(c.ring_memory, &c.stream_size) < 0) return -1;
  // The header read left the file position behind the header; packets have to come from where the
  // stream data begins.
  if (FileSeek(&c.file, c.stream_offset, SCE_SEEK_SET) != static_cast<long long>(c.stream_offset)) return -1;
  return 0;
}

// Step 4: the two streams, their buffers and access units.
int open_streams(MovieContext& c) {
  c.avc_stream = sceMpegRegistStream(&c.mpeg, kMpegStreamAvc, 0);
  c.atrac_stream = sceMpegRegistStream(&c.mpeg, kMpegStreamAtrac, 0);
  if (c.avc_stream == nullptr || c.atrac_stream == nullptr) return -1;
  c.avc_es = sceMpegMallocAvcEsBuf(&c.mpeg);
  if (c.avc_es == nullptr || sceMpegInitAu(&c.mpeg, c.avc_es, &c.avc_unit) < 0) return -1;
  // The output size found here becomes the size of the sound buffers in open_audio, so this step
  // has to come first.
  if (sceMpegQueryAtracEsSize(&c.mpeg, &c.atrac_es_size, &c.atrac_output_size) < 0) return -1;
  if (c.atrac_es_size <= 0 || c.atrac_output_size <= 0) return -1;
  c.atrac_es = take_aligned(static_cast<uint32_t>(c.atrac_es_size));
  if (c.atrac_es == nullptr) return -1;
  return sceMpegInitAu(&c.mpeg, c.atrac_es, &c.atrac_unit) < 0 ? -1 : 0;
}

int open_flags(MovieContext& c) {
  MovieFlags* flags = static_cast<MovieFlags*>(take(sizeof(MovieFlags)));
  if (flags == nullptr) return -1;
  c.flags = flags;
  // The block is not cleared, and release reads these fields if a later line fails.
  flags->wait = -1;
  flags->handler_installed = 0;
  // Several threads wait on this flag at once, as display and sound do before playback, hence the
  // multiple-waiter attribute.
  flags->control = sceKernelCreateEventFlag("controlFlag", EVF_MULTIPLE_WAITERS, 0, nullptr);
  flags->wait = sceKernelCreateEventFlag("waitFlag", EVF_MULTIPLE_WAITERS, 0, nullptr);
  if (flags->control < 0 || flags->wait < 0) return -1;
  if (sceKernelRegisterSubIntrHandler(INTR_VBLANK, 0, blank_handler, flags) < 0) return -1;
  flags->handler_installed = 1;
  return sceKernelEnableSubIntr(INTR_VBLANK, 0) < 0 ? -1 : 0;
}

int open_pictures(MovieContext& c) {
  MoviePictureQueue* q = static_cast<MoviePictureQueue*>(take(sizeof(MoviePictureQueue)));
  if (q == nullptr) return -1;
  memset(q, 0, sizeof *q);
  c.pictures = q;
  // The memset leaves the picture pointers null for release, but a zeroed id would look like a
  // real one.
  q->lock = q->delay = -1;
  q->capacity = kMoviePictures;
  q->pixel_mode = kMoviePixelMode;
  q->scale_mode = 1;
  q->flags = c.flags;
  q->mpeg = &c.mpeg;
  q->lock = sceKernelCreateSema("lock_sema", 0, 1, 1, nullptr);
  q->delay = sceKernelCreateEventFlag("display_delay_flag", 0, 0, nullptr);
  if (q->lock < 0 || q->delay < 0) return -1;
  const int bytes = sceMpeg_211A057C(&c.mpeg, 1, kMovieWidth, kMovieHeight);
  if (bytes <= 0) return -1;
  for (void*& picture : q->pictures) {
    picture = take_aligned(static_cast<uint32_t>(bytes));
    if (picture == nullptr || sceMpeg_67179B1B(&c.mpeg, 1, kMovieWidth, kMovieHeight, picture) < 0) return -1;
  }
  gu_init();
  q->gu_started = 1;
  screen_start();
  // Each frame clears the draw buffer and swaps, so two of them blacken both buffers before the
  // display is turned on.
  for (int n = 0; n < kClearedFrames; ++n) cleared_frame();
  gu_display(1);
  q->convert = static_cast<uint32_t*>(take_aligned(kMovieConvertBytes));
  return q->convert == nullptr ? -1 : 0;
}

int open_audio(MovieContext& c) {
  MovieAudioQueue* q = static_cast<MovieAudioQueue*>(take(sizeof(MovieAudioQueue)));
  if (q == nullptr) return -1;
  memset(q, 0, sizeof *q);
  c.audio = q;
  q->lock = -1;
  q->capacity = kMovieAudioBuffers;
  q->buffer_bytes = c.atrac_output_size;
  q->flags = c.flags;
  if (sceWaveInit() < 0) return -1;
  q->wave_started = 1;
  if (sceWaveAudioSetSample(kAudioChannel, kAudioSamples) < 0) return -1;
  q->lock = sceKernelCreateSema("sound_lockSema", 0, 1, 1, nullptr);
  if (q->lock < 0) return -1;
  for (void*& buffer : q->buffers) {
    buffer = take_aligned(static_cast<uint32_t>(q->buffer_bytes));
    if (buffer == nullptr) return -1;
  }
  for (void*& buffer : q->outputs) {
    buffer = take_aligned(static_cast<uint32_t>(q->buffer_bytes));
    if (buffer == nullptr) return -1;
  }
  // The mix level becomes a fixed-point volume, 0.5 giving 16384. It is read once per opening, so
  // a later change of level does not reach this movie.
  q->left = q->right = static_cast<int32_t>(SndGetMixLevel(0) * 32768.0f);
  return 0;
}

int open_read(MovieContext& c) {
  MovieReadObject* r = static_cast<MovieReadObject*>(take(sizeof(MovieReadObject)));
  if (r == nullptr) return -1;
  c.read = r;
  r->total = c.stream_size;
  r->put = 0;
  r->state = kMovieReading;
  r->ring = &c.ring;
  r->flags = c.flags;
  return 0;
}

int open_stamps(MovieContext& c) {
  c.stamps = static_cast<MovieStamps*>(take(sizeof(MovieStamps)));
  if (c.stamps == nullptr) return -1;
  memset(c.stamps, 0, sizeof *c.stamps);
  // A picture is taken to last two blanks, in 90 kHz units. The division is cut to a whole number
  // before doubling: at 59.94 blanks a second, 1501.5 becomes 1501 and the step 3002. The step
  // replaces missing stamps and sets the tolerance of the sound sync.
  c.picture_step = static_cast<int32_t>(90000.0f / sceDisplayGetFramePerSec()) * 2;
  return 0;
}

int open_threads(MovieContext& c) {
  // Must be read before the change below; release restores it only when it is above zero, so zero
  // stands for not yet changed.
  c.saved_priority = sceKernelGetThreadCurrentPriority();
  sceKernelChangeThreadPriority(0, kMainPriority);
  c.threads[0] = sceKernelCreateThread("displayThread", MovieDisplayThread, kDisplayPriority, kThreadStack, 0,
                                       nullptr);
  c.threads[1] = sceKernelCreateThread("readThread", MovieReadThread, kReadPriority, kThreadStack, 0, nullptr);
  c.threads[2] = sceKernelCreateThread("soundThread", MovieSoundThread, kSoundPriority, kThreadStack, 0, nullptr);
  // Checked only after all three creations, so the ids that did succeed are already stored for
  // release to delete. The threads stay dormant until MovieRun starts them.
  for (SceUID thread : c.threads) {
    if (thread < 0) return -1;
  }
  return 0;
}

// Everything the context holds given back, in the closing order; what was never taken is
// passed over, so a failed opening ends here too.
void release(MovieContext& c) {
  // Threads go first because they use the queues, flags and ring given back below.
  for (SceUID& thread : c.threads) {
    // An ended thread is dormant: the terminate refuses it, the delete takes it.
    if (thread >= 0) {
      sceKernelTerminateThread(thread);
      sceKernelDeleteThread(thread);
    }
    thread = -1;
  }
  if (c.saved_priority > 0) sceKernelChangeThreadPriority(0, c.saved_priority);
  if (c.read != nullptr) give_back(reinterpret_cast<void*&>(c.read));
  if (c.stamps != nullptr) give_back(reinterpret_cast<void*&>(c.stamps));
  if (MovieAudioQueue* q = c.audio) {
    // The sound output is shut down before the buffers it was handed are freed.
    if (q->wave_started) sceWaveExit();
    delete_sema(q->lock);
    for (void*& buffer : q->buffers) give_back(buffer);
    for (void*& buffer : q->outputs) give_back(buffer);
    give_back(reinterpret_cast<void*&>(c.audio));
  }
  if (MoviePictureQueue* q = c.pictures) {
    if (q->gu_started) {
      // Needs the display list and buffers still set up, so it comes before gu_term.
      for (int n = 0; n < kBlackFrames; ++n) cleared_frame();
      gu_term();
      // The movie's 32-bit display buffer lies where the game's two 16-bit frame buffers do:
      // cleared, or its last black picture, read in the game's colours, shows as stripes once
      // the game's display is back.
      memset(reinterpret_cast<void*>(kVideoMemoryBase), 0, kVideoDrawOffset);
    }
    delete_sema(q->lock);
    delete_flag(q->delay);
    for (void*& picture : q->pictures) give_back(picture);
    give_back(reinterpret_cast<void*&>(q->convert));
    give_back(reinterpret_cast<void*&>(c.pictures));
  }
  if (MovieFlags* flags = c.flags) {
    // The handler writes through this MovieFlags block at each blank, so it has to be gone before
    // the flags are deleted and the block is freed.
    if (flags->handler_installed) {
      sceKernelDisableSubIntr(INTR_VBLANK, 0);
      sceKernelReleaseSubIntrHandler(INTR_VBLANK, 0);
    }
    delete_flag(flags->control);
    delete_flag(flags->wait);
    give_back(reinterpret_cast<void*&>(c.flags));
  }
  give_back(c.atrac_es);
  // The elementary buffer and the streams are returned while the decoder handle still exists;
  // handle, ring and library follow. The two memory blocks go last, since the handle and the ring
  // live in them.
  if (c.avc_es != nullptr) sceMpegFreeAvcEsBuf(&c.mpeg, c.avc_es);
  if (c.avc_stream != nullptr) sceMpegUnRegistStream(&c.mpeg, c.avc_stream);
  if (c.atrac_stream != nullptr) sceMpegUnRegistStream(&c.mpeg, c.atrac_stream);
  if (c.file_open) {
    FileHandleClose(&c.file);
    FileHandleTerm(&c.file);
  }
  if (c.mpeg_created) sceMpegDelete(&c.mpeg);
  if (c.ring_constructed) sceMpegRingbufferDestruct(&c.ring);
  if (c.mpeg_initialised) sceMpegFinish();
  give_back(c.mpeg_memory);
  give_back(c.ring_memory);
  // Answers the SysGuTerm at the start of MovieOpen, after a failed opening as well as after a
  // played movie.
  SysGuInit(kSysGuStartColour);
  SysGfxResume();
}

// Blocks until the pack is read: the start is repeated every 20 ms until it returns 0, then the
// poll every 20 ms while it returns 0.
void wait_for_pack(const char* path) {
  while (FpackReadStart(path, 0) != 0) sceKernelDelayThreadCB(kPowerWait);
  while (FpackReadPoll() == 0) sceKernelDelayThreadCB(kPowerWait);
}

// The sound player and the sound-effect packs back after a movie.
void sound_back() {
  SndPlayerStart();
  wait_for_pack(kSoundEffectPacks[0]);
  const int system_pack = FpackReadFinish(kPackTag);
  wait_for_pack(kSoundEffectPacks[1]);
  const int battle_pack = FpackReadFinish(kPackTag);
  // Both packs are held open across the reload and closed only afterwards, in reverse order.
  SndReloadSeBanks();
  FpackClose(battle_pack);
  FpackClose(system_pack);
}

}  // namespace

extern "C" {

// The context must come in zeroed with its path filled in: release takes any non-null pointer or
// set flag as something to give back.
int MovieOpen(MovieContext* context) {
  MovieContext& c = *context;
  for (SceUID& thread : c.threads) thread = -1;
  SysGuTerm();
  // The chain stops at the first step that fails, and release then passes over the later ones.
  if (open_stream(c) < 0 || open_streams(c) < 0 || open_flags(c) < 0 || open_pictures(c) < 0 ||
      open_audio(c) < 0 || open_read(c) < 0 || open_stamps(c) < 0 || open_threads(c) < 0) {
    release(c);
    return -1;
  }
  return 0;
}

int MovieRun(MovieContext* context) {
  MovieContext& c = *context;
  while ((GameSysWork.power_flags & kPowerPauseBits) != 0) sceKernelDelayThreadCB(kPowerWait);
  // From here to the flag clears, positions, counts and stamps go back to their starting values,
  // so playback begins at the first packet whatever state the opening left.
  FileSeek(&c.file, c.stream_offset, SCE_SEEK_SET);
  MovieAudioQueue& audio = *c.audio;
  audio.write = audio.read = audio.count = 0;
  audio.last = 0;
  MoviePictureQueue& pictures = *c.pictures;
  pictures.write = pictures.read = pictures.count = 0;
  pictures.sync = 1;
  gu_display(1);
  c.read->state = kMovieReading;
  c.read->total = c.stream_size;
  c.read->put = 0;
  memset(c.stamps, 0, sizeof *c.stamps);
  // The second argument is the mask of bits to keep, so 0 drops them all. This must precede the
  // thread starts: a leftover stream-end bit would let display and sound finish at once.
  sceKernelClearEventFlag(c.flags->control, 0);
  sceKernelClearEventFlag(c.flags->wait, 0);
  MovieContext* argument = &c;
  // The kernel copies the argument bytes, here the pointer itself, so each thread receives a
  // pointer to a pointer. Sound and display outrank this thread and go straight to waiting for
  // their control bits.
  sceKernelStartThread(c.threads[2], sizeof argument, &argument);
  sceKernelStartThread(c.threads[0], sizeof argument, &argument);
  sceKernelStartThread(c.threads[1], sizeof argument, &argument);
  const int result = MovieDecodeLoop(&c);
  // After a skip or an error the wait is left to MovieClose.
  if (result == 0) {
    for (SceUID thread : c.threads) sceKernelWaitThreadEnd(thread, nullptr);
  }
  return result;
}

// Relies on MovieDecodeLoop having set the stop bits, as it does on each return; they let the
// three threads leave their loops. Waiting here lets them finish before release takes their data
// away.
void MovieClose(MovieContext* context) {
  for (SceUID thread : context->threads) {
    if (thread >= 0) sceKernelWaitThreadEnd(thread, nullptr);
  }
  release(*context);
}

void MoviePlay(int number, int mode, uint32_t flags) {
  MovieContext context;
  memset(&context, 0, sizeof context);
  context.play_flags = flags;
  SysFrameCountersReset();
  // Movie 3 gives data/str/movie/3000.pmf, and movie 0 gives 0000.pmf.
  snprintf(context.path, sizeof context.path, "%sdata/str/movie/%04d.pmf", kMovieFolder, number * 1000);
  if (mode != 0) {
    empty_frame();
  } else {
    empty_frame();
    empty_frame();
    SysDisplaySuspend();
  }
  SndPlayerStop();
  // A failed opening has already released its context, so MovieClose is not called for it. The
  // movie is then passed over, and the display and sound below still come back.
  if (MovieOpen(&context) == 0) {
    MovieRun(&context);
    MovieClose(&context);
  }
  if (mode == 0) SysDisplayResume();
  if ((flags & kKeepPlayerStopped) == 0) sound_back();
}

}  // extern "C"
