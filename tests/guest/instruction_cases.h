/* Inputs of the instruction test program, shared with the host test that computes the
   expected results on its own. The order of the results is given in instructions.c. */
#ifndef INSTRUCTION_CASES_H
#define INSTRUCTION_CASES_H

static const unsigned kAluValues[] = {0u, 1u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x12345678u,
                                      0xFFFF0000u};
#define ALU_VALUE_COUNT (sizeof kAluValues / sizeof kAluValues[0])

/* Register shift amounts: only the low five bits count. */
static const unsigned kShiftAmounts[] = {0u, 1u, 15u, 31u, 32u, 33u, 63u, 0xFFFFFFE1u};
#define SHIFT_AMOUNT_COUNT (sizeof kShiftAmounts / sizeof kShiftAmounts[0])

/* The bytes the load and store tests work on. */
static const unsigned char kMemoryBytes[16] = {0x81, 0x02, 0x83, 0x04, 0x85, 0x06, 0x87, 0x08,
                                               0xF9, 0x7A, 0xFB, 0x7C, 0xFD, 0x7E, 0xFF, 0x70};
#define LOAD_REGISTER 0x11223344u
#define STORE_REGISTER 0xA1B2C3D4u

/* Branch operands: negative, zero, positive. */
static const int kBranchValues[] = {-5, 0, 7};
#define BRANCH_VALUE_COUNT (sizeof kBranchValues / sizeof kBranchValues[0])

/* Single-precision operands, as bit patterns; none of their sums, differences, products or
   quotients is a NaN or subnormal. */
static const unsigned kFloatValues[] = {0x3F800000u, /* 1 */
                                        0xC0400000u, /* -3 */
                                        0x3DCCCCCDu, /* 0.1 */
                                        0x4B800001u, /* 2^24 + 2 */
                                        0x00000000u, /* +0 */
                                        0x80000000u, /* -0 */
                                        0x71800000u, /* 2^100 */
                                        0x42F6E979u /* 123.456 */};
#define FLOAT_VALUE_COUNT (sizeof kFloatValues / sizeof kFloatValues[0])

/* Integers for cvt.s.w and floats (in the int range) for trunc.w.s. */
static const int kIntToFloat[] = {0, 1, -1, 16777217, -16777219, 2147483647, (-2147483647 - 1)};
#define INT_TO_FLOAT_COUNT (sizeof kIntToFloat / sizeof kIntToFloat[0])
static const unsigned kFloatToInt[] = {0x3FC00000u,  /* 1.5 */
                                       0xBFC00000u,  /* -1.5 */
                                       0x4EFFFFFFu,  /* 2147483520 */
                                       0xCF000000u,  /* -2^31 */
                                       0x3F7FFFFFu,  /* just below 1 */
                                       0x80000000u}; /* -0 */
#define FLOAT_TO_INT_COUNT (sizeof kFloatToInt / sizeof kFloatToInt[0])

#endif
