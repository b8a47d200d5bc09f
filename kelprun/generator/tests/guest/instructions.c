/* Integer and single-precision instructions at their boundaries, over values the compiler
   cannot see. Division by zero and INT_MIN / -1 are included on purpose: the guest code
   must run them without a host trap. */
#include "guest_test.h"

/* Runs integer, memory, float and hand-written assembly checks in turn, each appending its
   outcomes to result through put and the shared out pointer. The inputs are volatile, so they are
   loaded at run time instead of being folded into constants. Conditions that skip a put depend
   only on the inputs, which keeps word positions equal between builds. memory_ops changes the
   signed arrays that written_out_ops reads later, so the order of the calls affects the output. */
static volatile unsigned words[] = {0,          1,          2,          7,        31,
                                    32,         0x7FFF,     0x8000,     0xFFFF,   0x12345678,
                                    0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFE, 0xFFFFFFFF};
#define WORD_COUNT (sizeof words / sizeof words[0])

static volatile float floats[] = {0.0f,  -0.0f, 1.0f,     -1.5f,   2.5f,    3.75f,
                                  1e-3f, 1e10f, -123.25f, 0.333f,  7.0f,    -2.5f};
#define FLOAT_COUNT (sizeof floats / sizeof floats[0])

/* Packing puts value at offset 1 and half at 5, for a size of 7. Over four elements value falls at
   1, 8, 15 and 22, which covers each alignment relative to the array's start. */
struct __attribute__((packed)) unaligned {
  unsigned char pad;
  unsigned value;
  unsigned short half;
};
static volatile struct unaligned packed[4];
static volatile signed char signed_bytes[4] = {-128, -1, 0, 127};
static volatile short signed_halves[4] = {-32768, -1, 0, 32767};

static unsigned* out;
/* Has no bounds check: the puts of all checks together must fit RESULT_WORDS. integer_ops alone
   writes 15 * 8 * 15 = 1800 words. */
static void put(unsigned value) { *out++ = value; }

static unsigned float_bits(float f) {
  union {
    float f;
    unsigned u;
  } u = {f};
  return u.u;
}

static void integer_ops(void) {
  for (unsigned i = 0; i < WORD_COUNT; ++i) {
    for (unsigned j = 0; j < WORD_COUNT; j += 2) {
      const unsigned a = words[i], b = words[j];
      const int sa = (int)a, sb = (int)b;
      put(a + b);
      put(a - b);
      put(a ^ (b | 0x00F0u));
      put(~(a | b));
      /* The mask keeps the count within 0 to 31, since C leaves a shift by 32 or more undefined. */
      put(a << (b & 31));
      put(a >> (b & 31));
      put((unsigned)(sa >> (b & 31)));
      /* Packs signed and unsigned comparisons into one word: a = 0xFFFFFFFF with b = 0 gives 1 + 4
         = 5, as a is -1 when signed but the largest value when unsigned. */
      put((sa < sb) | ((a < b) << 1) | ((sa < 100) << 2) | ((a < 0xFFFF8000u) << 3));
      const long long sp = (long long)sa * sb;
      const unsigned long long up = (unsigned long long)a * b;
      put((unsigned)sp);
      put((unsigned)(sp >> 32));
      /* Only the high halves differ by signedness: 0xFFFFFFFF squared has high word 0 signed and
         0xFFFFFFFE unsigned. */
      put((unsigned)(up >> 32));
      put((unsigned)(sa / sb));
      put((unsigned)(sa % sb));
      put(a / b);
      put(a % b);
    }
  }
}

static void memory_ops(void) {
  unsigned char buffer[16];
  /* The first six bytes, 0xF0 to 0xFF, have the top bit set and the rest wrap to 0x02 and up, so
     sign and zero extension give different words. */
  for (unsigned i = 0; i < 16; ++i) buffer[i] = (unsigned char)(0xF0 + i * 3);
  for (unsigned i = 0; i < 13; ++i) {
    const volatile signed char* s8 = (const volatile signed char*)buffer + i;
    const volatile unsigned char* u8 = buffer + i;
    put((unsigned)(int)*s8);
    put(*u8);
  }
  for (unsigned i = 0; i < 12; i += 2) {
    put((unsigned)(int)*(const volatile short*)(buffer + i));
    put(*(const volatile unsigned short*)(buffer + i));
  }
  for (unsigned i = 0; i < 4; ++i) {
    put((unsigned)(int)signed_bytes[i]);
    put((unsigned)(int)signed_halves[i]);
    /* The sum is computed as int and narrowed when stored: 127 + 1 becomes -128, and -32768 - 1
       below becomes 32767. */
    signed_bytes[i] = (signed char)(signed_bytes[i] + 1);
    signed_halves[i] = (short)(signed_halves[i] - 1);
    put((unsigned)(int)signed_bytes[i] ^ (unsigned)(int)signed_halves[i]);
  }
  for (unsigned i = 0; i < 4; ++i) {
    packed[i].value = words[9 + i];
    packed[i].half = (unsigned short)words[i + 6];
  }
  for (unsigned i = 0; i < 4; ++i) put(packed[i].value + packed[i].half);
  volatile unsigned char* bytes = (volatile unsigned char*)packed;
  for (unsigned i = 0; i < sizeof packed; ++i) put(bytes[i]);
}

