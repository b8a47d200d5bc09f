/*
 * Both helpers work on the caller's memory; the record's words go through memcpy, so it needs no
 * alignment.
 */
#include "fighters/chr_script_utils.h"

#include "sdk/string.h"

extern "C" {

int32_t ValueListPush(uint8_t* record, int32_t value) {
  int32_t count;
  memcpy(&count, record + 36, 4);
  // A refused value changes nothing and also returns the count.
  if (value == 0 || count >= 12 || count < 0) return count;
  memcpy(record + 40 + 4 * count, &value, 4);
  if (count == 0) memcpy(record + 88, &value, 4);
  ++count;
  memcpy(record + 36, &count, 4);
  return count;
}

float* MathMatRow(float* matrix, int32_t n) { return n >= 0 && n <= 3 ? matrix + 4 * n : nullptr; }

}  // extern "C"
