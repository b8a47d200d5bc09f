/* Instruction semantics: integer arithmetic and shifts at their boundaries, multiply and
   divide (division by zero and INT_MIN / -1 included), loads and stores of every width with
   LWL/LWR/SWL/SWR at every alignment, branch-likely and delay slots, and the FPU's
   arithmetic, compares and conversions. Result order, section by section:
   1. per (a, b) of kAluValues: addu, subu, and, or, xor, nor, slt, sltu, mult lo, hi,
      multu lo, hi;
   2. per a of kAluValues and s of kShiftAmounts: sllv, srlv, srav; then per a: sll, srl, sra
      by 1 and 31;
   3. immediates per a of kAluValues: addiu -32768, slti -1, sltiu -1, andi 0xFFFF,
      ori 0x8001, xori 0xFFFF, lui 0x8001 + a;
   4. per (a, b) of kAluValues: div lo, hi, divu lo, hi (zero divisors included);
   5. loads per offset 0..15 of kMemoryBytes: lb, lbu; per even offset: lh, lhu; per
      multiple of 4: lw; per offset 0..12: lwl, lwr, the unaligned word (lwl+lwr);
   6. stores per offset 0..3 of a word of kMemoryBytes: sb, sh (even), swl, swr, each the
      changed word;
   7. per v of kBranchValues: a 16-bit record of which delay slots ran, for beql/bnel
      against 0, blezl, bgtzl, bltzl, bgezl, and beq/bne (delay slots always run); a second
      record for bltz, bgez, blez, bgtz; then the link of bgezal/bltzal taken and not (return
      address less the branch's own address);
   8. per (a, b) of kFloatValues: add.s, sub.s, mul.s, div.s, compare bits (eq, lt, le, un);
      per a: abs.s, neg.s, sqrt.s of |a|;
   9. cvt.s.w per kIntToFloat, trunc.w.s per kFloatToInt;
  10. per x of kFloatToInt: round.w.s, ceil.w.s, floor.w.s, cvt.w.s (the default rounding,
      to nearest); per a of kFloatValues: mov.s;
  11. per a of kAluValues: mthi a and mtlo ~a read back with mfhi, mflo. */
#include "guest_test.h"
#include "instruction_cases.h"

static unsigned load_volatile(const unsigned* p) { return *(const volatile unsigned*)p; }

IN_UNIT(0) static void alu(void) {
  for (unsigned i = 0; i < ALU_VALUE_COUNT; ++i) {
    for (unsigned j = 0; j < ALU_VALUE_COUNT; ++j) {
      unsigned a = load_volatile(&kAluValues[i]), b = load_volatile(&kAluValues[j]);
      result_put(a + b);
      result_put(a - b);
      result_put(a & b);
      result_put(a | b);
      result_put(a ^ b);
      result_put(~(a | b));
      result_put((int)a < (int)b);
      result_put(a < b);
      long long product = (long long)(int)a * (int)b;
      result_put64((unsigned long long)product);
      result_put64((unsigned long long)a * b);
    }
  }
}

IN_UNIT(0) static void shifts(void) {
  for (unsigned i = 0; i < ALU_VALUE_COUNT; ++i) {
    unsigned a = load_volatile(&kAluValues[i]);
    for (unsigned j = 0; j < SHIFT_AMOUNT_COUNT; ++j) {
      unsigned s = load_volatile(&kShiftAmounts[j]), l, r, ar;
      __asm__("sllv %0, %3, %4\n\tsrlv %1, %3, %4\n\tsrav %2, %3, %4"
              : "=&r"(l), "=&r"(r), "=&r"(ar)
              : "r"(a), "r"(s));
      result_put(l);
      result_put(r);
      result_put(ar);
    }
    result_put(a << 1);
    result_put(a >> 1);
    result_put((unsigned)((int)a >> 1));
    result_put(a << 31);
    result_put(a >> 31);
    result_put((unsigned)((int)a >> 31));
  }
}

IN_UNIT(1) static void immediates(void) {
  for (unsigned i = 0; i < ALU_VALUE_COUNT; ++i) {
    unsigned a = load_volatile(&kAluValues[i]), r[7];
    __asm__("addiu %0, %7, -32768\n\t"
            "slti %1, %7, -1\n\t"
            "sltiu %2, %7, -1\n\t"
            "andi %3, %7, 0xFFFF\n\t"
            "ori %4, %7, 0x8001\n\t"
            "xori %5, %7, 0xFFFF\n\t"
            "lui %6, 0x8001\n\t"
            "addu %6, %6, %7"
            : "=&r"(r[0]), "=&r"(r[1]), "=&r"(r[2]), "=&r"(r[3]), "=&r"(r[4]), "=&r"(r[5]),
              "=&r"(r[6])
            : "r"(a));
    for (unsigned k = 0; k < 7; ++k) result_put(r[k]);
  }
}

