/*
 * Builds 4x4 matrices as 16 floats, with the translation in elements 12 to 14.
 */
#include "chain_engine_fixture.h"

namespace chain_test {

Mat4 identity4() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Mat4 translation(float x, float y, float z) {
  Mat4 m = identity4();
  m[12] = x, m[13] = y, m[14] = z;
  return m;
}

}  // namespace chain_test
