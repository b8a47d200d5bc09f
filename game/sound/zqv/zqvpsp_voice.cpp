// The voices of the back end: allocation by wave format and source, the SAS and ATRAC3
// command sets, the pan law that turns a note's levels into back-end volumes, and the
// queries of what was sent.
#include "sdk/sas.h"
#include "sound/zqv/zqvpsp_at3.h"
#include "sound/zqv/zqvpsp_state.h"
#include "sound/zqv/zqvsys.h"
#include "sound/zqv/zqvvo.h"

namespace {

// floor(4096 x sin(i x pi / 256)), i = 0..128.
constexpr int16_t kQuarterSine[129] = {
    0, 50, 100, 150, 200, 251, 301, 351, 401, 451, 501, 551, 601, 650, 700, 749, 799, 848,
    897, 946, 995, 1043, 1092, 1140, 1189, 1237, 1284, 1332, 1379, 1427, 1474, 1520, 1567,
    1613, 1659, 1705, 1751, 1796, 1841, 1886, 1930, 1975, 2018, 2062, 2105, 2148, 2191, 2233,
    2275, 2317, 2358, 2399, 2439, 2480, 2519, 2559, 2598, 2637, 2675, 2713, 2750, 2787, 2824,
    2860, 2896, 2931, 2966, 3000, 3034, 3068, 3101, 3134, 3166, 3197, 3229, 3259, 3289, 3319,
    3348, 3377, 3405, 3433, 3460, 3487, 3513, 3538, 3563, 3588, 3612, 3635, 3658, 3680, 3702,
    3723, 3744, 3764, 3784, 3803, 3821, 3839, 3856, 3873, 3889, 3904, 3919, 3933, 3947, 3960,
    3973, 3985, 3996, 4007, 4017, 4026, 4035, 4043, 4051, 4058, 4065, 4071, 4076, 4080, 4084,
    4088, 4091, 4093, 4094, 4095, 4096
};

ZqvVoice* voice_at(int id) {
  return ZqvPsp.voices != nullptr && id >= 0 && id < ZqvPsp.voice_count ? &ZqvPsp.voices[id] : nullptr;
}

ZqvSasVoice* sas_of(const ZqvVoice& v) {
  return v.channel >= 0 && v.channel < ZqvPsp.sas_count ? &ZqvPsp.sas_voices[v.channel] : nullptr;
}

// The mirror has 32 channels per back end; a channel past that still gets its commands but isn't
// recorded.
int16_t* mirror_of(int kind, int channel) {
  return channel >= 0 && channel < 32 ? ZqvPsp.mirror[kind][channel] : nullptr;
}

// Bit n is value n at pending[n - 1]: pitch, bit 10, goes to pending[9] and sets mask 0x400.
// Posting the same value twice before a commit keeps the last, so a key on followed by a quick
// stop in one tick sends just the stop.
void set_pending(ZqvSasVoice& s, int bit, int32_t value) {
  s.pending[bit - 1] = value;
  s.pending_mask |= 1u << bit;
}

// Left and right gains of the levels after pan, routing and the output mode.
void pan_gains(const ZqvVoiceLevels& levels, int& left, int& right) {
  // A turn is 4096 phase steps, so the two offsets are 135 and 45 degrees and the gains follow a
  // constant-power curve. Pan 0 gives both sides 2896 of 4096; pan 1024 gives phase 512, where
  // left is sin(180) = 0 and right is sin(90) = 4096. The mask makes negative pans wrap, so -1024
  // is fully left.
  const int phase = (levels.pan >> 1) & 0xfff;
  left = levels.level_a * zqvSin(phase + 0x600) >> 12;
  right = levels.level_b * zqvSin(phase + 0x200) >> 12;
  // One channel at index 0 makes 2 and feeds both sides; of two channels, index 0 makes 4 and
  // feeds the left, index 1 makes 5 and feeds the right. Any other sum is silent.
  const int routing = levels.channels * 2 + levels.channel_index;
  const int route_left = routing == 2 || routing == 4 ? 4096 : 0;
  const int route_right = routing == 2 || routing == 5 ? 4096 : 0;
  left = left * route_left >> 12;
  right = right * route_right >> 12;
  // Output mode 0 sends the average to both sides: 4096 and 0 become 2048 each.
  if (zqvGetOutputMode() == 0) left = right = (left + right) >> 1;
}

// Levels are fixed point with 4096 as 1.0: a gain of 2896 with dry 2048 gives 1448. SAS volumes
// are posted as values 6 to 9 and wait for the commit; the ATRAC3 side is handed the dry pair at
// once, and the wet level is not used there.
void apply_volume(ZqvVoice& v, const ZqvVoiceLevels& levels) {
  int left = 0, right = 0;
  pan_gains(levels, left, right);
  const int dry_left = left * levels.dry >> 12, dry_right = right * levels.dry >> 12;
  if (v.kind == kZqvBackEndSas) {
    ZqvSasVoice* s = sas_of(v);
    if (s == nullptr) return;
    const int32_t volumes[4] = {dry_left, dry_right, left * levels.wet >> 12, right * levels.wet >> 12};
    int16_t* mirror = mirror_of(kZqvMirrorSas, v.channel);
    for (int n = 0; n < 4; ++n) {
      if (mirror != nullptr) mirror[n] = static_cast<int16_t>(volumes[n]);
      set_pending(*s, 6 + n, volumes[n]);
    }
  } else {
    if (int16_t* mirror = mirror_of(kZqvMirrorAt3, v.channel)) {
      mirror[0] = static_cast<int16_t>(dry_left);
      mirror[1] = static_cast<int16_t>(dry_right);
    }
    zqvAt3SetVolume(v.channel, dry_left, dry_right);
  }
}

// Commands only post changes here; nothing reaches the core until a commit and the next mix. For a
// key on and for levels, value is the address of a struct, which is read before the call returns.
void sas_command(ZqvVoice& v, int command, uint32_t value, uint32_t second) {
  ZqvSasVoice* s = sas_of(v);
  if (s == nullptr) return;
  switch (command) {
    case kZqvCmdKeyOn: {
      const auto* request = reinterpret_cast<const ZqvVoiceRequest*>(static_cast<uintptr_t>(value));
      if (request->format == kZqvFormatNoise) {
        set_pending(*s, 4, request->rate);
        set_pending(*s, 1, kZqvKeyNoise);
      } else {
        set_pending(*s, 2, static_cast<int32_t>(request->source->base + static_cast<uint32_t>(request->data_offset)));
        set_pending(*s, 3, request->adpcm_size);
        // Zero words select the default envelope in apply(), replacing whatever an earlier note or
        // quick stop left in the core.
        set_pending(*s, 11, 0);
        set_pending(*s, 12, 0);
        set_pending(*s, 1, kZqvKeySampled);
      }
      v.delay = 1;
      v.status = static_cast<uint8_t>((v.status | kZqvVoiceSounding) & ~kZqvVoiceEnded);
      break;
    }
    case kZqvCmdRelease:
      set_pending(*s, 1, kZqvKeyRelease);
      break;
    case kZqvCmdQuickStop:
      set_pending(*s, 1, kZqvKeyQuickStop);
      v.delay = 1;
      v.status = static_cast<uint8_t>(v.status & ~kZqvVoiceSounding);
      break;
    case kZqvCmdLevels:
      apply_volume(v, *reinterpret_cast<const ZqvVoiceLevels*>(static_cast<uintptr_t>(value)));
      break;
    case kZqvCmdPitch:
      if (int16_t* mirror = mirror_of(kZqvMirrorSas, v.channel)) mirror[kZqvMirrorPitch] = static_cast<int16_t>(value);
      set_pending(*s, 10, static_cast<int32_t>(value));
      break;
    case kZqvCmdPause:
      set_pending(*s, 5, static_cast<int32_t>(value));
      v.delay = 1;
      break;
    case kZqvCmdEnvelope:
      set_pending(*s, 11, static_cast<int32_t>(value));
      set_pending(*s, 12, static_cast<int32_t>(second));
      break;
    default:
      break;
  }
}

void at3_start(ZqvVoice& v, const ZqvVoiceRequest& r) {
  const int loops = r.loop_start < 0 ? -1 : r.loop_count;
  const uint32_t offset = static_cast<uint32_t>(r.data_offset);
  if (r.source->kind == kZqvSourceMemory) {
    v.channel = zqvAt3StartMemory(r.owner, r.rate, r.channels,
                                  reinterpret_cast<const void*>(static_cast<uintptr_t>(r.source->base + offset)),
                                  r.at3_size, loops, r.start);
  } else if (r.source->kind == kZqvSourceFile) {
    v.channel = zqvAt3StartFile(r.owner, r.rate, r.channels,
                                reinterpret_cast<const char*>(static_cast<uintptr_t>(r.source->base)),
                                static_cast<int>(static_cast<uint32_t>(r.source->file_offset) + offset),
                                r.at3_size, loops, r.stream_buffer, r.start);
  }
  // Both flags are cleared once a slot has been given, or when the source is of neither kind. A
  // failed start from memory or a file leaves them as they were and channel negative, so
  // at3_command() ignores what follows until the next key on.
  if (v.channel >= 0 || (r.source->kind != kZqvSourceMemory && r.source->kind != kZqvSourceFile))
    v.status = static_cast<uint8_t>(v.status & ~(kZqvVoiceSounding | kZqvVoiceEnded));
}

void at3_command(ZqvVoice& v, int command, uint32_t value) {
  // Handled before the channel test, because the key on is what gives the voice its channel.
  if (command == kZqvCmdKeyOn) {
    at3_start(v, *reinterpret_cast<const ZqvVoiceRequest*>(static_cast<uintptr_t>(value)));
    return;
  }
  if (v.channel < 0) return;
  switch (command) {
    case kZqvCmdRelease:
    case kZqvCmdQuickStop:
      zqvAt3Stop(v.channel);
      // Forgotten at once, so that a later command to this voice can't reach a slot it no longer
      // owns.
      v.channel = -1;
      break;
    case kZqvCmdLevels:
      apply_volume(v, *reinterpret_cast<const ZqvVoiceLevels*>(static_cast<uintptr_t>(value)));
      break;
    case kZqvCmdPitch:
      if (int16_t* mirror = mirror_of(kZqvMirrorAt3, v.channel)) mirror[kZqvMirrorPitch] = static_cast<int16_t>(value);
      zqvAt3SetPitch(v.channel, static_cast<int>(value));
      break;
    case kZqvCmdPause:
      zqvAt3Pause(v.channel, static_cast<int>(value));
      break;
    default:
      break;
  }
}

const int16_t* mirror_for_query(int voice) {
  const ZqvVoice* v = voice_at(voice);
  if (v == nullptr) return nullptr;
  if (v->kind == kZqvBackEndSas) return mirror_of(kZqvMirrorSas, v->channel);
  if (v->kind == kZqvBackEndAt3) return mirror_of(kZqvMirrorAt3, v->channel);
  return nullptr;
}

}  // namespace