IN_UNIT(1) static void division(void) {
  for (unsigned i = 0; i < ALU_VALUE_COUNT; ++i) {
    for (unsigned j = 0; j < ALU_VALUE_COUNT; ++j) {
      unsigned a = load_volatile(&kAluValues[i]), b = load_volatile(&kAluValues[j]);
      unsigned lo, hi, ulo, uhi;
      __asm__("div $zero, %4, %5\n\tmflo %0\n\tmfhi %1\n\t"
              "divu $zero, %4, %5\n\tmflo %2\n\tmfhi %3"
              : "=&r"(lo), "=&r"(hi), "=&r"(ulo), "=&r"(uhi)
              : "r"(a), "r"(b)
              : "hi", "lo");
      result_put(lo);
      result_put(hi);
      result_put(ulo);
      result_put(uhi);
    }
  }
}

static unsigned char memory[16] __attribute__((aligned(4)));

static void reset_memory(void) {
  for (unsigned i = 0; i < 16; ++i) ((volatile unsigned char*)memory)[i] = kMemoryBytes[i];
}

IN_UNIT(2) static void loads(void) {
  reset_memory();
  for (unsigned k = 0; k < 16; ++k) {
    int b;
    unsigned bu;
    __asm__("lb %0, 0(%2)\n\tlbu %1, 0(%2)" : "=&r"(b), "=&r"(bu) : "r"(memory + k));
    result_put((unsigned)b);
    result_put(bu);
  }
  for (unsigned k = 0; k < 16; k += 2) {
    int h;
    unsigned hu;
    __asm__("lh %0, 0(%2)\n\tlhu %1, 0(%2)" : "=&r"(h), "=&r"(hu) : "r"(memory + k));
    result_put((unsigned)h);
    result_put(hu);
  }
  for (unsigned k = 0; k < 16; k += 4) {
    unsigned w;
    __asm__("lw %0, 0(%1)" : "=r"(w) : "r"(memory + k));
    result_put(w);
  }
  for (unsigned k = 0; k <= 12; ++k) {
    unsigned left = LOAD_REGISTER, right = LOAD_REGISTER, word;
    __asm__("lwl %0, 0(%3)\n\tlwr %1, 0(%3)\n\t"
            "lwl %2, 3(%3)\n\tlwr %2, 0(%3)"
            : "+&r"(left), "+&r"(right), "=&r"(word)
            : "r"(memory + k));
    result_put(left);
    result_put(right);
    result_put(word);
  }
}

IN_UNIT(2) static void stores(void) {
  for (unsigned k = 0; k < 4; ++k) {
    unsigned char* at = memory + 4 + k;
    reset_memory();
    __asm__ volatile("sb %0, 0(%1)" : : "r"(STORE_REGISTER), "r"(at) : "memory");
    result_put(*(volatile unsigned*)(memory + 4));
    if (k % 2 == 0) {
      reset_memory();
      __asm__ volatile("sh %0, 0(%1)" : : "r"(STORE_REGISTER), "r"(at) : "memory");
      result_put(*(volatile unsigned*)(memory + 4));
    }
    reset_memory();
    __asm__ volatile("swl %0, 0(%1)" : : "r"(STORE_REGISTER), "r"(at) : "memory");
    result_put(*(volatile unsigned*)(memory + 4));
    reset_memory();
    __asm__ volatile("swr %0, 0(%1)" : : "r"(STORE_REGISTER), "r"(at) : "memory");
    result_put(*(volatile unsigned*)(memory + 4));
  }
}

/* One branch with a delay slot that sets `bit` in the record and a skipped instruction
   after it that sets bit << 8. */
#define BRANCH_CASE(insn, operands, bit)                                        \
  __asm__(".set push\n\t.set noreorder\n\t" insn " " operands ", 1f\n\t"      \
          "ori %0, %0, " #bit "\n\t"                                           \
          "ori %0, %0, " #bit " << 8\n"                                        \
          "1:\n\t.set pop"                                                      \
          : "+r"(record)                                                        \
          : "r"(v))

