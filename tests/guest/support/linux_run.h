/* The Linux builds' run of a test program for qemu-mipsel. */
#ifndef GUEST_LINUX_RUN_H
#define GUEST_LINUX_RUN_H

/* Runs the static constructors and test_main, writes the whole result buffer to standard
   output and exits with 0 (1 when the write failed). */
__attribute__((noreturn)) void linux_run_test(void);

#endif
