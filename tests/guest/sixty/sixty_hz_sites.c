/* Probe sites of the 60 Hz rescaling rules, one label per kind the rules act by: stores of each
   width, FPU stores, stores into the fighter of slot 0 and sites whose rule changes general or
   FPU registers. Each site runs three times, each run after a frame the display call ends; after
   each site the stored value or the registers the rule acts on go to the result buffer, so the
   host sees what the program went on with. */
#include <stdint.h>

#include "guest_test.h"

int sceDisplaySetFrameBuf(void* address, int stride, int format, int sync);

/* The fighter whose object the host puts in slot 0 (8 KiB), the record the ground and wait
   sites read (11008 bytes) and words the other sites write. */
FIXED_ADDRESS struct {
  uint32_t fighter[2048];
  uint32_t record[2752];
  uint32_t data[32];
} sixty_sites;

/* Each site's function is compiled on its own (one copy of its label, no constants carried in
   from its callers); every site's instruction is followed by a nop, which keeps it out of the
   return's delay slot, where no probe can follow it. */
#define SITE __attribute__((noipa))
#define FIGHTER(offset) (&sixty_sites.fighter[(offset) / 4])
#define RECORD(offset) (&sixty_sites.record[(offset) / 4])

/* The data words the sites use (indexes into data). */
enum {
  kHalved,
  kByteCount,
  kHalfCount,
  kWordStep,
  kFloatStep,
  kWordCount,
  kTimer,
  kFloatToward,
  kGroundMode,
  kStepBase,
  kHeldWord = 12,
  kNotRescaled,
};

static uint32_t bits_of(float value) {
  union {
    float f;
    uint32_t w;
  } u = {value};
  return u.w;
}

/* A store site: function(at, value) stores the value at `at` with one labelled instruction. */
#define STORE_SITE(function, label, instruction, type, constraint)                                \
  SITE static void function(type* at, type value) {                                              \
    asm volatile(".globl " #label "\n" #label ":\n\t" #instruction " %0, 0(%1)\n\tnop" ::constraint(value), \
                 "r"(at)                                                                          \
                 : "memory");                                                                     \
  }

STORE_SITE(float_store, SixtyFloatStore, swc1, float, "f")
STORE_SITE(fighter_float_store, SixtyFighterFloatStore, swc1, float, "f")
STORE_SITE(accel_store, SixtyAccelStore, swc1, float, "f")
STORE_SITE(accel_store_later, SixtyAccelStoreLater, swc1, float, "f")
STORE_SITE(byte_store, SixtyByteStore, sb, uint8_t, "r")
STORE_SITE(half_store, SixtyHalfStore, sh, uint16_t, "r")
STORE_SITE(word_count, SixtyWordCount, sw, uint32_t, "r")
/* The counter stored again: its rule clears the counter's alternation. */
STORE_SITE(word_count_again, SixtyWordCountAgain, sw, uint32_t, "r")
STORE_SITE(timer_store, SixtyTimerStore, sw, uint32_t, "r")
STORE_SITE(timer_seen, SixtyTimerSeen, sw, uint32_t, "r")
STORE_SITE(held_word_store, SixtyHeldWordStore, sw, uint32_t, "r")
STORE_SITE(not_rescalable, SixtyNotRescalable, sw, uint32_t, "r")

/* The store of a counter that steps by v1's value. */
SITE static void word_step(uint32_t* at, uint32_t value, int32_t step) {
  register int32_t v1 asm("v1") = step;
  asm volatile(".globl SixtyWordStep\nSixtyWordStep:\n\tsw %0, 0(%1)\n\tnop" ::"r"(value), "r"(at), "r"(v1) : "memory");
}

/* A float store whose rule reads f2 beside the stored f4: function(at, value, f2). */
#define FLOAT_STORE_SITE(function, label)                                                       \
  SITE static void function(float* at, float value, float with) {                               \
    register float v asm("$f4") = value;                                                        \
    register float f2 asm("$f2") = with;                                                        \
    asm volatile(".globl " #label "\n" #label ":\n\tswc1 %0, 0(%1)\n\tnop" ::"f"(v), "r"(at), "f"(f2) \
                 : "memory");                                                                   \
  }

/* The stored float steps by f2 (kind 4), or moves from f2 (kind 15). */
FLOAT_STORE_SITE(float_step, SixtyFloatStep)
FLOAT_STORE_SITE(float_toward, SixtyFloatToward)


