// The fighters' entries that the tests call one at a time.
#include <stdint.h>

#include "fighters/col_volume.h"
#include "guest_test.h"

extern "C" {

// The entries' addresses: the link keeps what the program's start reaches.
void test_main(void) {
  const void* const entries[] = {reinterpret_cast<const void*>(ColTest), reinterpret_cast<const void*>(ColTestContact)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
