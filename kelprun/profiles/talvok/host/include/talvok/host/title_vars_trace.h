#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "kelprun/types.h"
#include "talvok/game_state/title_popup.h"

// The developer's trace of the title menu's popup words (TALVOK_DEV_TITLE_VARS beginning with
// "1"): a line each time the four words differ from the last ones printed, to tell the popups'
// states apart while the game runs.
namespace talvok {

class TitleVarsTrace {
 public:
  explicit TitleVarsTrace(std::string_view switch_text) : on_(switch_text.starts_with('1')) {}
  // The line for the words read at that GPU frame, with its line end; empty when the trace is
  // off or the words are the last printed ones.
  std::string line(const TitlePopupWords& words, kelprun::u64 frame);

 private:
  bool on_;
  std::optional<TitlePopupWords> printed_;
};

// The run's trace, its switch read at the first use.
TitleVarsTrace& title_vars_trace();

}  // namespace talvok
