/*
 * Turns the actor cues into changes of shared viewer state. A placement goes out through a viewer
 * link at once, a move or a set of buttons replaces the actor's input program in the director
 * state, and eyes and mouths are set in the face sets and then applied. Each handler checks the
 * actor number and the count of arguments first, and when they do not fit it reports the usage
 * line and changes nothing. Actors count from 1 in the script but from 0 in the arrays and links,
 * so one is subtracted after that check.
 */
#include <algorithm>

#include "director/cue_text.h"
#include "director/cue_words.h"
#include "setup/number_words.h"
#include "talvok/viewer/director.h"
#include "talvok/viewer/faces.h"
#include "talvok/viewer/move_list.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_state.h"

namespace talvok {

namespace {

// The same bits as "right" and "left" in the button table; unlike those words, "forward" and
// "back" also mark the program as mirrored.
constexpr kelprun::u32 kForward = 0x0020, kBack = 0x0080;

// The actor must have passed cue_actor: its 0 for a bad argument would wrap to a huge index here.
ActorInputProgram& program_of(int actor) { return director_state().actor_programs[static_cast<std::size_t>(actor - 1)]; }

// The move the cue's text asks for: a position in the list, else the first name beginning
// with it; -1 when none.
int wanted_move(const std::string& wanted) {
  const std::vector<ViewerMove>& moves = viewer_move_list();
  // A fraction is cut, so 2.7 picks move 2. A number outside the list goes on to the name search
  // instead of failing here.
  if (const std::optional<double> number = finite_number(wanted);
      number && *number >= 0 && *number < static_cast<double>(moves.size())) {
    return static_cast<int>(*number);
  }
  for (std::size_t i = 0; i < moves.size(); ++i) {
    // The list's order decides between names with the same beginning. Only the name is lowered
    // here, so the caller must pass `wanted` in lower case.
    if (lower_cased(moves[i].name).starts_with(wanted)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int scene_actors() { return viewer_state().character3.empty() ? 2 : 4; }

int cue_actor(const DirectorCue& cue, int most) {
  if (cue.args.empty()) return 0;
  const int actor = integer_argument(cue.args[0]);
  return actor >= 1 && actor <= most ? actor : 0;
}

void place_cue(const DirectorCue& cue) {
  const int actor = cue_actor(cue, scene_actors());
  if (actor == 0 || cue.args.size() < 4) {
    report_cue_error(cue, "place <1|2> <x> <y> <z> [<degrees>]");
    return;
  }
  float facing = 0;
  // An angle that gives no finite float counts as absent: the actor keeps its present degrees, or
  // 0 when it has no pose.
  if (const std::optional<float> given = cue.args.size() > 4 ? as_finite_float(finite_number(cue.args[4])) : std::nullopt) {
    facing = *given;
  } else if (ViewerActorPose pose; viewer_pose_of(actor - 1, pose)) {
    facing = pose.degrees;
  }
  const ViewerLinks& links = viewer_links();
  if (!links.place_actor || !links.place_actor(actor - 1, number_argument(cue.args[1]), number_argument(cue.args[2]),
                                               number_argument(cue.args[3]), facing)) {
    report_cue_error(cue, "the actor is not there yet");
  }
}

void move_cue(const DirectorCue& cue) {
  const int actor = cue_actor(cue, scene_actors());
  if (actor == 0 || cue.args.size() < 2) {
    report_cue_error(cue, "move <1|2> <move name or number>");
    return;
  }
  // Names may hold spaces, so all the words after the actor count: "1 High Kick" looks for "high
  // kick".
  const std::string wanted = lower_cased(join_words(cue.args, 1));
  const int move = wanted_move(wanted);
  if (move < 0) {
    report_cue_error(cue, "no move \"" + wanted + "\" in the list");
    return;
  }
  // The whole program is replaced, so a later move or buttons cue for the same actor cuts off this
  // one.
  program_of(actor) = {viewer_move_list()[static_cast<std::size_t>(move)].steps, 0, 0, true};
}

void buttons_cue(const DirectorCue& cue) {
  const int actor = cue_actor(cue, scene_actors());
  if (actor == 0 || cue.args.size() < 3) {
    report_cue_error(cue, "buttons <1|2> <frames> <button+button...>");
    return;
  }
  // At least one frame: 0, a negative count and a word that is no number all become 1.
  const int frames = std::max(1, integer_argument(cue.args[1]));
  kelprun::u32 bits = 0;
  bool mirrored = false;
  const std::string& pieces = cue.args[2];
  // The last piece ends at the text's size, which puts `start` one past it and ends the loop:
  // "up+x" gives "up" from 0 and "x" from 3, then `start` is 5.
  for (std::size_t start = 0; start <= pieces.size();) {
    const std::size_t end = std::min(pieces.find('+', start), pieces.size());
    const std::string piece = pieces.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    const std::string word = lower_cased(piece);
    if (word == "forward" || word == "back") {
      bits |= word == "forward" ? kForward : kBack;
      mirrored = true;
    } else if (const kelprun::u32 named = button_bits_by_name(word); named != 0 || word == "none") {
      // An unknown word also yields 0 bits, so the test above has to name "none" itself.
      bits |= named;
    } else {
      // The other pieces still count: "x+foo" reports foo and presses x.
      report_cue_error(cue, "no button \"" + piece + "\"");
    }
  }
  program_of(actor) = {{{bits, frames}}, 0, 0, mirrored};
}

void eyes_cue(const DirectorCue& cue) {
  // Faces are kept for actors 1 and 2 only, even in a scene of four.
  const int actor = cue_actor(cue, 2);
  if (actor == 0 || cue.args.size() < 2) {
    report_cue_error(cue, "eyes <1|2> <n|game>");
    return;
  }
  FaceSet& set = viewer_faces()[static_cast<std::size_t>(actor - 1)];
  const int sheets = static_cast<int>(set.eye_sheets.size());
  int wanted = lower_cased(cue.args[1]) == "game" ? 0 : integer_argument(cue.args[1]);
  // 0 is the game's own eyes and 1 to `sheets` pick a sheet. A number outside is reported and the
  // nearest valid one is set: with five sheets, 9 becomes 5 and -1 becomes 0.
  if (wanted < 0 || wanted > sheets) {
    report_cue_error(cue, "this character has " + std::to_string(sheets) + " eye sheets");
    wanted = std::clamp(wanted, 0, sheets);
  }
  set.expression = wanted;
  apply_faces();
}

void speak_cue(const DirectorCue& cue) {
  const int actor = cue_actor(cue, 2);
  if (actor == 0 || cue.args.size() < 2) {
    report_cue_error(cue, "speak <1|2> on|off");
    return;
  }
  FaceSet& set = viewer_faces()[static_cast<std::size_t>(actor - 1)];
  set.speaking = lower_cased(cue.args[1]) == "on";
  // Speaking needs at least two mouth sheets that were found; with fewer, the mouth is switched
  // off again before the faces are applied.
  if (set.speaking && found_sheet_count(set.mouth_sheets) < 2) {
    report_cue_error(cue, "this character has no mouth sheets");
    set.speaking = false;
  }
  apply_faces();
}

}  // namespace talvok