IN_UNIT(3) static void branches(void) {
  for (unsigned i = 0; i < BRANCH_VALUE_COUNT; ++i) {
    int v = *(const volatile int*)&kBranchValues[i];
    unsigned record = 0;
    BRANCH_CASE("beql", "%1, $zero", 0x01);
    BRANCH_CASE("bnel", "%1, $zero", 0x02);
    BRANCH_CASE("blezl", "%1", 0x04);
    BRANCH_CASE("bgtzl", "%1", 0x08);
    BRANCH_CASE("bltzl", "%1", 0x10);
    BRANCH_CASE("bgezl", "%1", 0x20);
    BRANCH_CASE("beq", "%1, $zero", 0x40);
    BRANCH_CASE("bne", "%1, $zero", 0x80);
    result_put(record);
    record = 0;
    BRANCH_CASE("bltz", "%1", 0x01);
    BRANCH_CASE("bgez", "%1", 0x02);
    BRANCH_CASE("blez", "%1", 0x04);
    BRANCH_CASE("bgtz", "%1", 0x08);
    result_put(record);
    unsigned link_ge, link_lt, base;
    __asm__(".set push\n\t.set noreorder\n\t"
            "move %0, $zero\n\t"
            "2: bgezal %3, 1f\n\t"
            "nop\n"
            "1: move %0, $ra\n\t"
            "bltzal %3, 1f\n\t"
            "nop\n"
            "1: move %1, $ra\n\t"
            "la %2, 2b\n\t"
            ".set pop"
            : "=&r"(link_ge), "=&r"(link_lt), "=&r"(base)
            : "r"(v)
            : "$31");
    result_put(link_ge - base);
    result_put(link_lt - base);
  }
}

typedef union {
  float f;
  unsigned u;
} FloatBits;

static float float_at(const unsigned* p) {
  FloatBits b;
  b.u = *(const volatile unsigned*)p;
  return b.f;
}

static unsigned bits(float f) {
  FloatBits b;
  b.f = f;
  return b.u;
}

IN_UNIT(3) static void floating(void) {
  for (unsigned i = 0; i < FLOAT_VALUE_COUNT; ++i) {
    for (unsigned j = 0; j < FLOAT_VALUE_COUNT; ++j) {
      float a = float_at(&kFloatValues[i]), b = float_at(&kFloatValues[j]);
      result_put(bits(a + b));
      result_put(bits(a - b));
      result_put(bits(a * b));
      result_put(b == 0.0f ? 0u : bits(a / b));
      result_put((unsigned)(a == b) | (unsigned)(a < b) << 1 | (unsigned)(a <= b) << 2 |
                 (unsigned)__builtin_isunordered(a, b) << 3);
    }
    float a = float_at(&kFloatValues[i]);
    result_put(bits(__builtin_fabsf(a)));
    result_put(bits(-a));
    result_put(bits(__builtin_sqrtf(__builtin_fabsf(a))));
  }
  for (unsigned i = 0; i < INT_TO_FLOAT_COUNT; ++i)
    result_put(bits((float)*(const volatile int*)&kIntToFloat[i]));
  for (unsigned i = 0; i < FLOAT_TO_INT_COUNT; ++i)
    result_put((unsigned)(int)float_at(&kFloatToInt[i]));
}

IN_UNIT(3) static void float_rounding(void) {
  for (unsigned i = 0; i < FLOAT_TO_INT_COUNT; ++i) {
    float a = float_at(&kFloatToInt[i]), r[4];
    __asm__("round.w.s %0, %4\n\tceil.w.s %1, %4\n\tfloor.w.s %2, %4\n\tcvt.w.s %3, %4"
            : "=&f"(r[0]), "=&f"(r[1]), "=&f"(r[2]), "=&f"(r[3])
            : "f"(a));
    for (unsigned k = 0; k < 4; ++k) result_put(bits(r[k]));
  }
  for (unsigned i = 0; i < FLOAT_VALUE_COUNT; ++i) {
    float a = float_at(&kFloatValues[i]), r;
    __asm__("mov.s %0, %1" : "=f"(r) : "f"(a));
    result_put(bits(r));
  }
}

IN_UNIT(3) static void hi_lo(void) {
  for (unsigned i = 0; i < ALU_VALUE_COUNT; ++i) {
    unsigned a = load_volatile(&kAluValues[i]), hi, lo;
    __asm__("mthi %2\n\tmtlo %3\n\tmfhi %0\n\tmflo %1"
            : "=&r"(hi), "=&r"(lo)
            : "r"(a), "r"(~a)
            : "hi", "lo");
    result_put(hi);
    result_put(lo);
  }
}

void test_main(void) {
  alu();
  shifts();
  immediates();
  division();
  loads();
  stores();
  branches();
  floating();
  float_rounding();
  hi_lo();
}