extern "C" {

int zqvSin(int x) {
  x &= 0xfff;
  // Each quarter turn is 1024 steps over 128 table intervals, leaving 3 bits to interpolate. For x
  // = 0x204, i is 64 and the fraction 4: 2896 + (2931 - 2896) x 4 / 8 = 2913. The second and
  // fourth quarters read the table backwards, and the second half turn is negated.
  const int i = (x & 0x3ff) >> 3, fraction = x & 7;
  const bool falling = (x & 0x400) != 0;
  const int d = kQuarterSine[falling ? 128 - i : i];
  const int next = kQuarterSine[falling ? 127 - i : i + 1];
  const int value = d + ((next - d) * fraction >> 3);
  return (x & 0x800) != 0 ? -value : value;
}

int zqvPspVoiceAlloc(const ZqvVoiceRequest* request, int channel_index) {
  const ZqvVoiceRequest& r = *request;
  const int kind = r.source->kind;
  // Noise and ADPCM are accepted from memory only, since SAS plays from an address; ATRAC3 may
  // also stream from a file. Other pairs get -1.
  const bool sas = kind == kZqvSourceMemory && (r.format == kZqvFormatNoise || r.format == kZqvFormatAdpcm);
  const bool at3 = (kind == kZqvSourceMemory || kind == kZqvSourceFile) && r.format == kZqvFormatAt3;
  if (sas)
    return zqvVoAlloc(kZqvBackEndSas, r.owner, r.category, r.priority, r.group, r.group_mode,
                      r.group_limit, channel_index);
  if (at3) return zqvVoAlloc(kZqvBackEndAt3, r.owner, r.category, -1, 0, 0, 0, channel_index);
  return -1;
}

void zqvPspVoiceCommand(int voice, int command, uint32_t value, uint32_t second) {
  ZqvVoice* v = voice_at(voice);
  if (v == nullptr || command < 0 || command >= 8) return;
  if (v->kind == kZqvBackEndSas) {
    sas_command(*v, command, value, second);
  } else if (v->kind == kZqvBackEndAt3) {
    at3_command(*v, command, value);
  }
}

void zqvPspVoiceRelease(int voice) {
  // Only clears the flag; no command is sent, so stopping the sound is the caller's task.
  if (ZqvVoice* v = voice_at(voice)) v->status = static_cast<uint8_t>(v->status & ~kZqvVoiceInUse);
}

int zqvPspVoiceGetBackend(int voice, int32_t* kind, int32_t* channel) {
  const ZqvVoice* v = voice_at(voice);
  if (v == nullptr) return 0;
  *kind = v->kind;
  *channel = v->channel;
  return 1;
}

int zqvPspGetVoiceCount(void) { return ZqvPsp.voice_count; }

float zqvPspGetVoiceEnvelope(int voice) {
  const ZqvVoice* v = voice_at(voice);
  if (v == nullptr || v->kind != kZqvBackEndSas || sas_of(*v) == nullptr) return 0.0f;
  // The core's envelope peaks at 0x40000000; the shift makes that 16384 and the division 1.0.
  return static_cast<float>(sasGetEnvelopeHeight(v->channel) >> 16) / 16384.0f;
}

// Reports what was last posted, not what the core is playing. Indexes 0 and 1 are the dry pair; 2
// and 3 are written for SAS voices only.
float zqvPspGetVoiceVolume(int voice, int index) {
  const int16_t* mirror = mirror_for_query(voice);
  return mirror != nullptr && index >= 0 && index < 4 ? static_cast<float>(mirror[index]) / 4096.0f : 0.0f;
}

float zqvPspGetVoicePitch(int voice) {
  const int16_t* mirror = mirror_for_query(voice);
  return mirror != nullptr ? static_cast<float>(mirror[kZqvMirrorPitch]) / 4096.0f : 0.0f;
}

}  // extern "C"