/* Register sites. */
SITE static int32_t add_register(int32_t value) {
  register int32_t v1 asm("v1") = value;
  asm volatile(".globl SixtyAddRegister\nSixtyAddRegister:\n\tnop\n\tnop" : "+r"(v1));
  return v1;
}

SITE static int32_t step_register(int32_t value, uint32_t key) {
  register int32_t v0 asm("v0") = value;
  register uint32_t a1 asm("a1") = key;
  asm volatile(".globl SixtyStepRegister\nSixtyStepRegister:\n\tnop\n\tnop" : "+r"(v0) : "r"(a1));
  return v0;
}

/* Clears the stepper's alternation for the key in a1. */
SITE static void step_reset(uint32_t key) {
  register uint32_t a1 asm("a1") = key;
  asm volatile(".globl SixtyStepReset\nSixtyStepReset:\n\tnop\n\tnop" ::"r"(a1));
}

SITE static int32_t halve_register(int32_t value) {
  register int32_t a2 asm("a2") = value;
  asm volatile(".globl SixtyHalveRegister\nSixtyHalveRegister:\n\tnop\n\tnop" : "+r"(a2));
  return a2;
}

SITE static uint32_t halve_floats(float value) {
  register float f12 asm("$f12") = value;
  asm volatile(".globl SixtyHalveFloats\nSixtyHalveFloats:\n\tnop\n\tnop" : "+f"(f12));
  return bits_of(f12);
}

SITE static uint32_t halve_floats_unless_replayed(float value) {
  register float f13 asm("$f13") = value;
  asm volatile(".globl SixtyHalveFloatsUnlessReplayed\nSixtyHalveFloatsUnlessReplayed:\n\tnop\n\tnop" : "+f"(f13));
  return bits_of(f13);
}

/* Seconds on the ground as frames into v0: s1 the record, s0 its mode word. */
SITE static int32_t seconds_to_frames(uint32_t* record, uint32_t* mode, int32_t frames) {
  register uint32_t* s1 asm("s1") = record;
  register uint32_t* s0 asm("s0") = mode;
  register int32_t v0 asm("v0") = frames;
  asm volatile(".globl SixtySecondsToFrames\nSixtySecondsToFrames:\n\tnop\n\tnop" : "+r"(v0) : "r"(s1), "r"(s0));
  return v0;
}

SITE static int32_t wait_at_least_one(uint32_t* record, int32_t frames) {
  register uint32_t* s1 asm("s1") = record;
  register int32_t v0 asm("v0") = frames;
  asm volatile(".globl SixtyWaitAtLeastOne\nSixtyWaitAtLeastOne:\n\tnop\n\tnop" : "+r"(v0) : "r"(s1));
  return v0;
}

/* f0 advanced for the fighter whose word +92 is in s5. */
SITE static uint32_t half_frame_more(uint32_t fighter_word, float time) {
  register uint32_t s5 asm("s5") = fighter_word;
  register float f0 asm("$f0") = time;
  asm volatile(".globl SixtyHalfFrameMore\nSixtyHalfFrameMore:\n\tnop\n\tnop" : "+f"(f0) : "r"(s5));
  return bits_of(f0);
}

/* f1 the step of the float at s0 + 4. */
SITE static uint32_t repeated_step(uint32_t* base, float step) {
  register uint32_t* s0 asm("s0") = base;
  register float f1 asm("$f1") = step;
  asm volatile(".globl SixtyRepeatedStep\nSixtyRepeatedStep:\n\tnop\n\tnop" : "+f"(f1) : "r"(s0));
  return bits_of(f1);
}

SITE static int32_t hold_word(int32_t value) {
  register int32_t a0 asm("a0") = value;
  asm volatile(".globl SixtyHoldWord\nSixtyHoldWord:\n\tnop\n\tnop" : "+r"(a0));
  return a0;
}

SITE static void save_positions(void) { asm volatile(".globl SixtySavePositions\nSixtySavePositions:\n\tnop\n\tnop"); }

/* f6 the distance the fighter in a2 moved, f24 its partner register. */
SITE static void measure_step(uint32_t* fighter, float distance, float other, uint32_t out[2]) {
  register uint32_t* a2 asm("a2") = fighter;
  register float f6 asm("$f6") = distance;
  register float f24 asm("$f24") = other;
  asm volatile(".globl SixtyMeasureStep\nSixtyMeasureStep:\n\tnop\n\tnop" : "+f"(f6), "+f"(f24) : "r"(a2));
  out[0] = bits_of(f6);
  out[1] = bits_of(f24);
}

