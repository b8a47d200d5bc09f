#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "support/rank_test_server/rank_test_server.h"
#include "talvok/net/net_answers.h"

namespace rank_server {

// One HTTP request as the client made it, and the server's answer to it.
struct Server::Request {
  std::string url;
  int method = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  Bytes sent;
  bool answered = false;
  int status = 0;
  Bytes body;
  std::size_t read_at = 0;
  bool drops = false;  // the access point loses its address as the status is asked
  std::uint64_t huge_length = 0;  // when set, the content length given instead of the body's
};

// A platform dialog the server plays: 0 none, 2 visible, 3 finished, 4 shutting down.
struct Dialog {
  int status = 0;
  kelprun::u32 block = 0;
};

struct Server::State {
  talvok::NetAnswerHooks previous;
  std::map<kelprun::i32, std::string> connections;
  std::map<kelprun::i32, Request> requests;
  kelprun::i32 next_id = 100;
  kelprun::u32 apctl_handler = 0;
  Dialog netconf, signin;
};

}  // namespace rank_server
