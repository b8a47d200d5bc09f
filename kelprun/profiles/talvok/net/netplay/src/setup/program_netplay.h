#pragma once
#include <memory>

#include "talvok/netplay/netplay_session.h"
#include "talvok/netplay/netplay_setup.h"
#include "talvok/netplay/peer_line.h"
#include "talvok/transport/udp_transport.h"

// The program's one netplay link: its transport, the line over it and the session of the
// match being played; shared by the developer's matches and the lobby.
namespace talvok {

struct ProgramNetplay {
  UdpTransport transport;
  TransportLine line{transport};
  std::unique_ptr<NetplaySession> session;
};

ProgramNetplay& program_netplay();

// The match set up in the state goes on in the program: its local players on `device` and the
// session that plays it on the shared link.
void start_program_session(kelprun::Runtime& runtime, int device, NetplayTestAids aids = {});

// The program's lobby client on the shared link, and the host's, the replays' and the
// utilities' hooks that reach it, the direct netplay screen's among them (its socket on the
// developer's fake line).
void install_program_lobby(kelprun::Runtime& runtime, const FakeLine& fake);

}  // namespace talvok
