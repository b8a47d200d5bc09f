// The direct netplay page: the form's values, the ready row and the subtitle by the link's state.
#include "talvok/menu_pages/direct_netplay_page.h"

#include <gtest/gtest.h>

#include "talvok/input/connect_host_input.h"

namespace talvok {
namespace {

// Builds into a new page on each call, so no row or subtitle can carry over from one case to the
// next.
MenuPage built(const DirectNetplayForm& form, const DirectNetplayView& view) {
  MenuPage page;
  build_direct_netplay_page(form, view, page);
  return page;
}

// Checks the first four rows against typed text and delays, then the fixed parts of a page built
// from a default form and view. Text not typed yet shows a prompt in brackets instead of an empty
// value.
TEST(DirectNetplayPage, FormValues) {
  reset_host_input();
  struct Case {
    bool host;
    std::string address;
    std::string port_text;
    int delay;
    std::vector<std::string> first_four;
  };
  // The delay is shown at 17 whole milliseconds a tick, so 3 ticks read 51 ms and 5 read 85 ms.
  // One tick takes the singular word.
  const Case cases[] = {
      {true, "10.0.0.5", "27800", 0, {"Host (Player 1)", "(listening on all interfaces)", "27800", "0 ticks (0 ms)"}},
      {false, "10.0.0.5", "", 1, {"Join (Player 2)", "10.0.0.5", "(type port)", "1 tick (17 ms)"}},
      {false, "", "9", 3, {"Join (Player 2)", "(type IP address)", "9", "3 ticks (51 ms)"}},
      // A host never shows its own address, typed or not.
      {true, "", "1", 5, {"Host (Player 1)", "(listening on all interfaces)", "1", "5 ticks (85 ms)"}},
  };
  for (const Case& c : cases) {
    DirectNetplayForm form;
    form.is_host = c.host;
    form.host_address = c.address;
    form.input_delay = c.delay;
    DirectNetplayView view;
    // The port row shows the text being typed, which lives in the view. The form's numeric port is
    // left at its default here, and an empty text gives "(type port)".
    view.port_text = c.port_text;
    const MenuPage page = built(form, view);
    // Stops the test on a wrong row count, because the lines below take four values from the start
    // and index up to row 5.
    ASSERT_EQ(page.row_values.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(page.row_values.begin(), page.row_values.begin() + 4), c.first_four)
        << c.address;
    EXPECT_EQ(page.row_labels[5], c.host ? "Start hosting" : "Connect to host");
    EXPECT_EQ(page.row_values[5], "");
  }
  DirectNetplayForm form;
  const MenuPage page = built(form, {});
  EXPECT_EQ(page.row_values[4], "Keyboard");
  EXPECT_EQ(page.row_labels[6], "Back to menu");
  EXPECT_EQ(page.visible_rows, 15);
  EXPECT_EQ(page.canvas_page.header, "オンライン対戦");
  EXPECT_EQ(page.canvas_page.title, "Online Versus");
  EXPECT_EQ(page.canvas_page.hints[2], (HintPair{"×", "OK / Ready"}));
  EXPECT_TRUE(page.canvas_page.row_labels.empty());
}

// Row 5 is the start or connect action while the session is closed and becomes the ready switch
// once it is open. The value and the subtitle are checked for the steps from idle to both sides
// ready.
TEST(DirectNetplayPage, ReadyRowAndSubtitleFollowTheLink) {
  struct Case {
    const char* name;
    bool host;
    // Filled by position in the cases: port text, session open, own ready, connected, peer ready,
    // failure message, peer address, ping. The four flags share one type, so a changed field order
    // would still compile and give the cases another meaning.
    DirectNetplayView view;
    const char* ready_value;  // row 5; the label is "Ready" once the link is open
    const char* subtitle;
  };
  // The failure message replaces the idle subtitle only while the session is closed: "stale" does
  // not appear when hosting. A ping of -1 is left out of the subtitle, while 0 is a real reading
  // and shows as "ping 0 ms".
  const Case cases[] = {
      {"idle", true, {"27800", false, false, false, false, "", "", -1}, "", "Idle - choose Host or Join"},
      {"idle after a failure", false,
       {"27800", false, false, false, false, "Could not bind UDP port 27800.", "", -1}, "",
       "Could not bind UDP port 27800."},
      {"hosting", true, {"27800", true, false, false, false, "stale", "", -1}, "Not ready - press OK",
       "Waiting for Player 2 on UDP port 27801..."},
      {"joining", false, {"27801", true, true, false, false, "", "", -1}, "Ready (Waiting for connection)",
       "Connecting to 10.0.0.5:27801..."},
      {"connected, no ping yet", true, {"27801", true, false, true, false, "", "10.0.0.9:40000", -1},
       "Not ready - press OK", "Connected (10.0.0.9:40000) - Peer: Not ready"},
      {"connected, peer ready", true, {"27801", true, false, true, true, "", "10.0.0.9:40000", 23},
       "Not ready (Peer is ready)", "Connected (10.0.0.9:40000, ping 23 ms) - Peer: Ready"},
      {"both ready", false, {"27801", true, true, true, true, "", "10.0.0.5:27801", 0}, "Ready (Starting...)",
       "Connected (10.0.0.5:27801, ping 0 ms) - Peer: Ready"},
      {"waiting for the peer", false, {"27801", true, true, true, false, "", "", 5}, "Ready (Waiting for peer)",
       "Connected (, ping 5 ms) - Peer: Not ready"},
  };
  for (const Case& c : cases) {
    DirectNetplayForm form;
    form.is_host = c.host;
    form.host_address = "10.0.0.5";
    // Differs from the port text "27800" of the hosting case, whose subtitle expects 27801: the
    // subtitle takes the form's number, not the typed text.
    form.port = 27801;
    const MenuPage page = built(form, c.view);
    EXPECT_EQ(page.row_values[5], c.ready_value) << c.name;
    EXPECT_EQ(page.subtitle, c.subtitle) << c.name;
    if (c.view.session_open) {
      EXPECT_EQ(page.row_labels[5], "Ready") << c.name;
      EXPECT_EQ(page.status_line,
                "Connected peers exchange heartbeats and ping live. Press OK on Ready when set, or Esc / Back to "
                "leave.")
          << c.name;
    } else {
      EXPECT_EQ(page.status_line, "Select Start hosting or Connect to host to open the session.") << c.name;
    }
  }
}

}  // namespace
}  // namespace talvok
