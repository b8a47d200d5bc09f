#pragma once

namespace talvok {

// A page's look on the canvas: the game's heading, its background and figure pictures, and
// how many rows the plain-text drawing fits.
struct PageLook {
  const char* header;
  const char* background;
  const char* figure;
  int visible_rows = 9;
};

}  // namespace talvok