static int max_index(const volatile float* values, int count) {
  int best = 0;
  for (int i = 1; i < count; ++i) {
    /* The strict comparison keeps the first of equal values. */
    if (values[i] > values[best]) best = i;
  }
  return best;
}

static void float_ops(void) {
  for (unsigned i = 0; i < FLOAT_COUNT; ++i) {
    for (unsigned j = 0; j < FLOAT_COUNT; j += 3) {
      const float a = floats[i], b = floats[j];
      put(float_bits(a + b));
      put(float_bits(a - b));
      put(float_bits(a * b));
      if (b != 0.0f) put(float_bits(a / b));
      /* One bit per comparison: equal operands give 2 + 4 + 16 = 22, and so do -0.0 and 0.0. */
      put((a < b) | ((a <= b) << 1) | ((a == b) << 2) | ((a > b) << 3) | ((a >= b) << 4));
      put(float_bits(-a));
      put(float_bits(__builtin_fabsf(a)));
    }
    const float a = floats[i];
    if (a >= 0.0f) put(float_bits(__builtin_sqrtf(a)));
    /* Leaves out 1e10, which does not fit an int; C does not define that conversion. */
    if (a > -2.0e9f && a < 2.0e9f) put((unsigned)(int)a);
    put(float_bits((float)(int)words[i % WORD_COUNT]));
  }
  put((unsigned)max_index(floats, FLOAT_COUNT));
  float sum = 0.0f;
  for (int i = 0; i < 1000; ++i) sum = sum * 0.999f + floats[i % FLOAT_COUNT];
  put(float_bits(sum));
}

/* Instructions the compiler rarely picks, written out. */
static void written_out_ops(void) {
  for (unsigned i = 0; i < 4; ++i) {
    int value;
    __asm__ volatile("lb %0, 0(%1)" : "=r"(value) : "r"(&signed_bytes[i]));
    put((unsigned)value);
    __asm__ volatile("lh %0, 0(%1)" : "=r"(value) : "r"(&signed_halves[i]));
    put((unsigned)value);
  }
  for (unsigned i = 0; i < FLOAT_COUNT; ++i) {
    const float a = floats[i];
    float r;
    __asm__ volatile("neg.s %0, %1" : "=f"(r) : "f"(a));
    put(float_bits(r));
    __asm__ volatile("abs.s %0, %1" : "=f"(r) : "f"(a));
    put(float_bits(r));
    __asm__ volatile("mov.s %0, %1" : "=f"(r) : "f"(a));
    put(float_bits(r));
    if (a > -2.0e9f && a < 2.0e9f) {
      /* The integer result stays in a float register, so float_bits reads it unconverted. For 2.5,
         round gives 2 (ties go to even), ceil 3 and floor 2. */
      __asm__ volatile("round.w.s %0, %1" : "=f"(r) : "f"(a));
      put(float_bits(r));
      __asm__ volatile("ceil.w.s %0, %1" : "=f"(r) : "f"(a));
      put(float_bits(r));
      __asm__ volatile("floor.w.s %0, %1" : "=f"(r) : "f"(a));
      put(float_bits(r));
      __asm__ volatile("cvt.w.s %0, %1" : "=f"(r) : "f"(a));
      put(float_bits(r));
    }
  }
  for (unsigned i = 0; i < WORD_COUNT; ++i) {
    const unsigned w = words[i];
    /* For w = 0 the flags are 1 + 8 + 32 + 64 + 256 = 361: bgezl and blezl are taken and run their
       delay slots, while the untaken bltzl drops 16 and falls into 32. */
    unsigned flags = 0;
    /* Each branch skips one "ori"; the likely forms also skip their delay slot. */
    __asm__ volatile(
        ".set push\n.set noreorder\n"
        "bltz %1, 1f\n nop\n ori %0, %0, 1\n1:\n"
        "bgez %1, 2f\n nop\n ori %0, %0, 2\n2:\n"
        "blez %1, 3f\n nop\n ori %0, %0, 4\n3:\n"
        "bgtz %1, 4f\n nop\n ori %0, %0, 8\n4:\n"
        "bltzl %1, 5f\n ori %0, %0, 16\n ori %0, %0, 32\n5:\n"
        "bgezl %1, 6f\n ori %0, %0, 64\n ori %0, %0, 128\n6:\n"
        "blezl %1, 7f\n ori %0, %0, 256\n ori %0, %0, 512\n7:\n"
        ".set pop\n"
        : "+r"(flags)
        : "r"(w));
    put(flags);
    unsigned hi, lo;
    /* Both inputs are consumed before the first output is written, so they may share registers
       with the outputs. */
    __asm__ volatile("mthi %2\n mtlo %3\n mfhi %0\n mflo %1" : "=r"(hi), "=r"(lo) : "r"(w), "r"(~w));
    /* Without the shift, w ^ ~w would be all ones for any w. */
    put(hi ^ (lo << 1));
  }
}

void test_main(void) {
  out = result;
  integer_ops();
  memory_ops();
  float_ops();
  written_out_ops();
  /* The argument is evaluated before put advances out, so the last word counts those before it. */
  put((unsigned)(out - result));
}
