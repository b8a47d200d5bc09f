/*
 * Turns controller samples into per-pad button, edge, repeat, direction and flick state. PadRead
 * collects the samples gathered since the last frame, or in network play only counts the vertical
 * blanks passed; PadUpdate then picks one sample per record, derives the record's state from it
 * and merges the records into the summary. GamePadCounters links the two: PadRead sets how many
 * steps there are, and catch-up updates advance `consumed` through them. PadInit has to run first,
 * because it sets the step cap and decides which records are in use.
 */
#include "core/platform/pad_input.h"

#include "core/base/math_tables.h"
#include "core/base/pin.h"
#include "core/base/sys_work.h"
#include "battle/battle_state.h"
#include "network/adhoc_link.h"
#include "network/adhoc_lockstep.h"
#include "network/ptp_transport.h"
#include "script/seq_vm.h"
#include "sdk/ctrl.h"
#include "sdk/math.h"
#include "sdk/string.h"

GAME_PIN(PAD_SAMPLES) PadSampleArea GamePadSamples;
GAME_PIN(PAD_AREA) PadArea GamePads;
GAME_PIN(PAD_FEEDBACK_ENABLE) uint8_t PadFeedbackEnable[kPadRecords];
PadCounters GamePadCounters;

namespace {

constexpr int kStepCap = 5;
// Compared with values that stick_value has already doubled: a raw 218 gives 52 and sets no
// direction, 219 gives 54 and does.
constexpr int kStickThreshold = 52;
constexpr int kFlickTravel = 40;
constexpr int kFlickFramesMax = 256;
constexpr int kRepeatDelay = 8;
constexpr uint32_t kRawHome = 0x10000;
constexpr uint32_t kRawHold = 0x20000;
constexpr uint32_t kDirectionBits = 0x30FF0000;  // bits 16-23 and 28-29
constexpr int kVblanksStale = 11;
constexpr int kSysVarLocalPads = 11;
constexpr uint8_t kStickCentre = 0x80;
constexpr int32_t kBattleFlagOwnPad = 0x1;

// Source bit -> target bit of the remapped entries; -1 drops the bit.
constexpr int8_t kRemap[32] = {15, -1, -1, 14, 3,  1,  2,  0,  8,  11, -1, -1, 7,  4,  6,  5,
                               19, 18, 16, 17, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// A stick byte through the dead zone: 2 (v - 192) above 192, 2 (v - 64) below 64, else 0.
int16_t stick_value(uint8_t v) {
  // Raw 193 gives 2 and 255 gives 126; raw 63 gives -2 and 0 gives -128. Everything from 64 to 192
  // is the dead zone.
  if (v >= 193) return static_cast<int16_t>(2 * (v - 192));
  if (v < 64) return static_cast<int16_t>(2 * (v - 64));
  return 0;
}

uint32_t remap(uint32_t bits) {
  uint32_t out = 0;
  for (int bit = 0; bit < 32; ++bit) {
    if ((bits >> bit) & 1 && kRemap[bit] >= 0) out |= 1u << kRemap[bit];
  }
  return out;
}

// Moves the raw home and hold bits, 16 and 17, to their own pad bits. This has to happen before
// PadDirFlags, which clears bits 16 to 23 for the stick directions.
uint32_t button_word(uint32_t raw) {
  uint32_t buttons = raw & ~(kRawHome | kRawHold);
  if (raw & kRawHome) buttons |= static_cast<uint32_t>(kPadButtonHome);
  if (raw & kRawHold) buttons |= kPadButtonHold;
  return buttons;
}

// The four directions take consecutive bits from `up`: up, down, left, right. With 0x100000 they
// are bits 20 to 23. `any` is added as soon as one of them is set.
uint32_t direction_flags(int x, int y, uint32_t up, uint32_t any) {
  uint32_t flags = 0;
  if (y < -kStickThreshold) flags |= up;
  if (y > kStickThreshold) flags |= up << 1;
  if (x < -kStickThreshold) flags |= up << 2;
  if (x > kStickThreshold) flags |= up << 3;
  return flags != 0 ? flags | any : 0;
}

int16_t stick_angle(int x, int y) {
  const uint32_t angle =
      static_cast<uint32_t>(MathAtan2Angle16(static_cast<float>(y), static_cast<float>(x))) &
      0xFFFF;
  // The mask above makes a negative angle positive, so the result runs from 0 to 359: 0x4000 gives
  // 90 and 0xC000 gives 270.
  return static_cast<int16_t>(angle * 360 / 65536);
}

void reset_record(PadRecord& record) {
  // `source` survives the clearing because PadUpdate uses it to tell which records are in use.
  const int16_t source = record.source;
  memset(&record, 0, sizeof record);
  record.source = source;
  record.sector = record.second_sector = -1;
  record.byte_43 = 1;
  memset(record.bytes_44, 255, sizeof record.bytes_44);
  record.frames_since_flick = kFlickFramesMax;
}

// Network play: the links are up and the script has not asked for local pads.
bool network_play() { return AdhocLinksReady() && SeqSysVars[kSysVarLocalPads] != 1; }

// A record's sample in network play: in the several-console game the own pad peeked while the
// battle takes it, the others neutral; else the agreed lock-step frame. None when no frame
// has arrived (the pads of the session's consoles count a miss).
const PadSample* network_sample(int pad, PadSample* sample) {
  if (GameAdhocLink.kind == kAdhocKindSeveral) {
    if (pad == 0 && (GameBattle.battle_flags & kBattleFlagOwnPad) != 0) {
      PadPeekOne(sample);
    } else {
      *sample = {0, 0, kStickCentre, kStickCentre, {}};
    }
    return sample;
  }
  if (AdhocGetPadFrame(sample, pad) >= 0) {
    GamePadCounters.misses = 0;
    return sample;
  }
  if (pad < AdhocGetPlayerCount()) GamePadCounters.misses += 1;
  return nullptr;
}

// The sample a record reads this step: catch-up steps the frame's samples oldest first, the
// drawn step the newest; with none peeked, one read that waits for it.
const PadSample* sample_for(int pad, PadSample* waited) {
  PadCounters& counters = GamePadCounters;
  // Also the case right after PadResync, which sets the step count to zero so that old samples are
  // not used.
  if (counters.steps == 0) {
    sceCtrlReadBufferPositive(waited, 1);
    return waited;
  }
  const bool catch_up = GameSysWork.logic_steps >= 2;
  // With 3 samples, updates made while logic_steps is 2 or more take samples 0, 1 and so on, and
  // one made below that takes sample 2. The index is held to the last slot if `consumed` runs past
  // it.
  const int index = catch_up ? counters.consumed : counters.steps - 1;
  return &GamePadSamples.pads[pad][index < kPadSamplesPerRead ? index : kPadSamplesPerRead - 1];
}

void flick(PadRecord& record) {
  // Flick flags stay set for 256 updates after the flick and are cleared by the next one, unless a
  // new flick restarts the count.
  if (record.frames_since_flick < kFlickFramesMax) {
    ++record.frames_since_flick;
  } else {
    record.flick_flags = 0;
  }
  const int travel = (record.stick_x < 0 ? -record.stick_x : record.stick_x) +
                     (record.stick_y < 0 ? -record.stick_y : record.stick_y);
  // Travel is |x| + |y|, and a flick is a rise of more than 40 within one update. Going from 0 to
  // x = 60 flicks right. Going from 0 to x = 44 also restarts the count but leaves the flags at 0,
  // because 44 is under the direction threshold of 52.
  if (travel - record.previous_travel > kFlickTravel) {
    uint16_t flags = 0;
    if (record.buttons & kPadStickUp) {
      flags |= kPadFlickUp;
    } else if (record.buttons & kPadStickDown) {
      flags |= kPadFlickDown;
    }
    if (record.buttons & kPadStickLeft) {
      flags |= kPadFlickLeft;
    } else if (record.buttons & kPadStickRight) {
      flags |= kPadFlickRight;
    }
    record.flick_flags = flags;
    record.frames_since_flick = 0;
  }
  record.travel = static_cast<int16_t>(travel);
  record.previous_travel = static_cast<int16_t>(travel);
}

void update_record(int pad) {
  PadRecord& record = GamePads.records[pad];
  PadSample waited{};
  const PadSample* sample = network_play() ? network_sample(pad, &waited) : sample_for(pad, &waited);
  // Without a sample the record and its remapped entry keep their last state, and nothing is added
  // to the summary.
  if (sample == nullptr) return;
  record.previous_buttons = record.buttons;
  uint32_t buttons = button_word(sample->buttons);
  // While home or hold is set the stick reads as centred; the other buttons still pass through.
  const bool locked = (buttons & (static_cast<uint32_t>(kPadButtonHome) | kPadButtonHold)) != 0;
  record.stick_x = locked ? 0 : stick_value(sample->stick_x);
  record.stick_y = locked ? 0 : stick_value(sample->stick_y);
  // The order matters: directions need the new stick values, flick reads the direction bits, and
  // PadCalcEdges comes last so that stick directions get edges and repeat like buttons.
  PadDirFlags(&record, buttons);
  flick(record);
  PadCalcEdges(&record, record.previous_buttons, record.buttons);
  PadRemapEntry& remapped = GamePads.remapped[pad];
  remapped.pressed = remap(record.pressed);
  remapped.buttons = remap(record.buttons);
  remapped.repeat = remap(record.repeat);
  remapped.sticks[0] = record.stick_x;
  remapped.sticks[1] = record.stick_y;
  remapped.sticks[2] = record.second_stick_x;
  remapped.sticks[3] = record.second_stick_y;
  PadSummary& summary = GamePads.summary;
  summary.buttons |= record.buttons;
  summary.pressed |= record.pressed;
  summary.released |= record.released;
  summary.repeat |= record.repeat;
  summary.stick_x = static_cast<int16_t>(summary.stick_x + record.stick_x);
  summary.stick_y = static_cast<int16_t>(summary.stick_y + record.stick_y);
  summary.second_stick_x = static_cast<int16_t>(summary.second_stick_x + record.second_stick_x);
  summary.second_stick_y = static_cast<int16_t>(summary.second_stick_y + record.second_stick_y);
  memset(record.update_bytes, 0, sizeof record.update_bytes);
}

}  // namespace

extern "C" {

void PadInit(void) {
  GamePadCounters = {kStepCap, 0, 0, 0, 0, 0};
  GamePads.records[0].source = 0;
  // A source of -1 leaves a record unused outside network play. Sources are set before PadReset,
  // which keeps them.
  for (int pad = 1; pad < kPadRecords; ++pad) GamePads.records[pad].source = -1;
  PadReset();
  // Mode 1 samples the analog stick along with the buttons; cycle 0 takes one sample per vertical
  // blank.
  sceCtrlSetSamplingMode(1);
  sceCtrlSetSamplingCycle(0);
}

void PadReset(void) {
  PadSummary& summary = GamePads.summary;
  summary.source = summary.words_04[0] = summary.words_04[1] = 0;
  summary.previous_buttons = summary.buttons = summary.pressed = summary.released = 0;
  summary.repeat = 0;
  summary.stick_x = summary.stick_y = summary.second_stick_x = summary.second_stick_y = 0;
  summary.word_58 = 0;
  summary.repeat_counter = 0;
  for (PadRecord& record : GamePads.records) reset_record(record);
}

int PadRead(void) {
  PadCounters& counters = GamePadCounters;
  if (network_play()) {
    // The frame's pads come from the lock-step exchange: only the blanks passed are counted.
    const uint32_t now = sceDisplayGetVcount();
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFFF to 2 is 3 blanks.
    const uint32_t passed = now - counters.read_vcount;
    counters.read_vcount = now;
    counters.read_made = 1;
    counters.steps = passed < static_cast<uint32_t>(kStepCap) ? static_cast<int>(passed) : kStepCap;
    counters.consumed = 0;
    return counters.steps;
  }
  int count = sceCtrlPeekBufferPositive(GamePadSamples.peek, counters.step_cap);
  // A failed peek counts as no samples, so the next local update waits for a fresh one.
  if (count < 0) count = 0;
  // Through the SDK's pinned copy, where host features see the frame's samples.
  memcpy(GamePadSamples.pads[0], GamePadSamples.peek, sizeof GamePadSamples.peek);
  counters.read_vcount = sceDisplayGetVcount();
  counters.read_made = 1;
  counters.steps = count < kStepCap ? count : kStepCap;
  counters.consumed = 0;
  return counters.steps;
}

// Drops input from before the call. Buttons are reset to zero, so one still held shows up as newly
// pressed in the next update.
void PadResync(void) {
  PadReset();
  PadRead();
  GamePadCounters.steps = GamePadCounters.consumed = 0;
}

GAME_CODE_PIN(PAD_UPDATE) void PadUpdate(void) {
  PadSummary& summary = GamePads.summary;
  summary.buttons = summary.pressed = summary.released = summary.repeat = 0;
  summary.stick_x = summary.stick_y = summary.second_stick_x = summary.second_stick_y = 0;
  const bool network = network_play();
  for (int pad = 0; pad < kPadRecords; ++pad) {
    // Outside network play the first unused record ends the loop, so used records must be
    // contiguous from 0. Network play updates all of them.
    if (!network && GamePads.records[pad].source < 0) break;
    update_record(pad);
  }
  // Advanced after the loop so that all records of one update read the same sample index.
  if (GameSysWork.logic_steps >= 2) ++GamePadCounters.consumed;
  AdhocStep();
  AdhocPoll();
}

void PadClearLoopFlags(void) {
  for (PadRecord& record : GamePads.records) record.flags &= ~0x8;
}

uint32_t PadVblanksSinceRead(void) {
  // Gives 0 before the first read. A gap of 11 blanks or more is reported as 1, so a long pause
  // does not look like many blanks to catch up.
  if (GamePadCounters.read_made == 0) return 0;
  const uint32_t passed = sceDisplayGetVcount() - GamePadCounters.read_vcount;
  return passed < kVblanksStale ? passed : 1;
}

int PadGetSteps(void) { return GamePadCounters.steps; }

// From 0x3 to 0x6, pressed is 0x4 and released is 0x1.
void PadCalcEdges(PadRecord* record, uint32_t previous, uint32_t current) {
  record->pressed = current & ~previous;
  record->released = previous & ~current;
  record->repeat = record->pressed;
  if (current != 0 && current == previous) {
    // A press sets the counter to 8 and repeats at once. While the same buttons stay held, the
    // eighth further update repeats again, and from then on each update does. Any change of
    // buttons restarts the delay.
    if (--record->repeat_counter <= 0) {
      record->repeat = current;
      record->repeat_counter = 1;
    }
  } else {
    record->repeat_counter = kRepeatDelay;
  }
}

void PadDirFlags(PadRecord* record, uint32_t buttons) {
  // Direction bits passed in are dropped; the stick values alone decide them.
  buttons &= ~kDirectionBits;
  buttons |= direction_flags(record->stick_x, record->stick_y, kPadStickUp, kPadStickAny);
  buttons |=
      direction_flags(record->second_stick_x, record->second_stick_y, 0x100000, kPadSecondStickAny);
  record->buttons = buttons;
  record->previous_angle = record->angle;
  record->previous_second_angle = record->second_angle;
  record->previous_second_magnitude = record->second_magnitude;
  const auto fill = [](int x, int y, int16_t& angle, int16_t& sector, int16_t& magnitude) {
    angle = stick_angle(x, y);
    // Adding 371 shifts the angle by 11 degrees so that sector 0 is centred on angle 0: 349 to 359
    // and 0 to 10 give 0, and 11 gives 1. A centred stick has no sector, hence -1.
    sector = x == 0 && y == 0 ? -1 : static_cast<int16_t>((angle + 371) % 360 / 22);
    magnitude = static_cast<int16_t>(sqrtf(static_cast<float>(x * x + y * y)));
  };
  fill(record->stick_x, record->stick_y, record->angle, record->sector, record->magnitude);
  fill(record->second_stick_x, record->second_stick_y, record->second_angle, record->second_sector,
       record->second_magnitude);
}

uint32_t PadRemapBits(uint32_t bits) { return bits; }

void PadSetFeedback(int32_t pad, int32_t a, int32_t b, int32_t c, int32_t d) {
  // Requests for a pad outside the range or with a zero enable byte are ignored. Values are cut to
  // their field's width, so a `b` of 300 is stored as 44.
  if (pad < 0 || pad >= kPadRecords || PadFeedbackEnable[pad] == 0) return;
  PadRecord& record = GamePads.records[pad];
  record.words_54[0] = static_cast<int16_t>(a);
  record.bytes_3c[0] = static_cast<uint8_t>(b);
  record.words_54[1] = static_cast<int16_t>(c);
  record.bytes_3c[1] = static_cast<uint8_t>(d);
}

// Channel 0 is the pair PadSetFeedback takes as a and b, channel 1 the pair c and d.
void PadSetFeedbackChannel(int32_t pad, int32_t channel, int32_t a, int32_t b) {
  if (pad < 0 || pad >= kPadRecords || PadFeedbackEnable[pad] == 0 || channel < 0 || channel > 1) return;
  PadRecord& record = GamePads.records[pad];
  record.words_54[channel] = static_cast<int16_t>(a);
  record.bytes_3c[channel] = static_cast<uint8_t>(b);
}

int PadPeekOne(PadSample* sample) {
  const int result = sceCtrlPeekBufferPositive(sample, 1);
  // With no sample or an error the output is zeroed, and the driver's result is still returned.
  if (result < 1) memset(sample, 0, sizeof *sample);
  return result;
}

}  // extern "C"
