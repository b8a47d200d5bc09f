/* The compute benchmark's guest program: compute_kernel.h's four result words. */
#include "compute_kernel.h"
#include "guest_test.h"

static unsigned char compute_bytes[COMPUTE_BYTES];
static int compute_values[COMPUTE_VALUES];

void test_main(void) { compute_run(guest_result, compute_bytes, compute_values); }
