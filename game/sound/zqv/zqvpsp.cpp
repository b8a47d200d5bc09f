// The PSP back end's life: its settings, the start of the lock, libwave, file requests,
// audio-out slots, SAS, ATRAC3 slots, voice table and output threads in that order (undone
// at any failure), its end, the per-tick voice status update and the thread services.
#include "sound/zqv/zqvpsp.h"

#include "sdk/thread.h"
#include "sdk/wave.h"
#include "sound/zqv/zqvpsp_ao.h"
#include "sound/zqv/zqvpsp_at3.h"
#include "sound/zqv/zqvpsp_state.h"
#include "sound/zqv/zqvsys.h"
#include "sound/zqv/zqvvo.h"

// Runs the PSP sound back end from one shared state record. The start reads the settings into that
// record, then builds each layer on the ones before it, and starts the output threads last because
// they use everything else. A failed start and the normal end share one teardown. Between them the
// tick copies each voice's progress from SAS or its ATRAC3 slot into the voice table, then commits
// the next SAS changes.
ZqvPspState ZqvPsp;

namespace {

constexpr char kSource[] = "zqvpsp.cpp";
constexpr int kMaxSasVoices = 32;
constexpr int kDualBlock = 1024;

int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

void read_settings(const char* text) {
  ZqvPspState& s = ZqvPsp;
  zqvConfGetInt(text, "zqv-psp-out-mode", &s.out_mode, kZqvOutModeSimple);
  zqvConfGetInt(text, "zqv-psp-sas-use", &s.sas_use, 1);
  zqvConfGetInt(text, "zqv-psp-sas-nslot", &s.sas_slots, kMaxSasVoices);
  s.sas_slots = clamp(s.sas_slots, 0, kMaxSasVoices);
  zqvConfGetInt(text, "zqv-psp-sas-ndec", &s.grain, 256);
  zqvConfGetInt(text, "zqv-psp-at3-nmax", &s.at3_ids, 2);
  zqvConfGetInt(text, "zqv-psp-at3p-nmax", &s.at3plus_ids, 2);
  // The default is the sum of the two id counts, so both must be read first: with 2 and 2 it is 4
  // slots.
  zqvConfGetInt(text, "zqv-psp-at3-nslot", &s.at3_slots, s.at3_ids + s.at3plus_ids);
  zqvConfGetInt(text, "zqv-psp-at3-pri", &s.at3_priority, 16);
  zqvConfGetInt(text, "zqv-psp-at3-use", &s.at3_use, 1);
  zqvConfGetInt(text, "zqv-psp-at3-stack", &s.at3_stack, 0xc000);
  zqvConfGetInt(text, "zqv-psp-at3-readthr", &s.at3_read_threshold, 50);
  s.at3_read_threshold = clamp(s.at3_read_threshold, 1, 100);
  zqvConfGetInt(text, "zqv-psp-sse-use", &s.sse_use, 0);
  zqvConfGetInt(text, "zqv-psp-pcm-pri", &s.pcm_priority, 16);
  zqvConfGetInt(text, "zqv-psp-pcm-ch0", &s.pcm_channels[0], 0);
  zqvConfGetInt(text, "zqv-psp-pcm-ch1", &s.pcm_channels[1], 1);
  zqvConfGetInt(text, "zqv-psp-pcm-dual", &s.pcm_dual, 0);
  zqvConfGetInt(text, "zqv-psp-pcm-delay", &s.pcm_delay, 1000);
  zqvConfGetInt(text, "zqv-psp-pcm-stack", &s.pcm_stack, 0x4000);
  zqvConfGetInt(text, "zqv-psp-di-sema", &s.lock_kind, kZqvLockSemaphore);
}

// Fills the voice table: the SAS voices first (channel = voice number), the ATRAC3 voices
// after them (no slot yet).
bool make_voice_table() {
  ZqvPspState& s = ZqvPsp;
  // A negative slot setting counts as none here. With 32 SAS slots and 4 ATRAC3 slots, voices 0 to
  // 31 are SAS on channels 0 to 31, and voices 32 to 35 are ATRAC3 with channel -1.
  const int slots = s.at3_slots > 0 ? s.at3_slots : 0;
  if (zqvVoTableInit(s.sas_slots + slots) == 0) return false;
  zqvVoSetKindRange(kZqvBackEndSas, 0, s.sas_slots);
  zqvVoSetKindRange(kZqvBackEndAt3, s.sas_slots, slots);
  s.voices = zqvVoGetTable();
  s.voice_count = zqvVoGetCount();
  for (int i = 0; i < s.voice_count; ++i) {
    const bool sas = i < s.sas_slots;
    s.voices[i].kind = sas ? kZqvBackEndSas : kZqvBackEndAt3;
    s.voices[i].channel = sas ? i : -1;
  }
  return true;
}

bool start_outputs() {
  ZqvPspState& s = ZqvPsp;
  // Set before any output thread exists, so a new thread finds mixing already on.
  s.mixing = 1;
  if (s.pcm_dual == 0) {
    s.output_count = 1;
    return zqvPspPcmStart(&s.outputs[0], kZqvOutputSingle, s.pcm_priority, s.pcm_channels[0],
                          s.grain, 0, 0) != 0;
  }
  // Dual mode splits the work: output 0 takes SAS in blocks of the SAS grain, output 1 the rest in
  // blocks of 1024 with the configured delay. If the first fails, the second is not tried.
  s.output_count = 2;
  return zqvPspPcmStart(&s.outputs[0], kZqvOutputSasOnly, s.pcm_priority, s.pcm_channels[0],
                        s.grain, 0, 0) != 0 &&
         zqvPspPcmStart(&s.outputs[1], kZqvOutputOthers, s.pcm_priority, s.pcm_channels[1],
                        kDualBlock, 1, s.pcm_delay) != 0;
}

// What a start made, in reverse; each step is safe on what was never made. The wave library
// is ended only when this start began it: one already running belongs to another user (the
// sound-effect player), whose thread writes to its channels.
void undo(bool voice_table, bool wave) {
  ZqvPspState& s = ZqvPsp;
  if (voice_table) zqvVoTableTerm();
  // The outputs stop before the ATRAC3, SAS and audio-out layers go, because their threads mix
  // from those layers. The lock goes last, since closing audio-out slots still takes it.
  s.mixing = 0;
  for (ZqvPcmOutput& output : s.outputs) zqvPspPcmStop(&output);
  if (s.at3_use != 0) zqvPspAt3Term();
  if (s.sas_use != 0) zqvPspSasTerm();
  zqvAoTerm();
  zqvPspFreqTerm();
  if (wave) sceWaveExit();
  zqvPspLockTerm();
}

}  // namespace

