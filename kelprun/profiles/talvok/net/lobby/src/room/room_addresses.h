#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "talvok/lobby/lobby_client.h"

// The join candidates and punch targets: learned in order, each once, at most 16.
namespace talvok {

inline void add_new_address(std::vector<PeerAddress>& list, PeerAddress address) {
  if (list.size() >= MAX_PEER_ADDRESSES) return;
  if (std::find(list.begin(), list.end(), address) == list.end()) list.push_back(std::move(address));
}

inline void add_new_addresses(std::vector<PeerAddress>& list, const std::string& text) {
  for (PeerAddress& address : parse_address_list(text)) add_new_address(list, std::move(address));
}

// A replacing list: the same rule from an empty list.
inline std::vector<PeerAddress> learned_addresses(const std::string& text) {
  std::vector<PeerAddress> list;
  add_new_addresses(list, text);
  return list;
}

}  // namespace talvok
