// The lobby's pump of the shared socket: a match's stale datagrams go, the lobby's stay.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "talvok/netplay/lobby_socket.h"

namespace talvok {
namespace {

TEST(LobbySocketPump, DropsStaleMatchDatagramsAndKeepsTheLobbys) {
  std::ostringstream log;
  NetplayState state;
  state.log = &log;
  UdpTransport sender{{}, &log};
  UdpTransport receiver{{}, &log};
  ASSERT_TRUE(sender.open_socket(0, "", 0, 0, 0, 0, 1));
  ASSERT_TRUE(receiver.open_socket(0, "", 0, 0, 0, 0, 2));
  NetplayLobbySocket socket{state, receiver, 0x5151};
  const std::string match = "TNP1 stale input";
  const std::string lobby = "TNL1 CARD\nname=Kai\n";
  // Two match datagrams rather than one show that a single pump empties the whole netplay queue
  // and not just its front.
  for (const std::string* text : {&match, &match, &lobby}) {
    const std::span<const kelprun::u8> bytes(reinterpret_cast<const kelprun::u8*>(text->data()), text->size());
    ASSERT_TRUE(sender.send_datagram_to("127.0.0.1", receiver.local_port(), bytes));
  }
  // Datagrams cross a real loopback socket and arrive in their own time, so this polls for up to
  // 200 passes of 5 ms, about a second, and stops once all three are sorted into the two queues.
  for (int pass = 0; pass < 200 && receiver.lobby_queued() + receiver.netplay_queued() < 3; ++pass) {
    receiver.receive_pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Both stale datagrams must be queued at this point, or the zero after the pump would prove
  // nothing.
  ASSERT_EQ(receiver.netplay_queued(), 2u);
  socket.pump();
  EXPECT_EQ(receiver.netplay_queued(), 0u);
  char buffer[256];
  std::string host;
  int port = 0;
  const int length = socket.pop_lobby_datagram(buffer, sizeof buffer, host, port);
  ASSERT_EQ(length, static_cast<int>(lobby.size()));
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), lobby);
  EXPECT_EQ(port, sender.local_port());
}

}  // namespace
}  // namespace talvok
