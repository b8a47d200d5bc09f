// The local multiplayer page's rows and subtitles by the controllers connected, and the close
// prompt's dialog look.
#include "talvok/menu_pages/assignment_pages.h"

#include <gtest/gtest.h>

#include "talvok/input/connect_host_input.h"

namespace talvok {
namespace {

// Builds the page from a connected set and a device for each of four players, then checks what a
// default state gives. Devices count from 0 while the text counts from 1: connected {false, true,
// false, true} reads "2, 4", and device 1 reads "Controller 2". Device 4 is the keyboard and -1
// the CPU.
TEST(AssignmentPages, ControllersConnectedAndEachPlayersDevice) {
  reset_host_input();
  struct Case {
    std::array<bool, 4> connected;
    std::array<int, 4> devices;
    const char* subtitle;
    // Five values for four players: the last, empty one belongs to the closing row that goes on to
    // character select.
    std::vector<std::string> values;
  };
  const Case cases[] = {
      {{false, true, false, true}, {1, 3, -1, 4}, "Controllers connected: 2, 4",
       {"Controller 2", "Controller 4", "CPU", "Keyboard", ""}},
      {{true, false, true, false}, {0, 2, -1, -1}, "Controllers connected: 1, 3",
       {"Controller 1", "Controller 3", "CPU", "CPU", ""}},
      // A player on a controller that is gone keeps its label: the screen moves it.
      {{false, false, false, false}, {4, 1, -1, -1}, "No controller connected",
       {"Keyboard", "Controller 2", "CPU", "CPU", ""}},
  };
  for (const Case& c : cases) {
    LocalAssignmentState state;
    state.connected = c.connected;
    state.assignment = c.devices;
    MenuPage page;
    build_local_multiplayer_page(state, page);
    EXPECT_EQ(page.subtitle, c.subtitle);
    EXPECT_EQ(page.row_values, c.values);
  }
  LocalAssignmentState state;
  MenuPage page;
  build_local_multiplayer_page(state, page);
  EXPECT_EQ(page.row_labels.back(), "Go to character select");
  EXPECT_EQ(page.visible_rows, 13);
  EXPECT_EQ(page.canvas_page.title, "Local Battle");
  EXPECT_TRUE(page.canvas_page.row_labels.empty());  // taken from the page when drawn
  EXPECT_EQ(page.canvas_page.hints[2], (HintPair{"START", "Go on"}));
}

TEST(AssignmentPages, TheClosePromptIsADialogOfTwoChoices) {
  MenuPage page;
  build_close_prompt_page(page);
  EXPECT_EQ(page.row_labels, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_TRUE(page.canvas_page.dialog);
  // The canvas has its own two-language labels, while the page's plain rows stay English only.
  EXPECT_EQ(page.canvas_page.row_labels, (std::vector<std::string>{"はい  Yes", "いいえ  No"}));
  // The selected row comes from the argument, and the title is filled in from the page. Labels the
  // canvas already has are kept.
  const MenuCanvasPage shown = complete_canvas_page(page, 1);
  EXPECT_EQ(shown.selected_row, 1);
  EXPECT_EQ(shown.title, "Do you want to close the game?");
  EXPECT_EQ(shown.row_labels[0], "はい  Yes");
}

// Labels and values are taken as a pair from one side, so one canvas row with "9" is never mixed
// with the page's two rows.
TEST(AssignmentPages, CanvasLabelsComeWithTheirValues) {
  MenuPage page;
  page.title = "T";
  page.row_labels = {"a", "b"};
  page.row_values = {"1", "2"};
  page.subtitle = "sub";
  page.canvas_page.row_labels = {"x"};
  page.canvas_page.row_values = {"9"};
  const MenuCanvasPage own = complete_canvas_page(page, 0);
  EXPECT_EQ(own.row_values, (std::vector<std::string>{"9"}));
  EXPECT_EQ(own.title, "T");
  EXPECT_EQ(own.subtitle, "sub");
  // Only the labels are cleared. The canvas still holds the value "9", yet the page's "1" and "2"
  // are expected, so empty labels alone decide the choice.
  page.canvas_page.row_labels.clear();
  EXPECT_EQ(complete_canvas_page(page, 0).row_values, (std::vector<std::string>{"1", "2"}));
}

}  // namespace
}  // namespace talvok
