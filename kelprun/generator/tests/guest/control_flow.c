/* What the generator's end-to-end checks need beyond tests/guest/control_flow.c: fib for the
   dispatched and probed runs, a function (with a loop) across a unit boundary, a jump table
   whose cases call into other units, tail calls through a pointer, a comparison callback,
   a function address made in code and an import. */
#include "guest_test.h"
#include "test_imports.h"

typedef int (*binary_op)(int, int);

IN_UNIT(0) static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

IN_UNIT(1) static int add(int a, int b) { return a + b; }
IN_UNIT(2) static int mul(int a, int b) { return a * b; }
IN_UNIT(0) static int sub(int a, int b) { return a - b; }
static binary_op const ops[] = {add, mul, sub};

/* The call below ends in a jump to another unit (a tail call through a register). */
IN_UNIT(1) int tail_through_pointer(binary_op op, int a, int b) { return op(a, b); }

ACROSS_UNITS unsigned crc32(const unsigned char* data, int length) {
  unsigned crc = 0xFFFFFFFFu;
  for (int i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

IN_UNIT(2) static void insertion_sort(int* values, int count, binary_op compare) {
  for (int i = 1; i < count; ++i) {
    const int v = values[i];
    int j = i - 1;
    while (j >= 0 && compare(values[j], v) > 0) {
      values[j + 1] = values[j];
      --j;
    }
    values[j + 1] = v;
  }
}

/* Cases with code of their own: a jump table in .rodata whose entries are code addresses. */
IN_UNIT(0) static int dispatch_case(int x, int y) {
  switch (x) {
    case 0: return fib(y);
    case 1: return tail_through_pointer(mul, y, 3);
    case 2: return y << 4;
    case 3: return sub(y, 100);
    case 4: return mul(y, y);
    case 5: return add(y, 77) ^ 0x55;
    case 6: return -y;
    case 7: return y / 3;
    case 8: return (int)crc32((const unsigned char*)&y, 4);
    default: return 5;
  }
}

/* A function address made in code (a HI16/LO16 pair), called through a variable. */
binary_op volatile chosen_op;

volatile int runtime_values[8] = {3, 9, 2, 7, 5, 6, 1, 4};

IN_UNIT(1) void test_main(void) {
  result_put(fib(18));
  for (int i = 0; i < 3; ++i) result_put(tail_through_pointer(ops[i], 40, runtime_values[i]));
  unsigned char bytes[300];
  for (int i = 0; i < 300; ++i) bytes[i] = (unsigned char)(i * 7 + runtime_values[i & 7]);
  result_put(crc32(bytes, 300));
  int values[8];
  for (int i = 0; i < 8; ++i) values[i] = runtime_values[i];
  insertion_sort(values, 8, sub);
  for (int i = 0; i < 8; ++i) result_put(values[i]);
  for (int i = -1; i < 10; ++i)
    result_put(dispatch_case(i + runtime_values[6] - 1, runtime_values[i & 7] + 5));
  chosen_op = runtime_values[0] > 2 ? add : mul;
  result_put(chosen_op(runtime_values[1], 1000));
  result_put(guest_host_sum8(runtime_values[0], runtime_values[1], runtime_values[2],
                             runtime_values[3], runtime_values[4], runtime_values[5],
                             runtime_values[6], runtime_values[7]));
}