extern "C" {

int zqvPspInit(const char* text) {
  ZqvPspState& s = ZqvPsp;
  s = {};
  s.generation = 1;
  // The -1 ids mark objects not made yet; a failure further down runs undo while they still stand.
  s.sas_semaphore = -1;
  for (ZqvPcmOutput& output : s.outputs) output.thread = -1;
  read_settings(text);
  if (zqvPspLockInit(s.lock_kind) == 0) {
    s = {};
    return 0;
  }
  const bool wave = sceWaveInit() == 0;
  if (!wave) ZQV_ERROR(kSource, "sceWaveInit error\n");
  // Once one step fails, the rest are skipped. A layer switched off in the settings counts as a
  // success without being started.
  bool ok = wave;
  ok = ok && zqvPspFreqInit(text, s.at3_slots) != 0 && zqvAoInit(text) != 0;
  ok = ok && (s.sas_use == 0 || zqvPspSasInit(s.sas_slots, s.grain) != 0);
  ok = ok && (s.at3_use == 0 || zqvPspAt3Init(s.at3_slots, s.at3_ids, s.at3plus_ids) != 0);
  const bool table = ok && make_voice_table();
  if (!table || !start_outputs()) {
    undo(table, wave);
    s = {};
    return 0;
  }
  s.initialised = 1;
  return 1;
}

void zqvPspTerm(void) {
  ZqvPspState& s = ZqvPsp;
  // Makes a second end, or an end after a failed start, do nothing. Past this point both the wave
  // library and the voice table are known to be this start's own, hence the two true flags below.
  if (s.initialised == 0) return;
  s.voices = nullptr;
  undo(true, true);
  s = {};
}

void zqvPspUpdate(void) {
  ZqvPspState& s = ZqvPsp;
  // SAS voices are read only once the mix has caught up with the last commit. With commit 5
  // pending and 4 mixed, their status, delay and age stand still for this tick, so a fresh key-on
  // is not taken for an ended voice.
  const bool sas_ready = s.sas_use != 0 && s.mixed_generation >= s.commit_generation;
  const bool at3_ready = s.at3_use != 0;
  for (int i = 0; i < s.voice_count; ++i) {
    ZqvVoice& v = s.voices[i];
    v.previous_position = v.position;
    const bool ready = v.kind == kZqvBackEndSas ? sas_ready : v.kind == kZqvBackEndAt3 && at3_ready;
    if (!ready) continue;
    // The delay counts ready ticks only: a delay of 2 skips two of them, and the third refreshes
    // the status.
    if (v.delay > 0) {
      --v.delay;
      continue;
    }
    if (v.kind == kZqvBackEndSas) {
      uint8_t status = static_cast<uint8_t>((v.status & ~kZqvVoiceSounding) | kZqvVoiceRunning);
      if (zqvPspSasKeyed(v.channel) != 0) status |= kZqvVoiceSounding;
      // A voice in use that neither sounds nor is paused has played out. A paused one is spared,
      // as its silence is no end.
      if ((status & kZqvVoiceInUse) != 0 && (status & (kZqvVoiceSounding | kZqvVoicePaused)) == 0)
        status |= kZqvVoiceEnded;
      v.status = status;
    } else {
      // The in-use bit belongs to the voice table and is kept; the other bits come from the ATRAC3
      // slot.
      v.status = static_cast<uint8_t>((v.status & kZqvVoiceInUse) |
                                      (zqvAt3GetStatus(v.channel) & ~kZqvVoiceInUse));
      v.position = zqvAt3GetPlaySamples(v.channel);
    }
    ++v.age;
  }
  // Comes after the loop and only when the previous commit has been mixed; the returned generation
  // is what later ticks wait for.
  if (sas_ready) s.commit_generation = zqvPspSasCommit();
}

// Polls every 10 ms with no time limit, blocking the caller.
void zqvPspWaitAt3Idle(void) {
  while (zqvPspAt3AnyActive() != 0) sceKernelDelayThread(10000);
}

ZqvPcmCallback zqvPspSetPcmCallback(ZqvPcmCallback function) {
  const ZqvPcmCallback previous = ZqvPsp.pcm_callback;
  ZqvPsp.pcm_callback = function;
  return previous;
}

void zqvPspSuspendThread(int thread, int suspend) {
  if (thread < 0) return;
  if (suspend != 0) {
    sceKernelSuspendThread(thread);
  } else {
    sceKernelResumeThread(thread);
  }
}

// The array needs room for the full count, which a call with null gives. Outputs count only while
// active, ATRAC3 slots whether or not they play: one active output and 4 slots give 5.
int zqvPspGetThreadIds(int32_t* ids) {
  int count = 0;
  for (const ZqvPcmOutput& output : ZqvPsp.outputs) {
    if (output.active == 0) continue;
    if (ids != nullptr) ids[count] = output.thread;
    ++count;
  }
  for (int n = 0; n < zqvPspAt3SlotCount(); ++n) {
    if (ids != nullptr) ids[count] = zqvPspAt3Thread(n);
    ++count;
  }
  return count;
}

void zqvPspSuspendAll(int suspend) {
  for (const ZqvPcmOutput& output : ZqvPsp.outputs)
    if (output.active != 0) zqvPspSuspendThread(output.thread, suspend);
  for (int n = 0; n < zqvPspAt3SlotCount(); ++n) zqvPspSuspendThread(zqvPspAt3Thread(n), suspend);
}

}  // extern "C"
