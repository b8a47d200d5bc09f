/*
 * Hands the command line over and returns its exit code.
 */
#include <string>
#include <vector>

#include "talvok_native.h"

int main(int argc, char** argv) {
  return talvok::run_talvok_native(std::vector<std::string>(argv, argv + argc));
}
