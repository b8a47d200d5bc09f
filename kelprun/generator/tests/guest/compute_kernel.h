/* A compute-bound workload, compiled both for the guest and natively for the host so the
   two can be timed against each other: sorting, CRC-32 over a buffer and a float loop. */
#ifndef COMPUTE_KERNEL_H
#define COMPUTE_KERNEL_H

/* Each round refills both buffers from one pseudo-random sequence whose seed carries over to the
   next round, then checksums the bytes, sorts the values and runs a float recurrence. compute_run
   folds every stage into its output words, so none of the work can be dropped as unused. */
#define COMPUTE_BYTES 65536
#define COMPUTE_VALUES 8192
#define COMPUTE_ROUNDS 8

static unsigned compute_crc32(const unsigned char* data, int length) {
  unsigned crc = 0xFFFFFFFFu;
  for (int i = 0; i < length; ++i) {
    crc ^= data[i];
    /* 0u - (crc & 1u) is all ones for a set low bit and zero otherwise, so the XOR needs no
       branch. */
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

/* end is inclusive: with end 0 there is no child and nothing moves. */
static void compute_sift_down(int* values, int start, int end) {
  int root = start;
  while (2 * root + 1 <= end) {
    int child = 2 * root + 1;
    if (child + 1 <= end && values[child] < values[child + 1]) ++child;
    if (values[root] >= values[child]) return;
    const int t = values[root];
    values[root] = values[child];
    values[child] = t;
    root = child;
  }
}

static void compute_heap_sort(int* values, int count) {
  /* Starts at the last parent: for 8192 values that is 4095, whose only child is 8191. */
  for (int start = (count - 2) / 2; start >= 0; --start) compute_sift_down(values, start, count - 1);
  for (int end = count - 1; end > 0; --end) {
    const int t = values[0];
    values[0] = values[end];
    values[end] = t;
    compute_sift_down(values, 0, end - 1);
  }
}

static float compute_float_loop(int iterations, float seed) {
  float x = seed, y = 0.5f, acc = 0.0f;
  for (int i = 0; i < iterations; ++i) {
    x = x * 0.999f + y * 0.001f;
    y = y * 0.75f + 0.25f / (1.0f + x * x);
    acc += x * y - (float)(i & 7) * 0.125f;
  }
  return acc;
}

/* Fills out[0..3]; the buffers are the caller's (static in the guest). */
static void compute_run(unsigned* out, unsigned char* bytes, int* values) {
  unsigned seed = 12345;
  unsigned crc = 0, order = 0;
  float floats = 0.0f;
  for (int round = 0; round < COMPUTE_ROUNDS; ++round) {
    for (int i = 0; i < COMPUTE_BYTES; ++i) {
      seed = seed * 1103515245u + 12345u;
      bytes[i] = (unsigned char)(seed >> 16);
    }
    crc ^= compute_crc32(bytes, COMPUTE_BYTES);
    for (int i = 0; i < COMPUTE_VALUES; ++i) {
      seed = seed * 1103515245u + 12345u;
      /* The shifted seed is at most 0x7FFFFFFF, so values run from -0x20000000 to 0x5FFFFFFF
         without overflow. */
      values[i] = (int)(seed >> 1) - 0x20000000;
    }
    compute_heap_sort(values, COMPUTE_VALUES);
    /* A sorted array adds 8191 per round, 65528 after eight. */
    for (int i = 1; i < COMPUTE_VALUES; ++i) order += values[i - 1] <= values[i];
    floats += compute_float_loop(200000, (float)round);
  }
  union {
    float f;
    unsigned u;
  } bits = {floats};
  out[0] = crc;
  out[1] = order;
  out[2] = bits.u;
  out[3] = (unsigned)values[COMPUTE_VALUES / 2];
}

#endif