/* f12 zeroed on the frame after a flag for the key (a0, f12) was set. */
SITE static uint32_t hold_flag(uint32_t key, float value) {
  register uint32_t a0 asm("a0") = key;
  register float f12 asm("$f12") = value;
  asm volatile(".globl SixtyHoldFlag\nSixtyHoldFlag:\n\tnop\n\tnop" : "+f"(f12) : "r"(a0));
  return bits_of(f12);
}

/* A frame ends: the display call runs the 60 Hz frame step. */
static void end_frame(void) { sceDisplaySetFrameBuf((void*)0x04000000, 512, 3, 1); }

static void set_float(uint32_t* at, float value) { *at = bits_of(value); }

static void run_sites(int run) {
  uint32_t* data = sixty_sites.data;
  float_store((float*)&data[kHalved], 8.0f);
  result_put(data[kHalved]);
  fighter_float_store((float*)FIGHTER(100), 8.0f);
  result_put(*FIGHTER(100));
  accel_store((float*)FIGHTER(1352), 8.0f);
  result_put(*FIGHTER(1352));
  result_put(*FIGHTER(1348));
  accel_store_later((float*)FIGHTER(1352), 4.0f + (float)run);
  result_put(*FIGHTER(1352));
  byte_store((uint8_t*)&data[kByteCount], 0);
  result_put(data[kByteCount] & 0xFF);
  half_store((uint16_t*)&data[kHalfCount], 0x10);
  result_put(data[kHalfCount] & 0xFFFF);
  word_count(&data[kWordCount], 5);
  word_count_again(&data[kWordCount], data[kWordCount]);
  result_put(data[kWordCount]);
  word_step(&data[kWordStep], 100, 5);
  result_put(data[kWordStep]);
  float_step((float*)&data[kFloatStep], 8.0f, 2.0f);
  result_put(data[kFloatStep]);
  float_toward((float*)&data[kFloatToward], 10.0f, 2.0f);
  result_put(data[kFloatToward]);
  /* A timer the program counts down from 2: its rule puts every second step back. */
  timer_store(&data[kTimer], data[kTimer] - 1);
  result_put(data[kTimer]);
  timer_seen(&data[kTimer], data[kTimer]);
  result_put((uint32_t)add_register(1000));
  result_put((uint32_t)step_register(5, 0x1234));
  step_reset(0x1234);
  result_put((uint32_t)halve_register(-7));
  result_put(halve_floats(8.0f));
  result_put(halve_floats_unless_replayed(8.0f));
  result_put((uint32_t)seconds_to_frames(sixty_sites.record, &data[kGroundMode], 77));
  result_put((uint32_t)wait_at_least_one(sixty_sites.record, 0));
  result_put(half_frame_more(0x4321, 0.0f));
  set_float(&data[kStepBase + 1], run == 0 ? 5.0f : run == 1 ? 4.0f : 3.5f);
  result_put(repeated_step(&data[kStepBase], 1.0f));
  result_put((uint32_t)hold_word(10));
  held_word_store(&data[kHeldWord], 3);
  result_put(data[kHeldWord]);
  set_float(FIGHTER(1292), (float)run);
  save_positions();
  set_float(FIGHTER(1280), 3.0f + (float)run);
  set_float(FIGHTER(1288), 4.0f);
  uint32_t measured[2];
  measure_step(sixty_sites.fighter, 1.0f, 1.0f, measured);
  result_put(measured[0]);
  result_put(measured[1]);
  result_put(hold_flag(0x100, 1.0f));
  not_rescalable(&data[kNotRescaled], 1);
  result_put(data[kNotRescaled]);
}

void test_main(void) {
  set_float(FIGHTER(1348), 10.0f);
  sixty_sites.fighter[92 / 4] = 0x4321;
  sixty_sites.fighter[3268 / 4] = 1;
  *RECORD(532) = 0x20000;
  set_float(RECORD(1660), 0.5f);
  *RECORD(11004) = 5;
  sixty_sites.data[kTimer] = 2;
  for (int run = 0; run < 3; ++run) {
    end_frame();
    run_sites(run);
  }
}
