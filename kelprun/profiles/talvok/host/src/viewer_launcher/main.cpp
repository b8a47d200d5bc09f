/*
 * Hands the arguments after the program's own name to launcher_main and returns its exit code.
 */
#include <string>
#include <vector>

#include "talvok/host/viewer_launcher.h"

int main(int argc, char** argv) {
  return talvok::launcher_main(std::vector<std::string>(argv + 1, argv + argc));
}
