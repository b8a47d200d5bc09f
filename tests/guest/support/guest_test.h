/* Guest test programs: test_main fills the result buffer with result_put; the PSP build is
   run recompiled, the Linux build under qemu-mipsel, and the buffers are compared. */
#ifndef GUEST_TEST_H
#define GUEST_TEST_H

#define GUEST_RESULT_WORDS 2048

#ifdef __cplusplus
extern "C" {
#endif

extern unsigned guest_result[GUEST_RESULT_WORDS];

void test_main(void);
/* Appends one word; a program that writes more than the buffer holds is broken. */
void result_put(unsigned word);
void result_put64(unsigned long long value);

#ifdef __cplusplus
}
#endif

/* Code placement in guest_test.ld: unit 0 begins at 0x08804000 and each further unit at
   the next 16 KiB boundary, so calls between them leave the recompiled unit. */
#define IN_UNIT(n) __attribute__((section(".text.unit" #n), noinline, noipa))
/* Code placed across the boundary at the end of unit 0 (a function that leaves its unit by
   running on). */
#define ACROSS_UNITS __attribute__((section(".text.straddle"), noinline, noipa))
/* Zeroed data at a fixed address (from 0x08E00000), the same in both builds. */
#define FIXED_ADDRESS __attribute__((section(".fixed_data")))

#endif
