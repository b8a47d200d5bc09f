/*
 * Pseudo-random integers from one shared state that srand restarts; equal seeds give equal
 * sequences.
 */
#include "sdk/rand.h"

static unsigned int rand_state = 1;

int rand(void) {
  rand_state = rand_state * 1103515245u + 12345u;
  return (int)((rand_state >> 16) & SDK_RAND_MAX);
}

void srand(unsigned int seed) { rand_state = seed; }
