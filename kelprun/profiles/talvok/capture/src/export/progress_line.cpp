/*
 * Turns the latest line of the progress file into the fraction and the status text of a running
 * export.
 */
#include <cstdio>
#include <string>

#include "talvok/capture/video_export.h"

namespace talvok {

// A line of another kind, an empty one included, leaves both values as they were.
void read_progress_line(std::string_view line, double seconds_running, double& progress, std::string& status) {
  constexpr std::string_view kProgress = "progress ";
  if (line.size() >= kProgress.size() && line.substr(0, kProgress.size()) == kProgress) {
    const std::string rest(line.substr(kProgress.size()));
    double fraction = 0;
    unsigned long long tick = 0;
    unsigned long long ticks = 0;
    double rate = 0;
    const int read = std::sscanf(rest.c_str(), "%lf %llu %llu %lf", &fraction, &tick, &ticks, &rate);
    if (read >= 1) progress = fraction;
    char text[96];
    // "progress 0.2500 900 3600 90.0" leaves 2700 ticks at 90 a second: "90 fps   30 s left". The
    // test keeps the division from zero and the unsigned difference from wrapping.
    if (rate > 0 && ticks > tick) {
      std::snprintf(text, sizeof text, "%.0f fps   %.0f s left", rate, static_cast<double>(ticks - tick) / rate);
    } else {
      std::snprintf(text, sizeof text, "%.0f s", seconds_running);
    }
    status = text;
  } else if (line == "muxing") {
    progress = 1;
    status = "仕上げ中 (finishing)";
  } else if (line == "starting") {
    status = "準備中 (starting)";
  }
}

}  // namespace talvok
