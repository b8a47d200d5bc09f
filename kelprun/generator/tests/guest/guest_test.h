/* Shared by the generator's guest test programs. Each program fills `result` in test_main;
   the PSP build is run recompiled, the Linux build under qemu-mipsel, and both buffers
   must be equal. */
#ifndef GUEST_TEST_H
#define GUEST_TEST_H

#define RESULT_WORDS 4096
extern unsigned result[RESULT_WORDS];

void test_main(void);

/* Imported from the host in the PSP build, plain C in the Linux build. */
int test_sum6(int a, int b, int c, int d, int e, int f);
void test_exit(int code);

/* Placement in the link (see guest_test.ld): unit 0, across the unit 0 / unit 1 boundary,
   unit 1 and unit 2. */
#define IN_UNIT0 __attribute__((section(".text.unit0"), noinline))
#define ACROSS_UNITS __attribute__((section(".text.straddle"), noinline))
#define IN_UNIT1 __attribute__((section(".text.unit1"), noinline))
#define IN_UNIT2 __attribute__((section(".text.unit2"), noinline))

#endif
