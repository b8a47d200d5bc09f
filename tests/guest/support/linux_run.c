/*
 * Carries one test from constructors to process exit using raw system calls.
 */
#include "linux_run.h"

#include "guest_test.h"
#include "linux_call.h"
#include "sdk/start.h"

void linux_run_test(void) {
  sdk_run_constructors();
  test_main();
  const char* bytes = (const char*)guest_result;
  int left = (int)sizeof guest_result;
  int status = 0;
  /* A write may take only part of the 8192 bytes, so the loop resumes after them. */
  while (left > 0) {
    int written = linux_call(kLinuxWrite, 1, (int)bytes, left);
    if (written <= 0) {
      status = 1;
      break;
    }
    bytes += written;
    left -= written;
  }
  for (;;) linux_call(kLinuxExit, status, 0, 0);
}
