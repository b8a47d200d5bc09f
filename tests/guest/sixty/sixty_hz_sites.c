/* Probe sites of the 60 Hz rescaling rules, one label per kind the rules act by: stores of each
   width, an FPU store, stores into the fighter of slot 0 and sites whose rule changes general
   or FPU registers. Each site runs three times; after each run the stored value or the register
   goes to the result buffer, so the host sees what the probe left in memory and registers. */
#include <stdint.h>

#include "guest_test.h"

/* The fighter whose object the host puts in slot 0, and words the stores write. */
FIXED_ADDRESS struct {
  uint32_t fighter[2048];
  uint32_t data[16];
} sixty_sites;

static uint32_t bits_of(float value) {
  union {
    float f;
    uint32_t w;
  } u = {value};
  return u.w;
}

static void float_store(float* at, float value) {
  asm volatile(".globl SixtyFloatStore\nSixtyFloatStore:\n\tswc1 %0, 0(%1)" ::"f"(value), "r"(at) : "memory");
}

static void accel_store(float* at, float value) {
  asm volatile(".globl SixtyAccelStore\nSixtyAccelStore:\n\tswc1 %0, 0(%1)" ::"f"(value), "r"(at) : "memory");
}

static void byte_store(uint8_t* at, uint32_t value) {
  asm volatile(".globl SixtyByteStore\nSixtyByteStore:\n\tsb %0, 0(%1)" ::"r"(value), "r"(at) : "memory");
}

static void half_store(uint16_t* at, uint32_t value) {
  asm volatile(".globl SixtyHalfStore\nSixtyHalfStore:\n\tsh %0, 0(%1)" ::"r"(value), "r"(at) : "memory");
}

/* The store of a counter that steps by v1's value. */
static void word_step(uint32_t* at, uint32_t value, int32_t step) {
  register int32_t v1 asm("v1") = step;
  asm volatile(".globl SixtyWordStep\nSixtyWordStep:\n\tsw %0, 0(%1)" ::"r"(value), "r"(at), "r"(v1) : "memory");
}

static int32_t add_register(int32_t value) {
  register int32_t v1 asm("v1") = value;
  asm volatile(".globl SixtyAddRegister\nSixtyAddRegister:\n\tnop" : "+r"(v1));
  return v1;
}

static int32_t step_register(int32_t value, uint32_t key) {
  register int32_t v0 asm("v0") = value;
  register uint32_t a1 asm("a1") = key;
  asm volatile(".globl SixtyStepRegister\nSixtyStepRegister:\n\tnop" : "+r"(v0) : "r"(a1));
  return v0;
}

static int32_t halve_register(int32_t value) {
  register int32_t a2 asm("a2") = value;
  asm volatile(".globl SixtyHalveRegister\nSixtyHalveRegister:\n\tnop" : "+r"(a2));
  return a2;
}

static uint32_t halve_floats(float value) {
  register float f12 asm("$f12") = value;
  asm volatile(".globl SixtyHalveFloats\nSixtyHalveFloats:\n\tnop" : "+f"(f12));
  return bits_of(f12);
}

void test_main(void) {
  uint32_t* data = sixty_sites.data;
  float* fighter = (float*)sixty_sites.fighter;
  fighter[1348 / 4] = 10.0f;
  for (int run = 0; run < 3; ++run) {
    float_store((float*)&data[0], 8.0f);
    result_put(data[0]);
    byte_store((uint8_t*)&data[1], 0);
    result_put(data[1] & 0xFF);
    half_store((uint16_t*)&data[2], 0x10);
    result_put(data[2] & 0xFFFF);
    word_step(&data[3], 100, 5);
    result_put(data[3]);
    accel_store(&fighter[1352 / 4], 8.0f);
    result_put(bits_of(fighter[1352 / 4]));
    result_put(bits_of(fighter[1348 / 4]));
    result_put((uint32_t)add_register(1000));
    result_put((uint32_t)step_register(5, 0x1234));
    result_put((uint32_t)halve_register(-7));
    result_put(halve_floats(8.0f));
  }
}
