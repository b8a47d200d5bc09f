// The output threads: each builds its blocks from the ATRAC3 slots, the audio-out slots and
// the SAS mixer (as its kind says), double-buffered, and plays them through the simple-audio
// output or a libwave channel.
#include "sdk/audio.h"
#include "sdk/string.h"
#include "sdk/system.h"
#include "sdk/thread.h"
#include "sdk/wave.h"
#include "sound/zqv/zqvpsp_ao.h"
#include "sound/zqv/zqvpsp_at3.h"
#include "sound/zqv/zqvpsp_state.h"
#include "sound/zqv/zqvsys.h"

namespace {

// Allocates one buffer for two blocks per output and starts a thread that fills and plays the
// halves in turn until ZqvPsp.mixing drops to zero. That flag must therefore be set before
// zqvPspPcmStart and cleared before zqvPspPcmStop, which just waits for the thread to end. Each
// block passes an `untouched` flag from source to source, so that a source knows whether to store
// its samples or add them. ZqvPsp.out_mode is shared by the outputs.
constexpr char kSource[] = "zqvpsp.cpp";
constexpr int kFullVolume = 0x8000;

void play(const ZqvPcmOutput& output, int16_t* block) {
  if (ZqvPsp.out_mode == kZqvOutModeSimple) {
    sceAudioOutput2OutputBlocking(kFullVolume, block);
  } else {
    sceWaveAudioWriteBlocking(output.channel, kFullVolume, kFullVolume, block);
  }
}

// The output mode: simple audio when it can be reserved, else libwave from now on.
void choose_mode(const ZqvPcmOutput& output) {
  if (ZqvPsp.out_mode == kZqvOutModeSimple) {
    const int result = sceAudioOutput2Reserve(output.block);
    if (result != 0) {
      ZQV_ERROR(kSource, "failed to set output mode (%X)\n", result);
      ZqvPsp.out_mode = kZqvOutModeWave;
    } else {
      ZQV_INFO(" output mode 'simple audio'\n");
    }
  }
  // A second test rather than an else: a refused reservation has just changed the mode to libwave,
  // and the channel still needs its setup.
  if (ZqvPsp.out_mode == kZqvOutModeWave) {
    sceWaveAudioSetSample(output.channel, output.block);
    sceWaveAudioSetVolume(output.channel, kFullVolume, kFullVolume);
    sceWaveAudioSetFormat(output.channel, 0);
    ZQV_INFO(" output mode 'libwave'\n");
  }
}

int output_thread(SceSize, void* argument) {
  // The kernel copies the argument bytes to the new thread's stack, so the argument points to a
  // copy of the output pointer, hence the double dereference.
  ZqvPcmOutput& output = **static_cast<ZqvPcmOutput**>(argument);
  choose_mode(output);
  for (int half = 0; ZqvPsp.mixing != 0; half ^= 1) zqvPspPcmBlock(&output, half);
  if (ZqvPsp.out_mode == kZqvOutModeSimple) {
    sceAudioOutput2OutputBlocking(kFullVolume, nullptr);
    sceAudioOutput2Release();
  } else {
    play(output, nullptr);
  }
  ZQV_INFO("PCM free stack (%d/%d)\n", sceKernelGetThreadStackFreeSize(0), ZqvPsp.pcm_stack);
  return 0;
}

}  // namespace

extern "C" {

int zqvPspPcmStart(ZqvPcmOutput* output, int kind, int priority, int channel, int block,
                   int wait_vblank, int delay) {
  *output = {0, kind, priority, -1, block, channel, wait_vblank, delay, nullptr, nullptr};
  constexpr int kLargestBlock = (0x7fffffff - 64) / 8;
  // Two halves of 16-bit stereo take 2 x 2 x 2 = 8 bytes a sample, and 64 more leave room for the
  // alignment. At 512 samples that is 4160 bytes, with the second half 2048 bytes after the first.
  // A block outside the range leaves buffer null and takes the same failure path.
  if (block > 0 && block <= kLargestBlock) output->buffer = zqvMemAlloc(static_cast<uint32_t>(block) * 8 + 64, 1);
  if (output->buffer == nullptr) {
    ZQV_ERROR(kSource, "can't allocate PCM buffer\n");
    return 0;
  }
  const uintptr_t aligned = (reinterpret_cast<uintptr_t>(output->buffer) + 63) & ~uintptr_t{63};
  output->halves = reinterpret_cast<int16_t*>(aligned);
  output->thread = sceKernelCreateThread("zqv-psp-pcm-th", output_thread, priority, ZqvPsp.pcm_stack, 0, nullptr);
  if (output->thread < 0) {
    ZQV_ERROR(kSource, "failed to create PCM thread\n");
  } else if (ZqvPcmOutput* argument = output; sceKernelStartThread(output->thread, sizeof argument, &argument) < 0) {
    ZQV_ERROR(kSource, "failed to start PCM thread\n");
    sceKernelDeleteThread(output->thread);
  } else {
    output->active = 1;
    return 1;
  }
  zqvMemFree(output->buffer);
  *output = {};
  output->thread = -1;
  return 0;
}

void zqvPspPcmStop(ZqvPcmOutput* output) {
  if (output->active == 0) return;
  sceKernelWaitThreadEnd(output->thread, nullptr);
  sceKernelDeleteThread(output->thread);
  // Frees the address as allocated, not the aligned one, and only after the thread that fills it
  // has ended.
  zqvMemFree(output->buffer);
  *output = {};
  output->thread = -1;
}

void zqvPspPcmBlock(ZqvPcmOutput* output, int half) {
  const int samples = output->block;
  int16_t* block = output->halves + half * samples * 2;
  if (output->wait_vblank != 0) {
    sceDisplayWaitVblank();
    sceKernelDelayThread(static_cast<SceUInt>(output->delay));
  }
  int untouched = 1;
  if (output->kind != kZqvOutputSasOnly) {
    if (ZqvPsp.at3_use != 0) untouched = zqvPspAt3Mix(block, samples, untouched);
    untouched = zqvPspAoMix(block, samples, untouched);
  }
  if (output->kind != kZqvOutputOthers && ZqvPsp.sas_use != 0) {
    zqvPspSasMix(block, untouched);
    untouched = 0;
  }
  // With no source the half still holds an older block, which would be heard again.
  if (untouched != 0) memset(block, 0, static_cast<size_t>(samples) * 4);
  // The callback runs after the mix and before the cache writeback, so what it changes in the
  // block is played.
  if (ZqvPsp.pcm_callback != nullptr) ZqvPsp.pcm_callback(block, samples);
  sceKernelDcacheWritebackInvalidateAll();
  play(*output, block);
}

}  // extern "C"
