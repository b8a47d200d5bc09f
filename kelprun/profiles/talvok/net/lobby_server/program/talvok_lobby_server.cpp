#include <cstdio>
#include <string>
#include <vector>

#include "talvok/lobby_server/server_program.h"

int main(int argc, char** argv) {
  const auto line = talvok::parse_server_command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (!line) {
    std::fprintf(stderr, "usage: talvok_lobby_server [--listen ADDR:PORT] [--state FILE] [--season NAME]\n");
    return 2;
  }
  return talvok::run_lobby_server(*line);
}
