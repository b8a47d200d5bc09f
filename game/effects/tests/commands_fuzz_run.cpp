#include "commands_fuzz_run.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "effect_forms.h"
#include "objects_guest.h"
#include "talvok/seq_asm/seq_asm.h"

namespace effect_commands_fuzz {
namespace {

namespace sa = talvok::seq_asm;
namespace symbols = recompiled_game_effect_commands_fuzz::symbols;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kMaxInstructions = 64;
constexpr u32 kSequenceAt = 0, kEffectAt = 0x10000;

// Where each machine keeps the fixture (null, fighters 0 and 1, the model, a matrix, a vector),
// the objects the program made (a register per kind of object, more kinds than registers
// sharing), a binding record, the scratch words that rows write answers into, and its results.
struct Machine {
  u32 fixture;  // the first of six
  u32 objects;  // the first of `object_registers`
  u32 object_registers;
  u32 binding;
  u32 scratch;  // the first of three
  u32 result;
  const char* yield;
};
constexpr Machine kSequence = {2, 8, 7, 18, 15, 21, "waitf 1"};
constexpr Machine kEffect = {3, 9, 10, 22, 19, 27, "wait1"};
enum Fixture : u32 { kNull, kFighter0, kFighter1, kModel, kMatrix, kVector };

// What a row's operands are, one letter each: N null (or 0), I a small integer, F a fighter, M
// the model (m never null: a binding record is built on a model), X a matrix, V a vector, O
// the object of the row's command, E an emitter, R an emitter's frame, W scratch words the row
// writes, B the binding record. `makes`: the kind of
// object the row makes into the first result (-1 none); kinds are command numbers, 25 the
// emitters and 27 the frames.
struct Row {
  const char* name;
  const char* operands;
  int makes;
};
constexpr int kEmitter = 25, kFrame = 27;
const Row kRows[] = {
    // Sequence groups 85 and 86.
    {"eft_spawn_kind", "IFM", -1}, {"eft_spawn_kind2", "IF", -1}, {"eft_id_add", "I", -1}, {"eft_id_has", "I", -1},
    {"eft_id_remove", "I", -1}, {"eft_model_slot", "I", -1}, {"eft_probe2", "NN", -1}, {"eft_probe2b", "NN", -1},
    {"eft_probe1", "N", -1}, {"eft_kill_msg", "F", -1}, {"eft_kill_list", "F", -1}, {"fighter_owner_id", "F", -1},
    {"eft_resset_acquire", "I", -1}, {"eft_resset_load", "NI", -1}, {"eft_resset_release", "I", -1},
    {"eft_resset_data", "II", -1}, {"eft_resset_find", "II", -1}, {"eft_record_new", "Bm", -1},
    {"eft_record_free", "B", -1}, {"eft_model_slot_clear", "I", -1}, {"fighter_node_ground", "FIV", -1},
    {"eft_id_table", "WI", -1}, {"eft_model_new", "II", -1}, {"eft_mil_find", "I", -1}, {"eft_rand_int", "WII", -1},
    {"eft_rand_float", "WII", -1}, {"eft_kill_owner", "F", -1}, {"eft_kill_all", "I", -1},
    // The effect commands' creating rows.
    {"effect_tint", "F", 0}, {"effect_tint_fan", "F", 0}, {"effect_tint_flash", "IF", 0}, {"effect_tint_plain", "", 0},
    {"effect_ring_band", "MI", 1}, {"effect_ring_band_on_fighter", "FMI", 1}, {"effect_ring", "FM", 2},
    {"effect_ring_plain", "FM", 2}, {"effect_ring_two_blocks", "FM", 2}, {"effect_ring_on_matrix", "X", 2},
    {"effect_ring_on_node", "MI", 2}, {"effect_ring_held", "V", 2}, {"effect_ring_oriented", "VV", 2},
    {"effect_streak", "FM", 3}, {"effect_streak_timed", "FM", 3}, {"effect_streak_at", "FMN", 3},
    {"effect_swing", "FM", 4}, {"effect_swing_edges", "FM", 4}, {"effect_swing_timed", "FM", 4},
    {"effect_tether", "FMM", 6}, {"effect_tether_on_nodes", "FMM", 6}, {"effect_weapon_trail", "FMNM", -1},
    {"effect_lightning", "FM", 7}, {"effect_lightning_around", "FM", 7}, {"effect_lightning_around_point", "FM", 7},
    {"effect_strands", "FN", 8}, {"effect_strands_along", "FM", 8}, {"effect_emit_trail", "MI", 9},
    {"effect_emit_trail_owned", "FMI", 9}, {"effect_spline_band", "FM", 10}, {"effect_chain_band", "FM", 11},
    {"effect_chain_band_rooted", "FMI", 11}, {"effect_node_tween", "IMIIIII", -1}, {"effect_ripple", "FN", 14},
    {"effect_trail_ribbon", "FN", 15}, {"effect_screen_wave", "F", 16}, {"effect_screen_wave_tagged", "F", 16},
    {"effect_beam", "FII", 20}, {"effect_shock_ring", "X", -1}, {"effect_shatter", "X", -1},
    {"effect_set_find_named", "I", -1}, {"effect_set_find_at", "VI", -1}, {"effect_set_load", "N", -1},
    {"effect_set_load_at", "NI", -1}, {"effect_set_batches", "NI", -1}, {"effect_batches_free", "I", -1},
    {"effect_emitter_at_vector", "V", kEmitter}, {"effect_emitter_at_fighter_node", "F", kEmitter},
    {"effect_emitter_local_on_fighter", "F", kEmitter}, {"effect_emitter_at_model_node", "M", kEmitter},
    {"effect_emitter_at_model_node_turned", "M", kEmitter}, {"effect_emitter_follow_fighter_node", "F", kEmitter},
    {"effect_emitter_local_on_inverse", "X", kEmitter}, {"effect_emitter_frame_scaled", "E", -1},
    {"effect_emitter_frame_attach", "ER", -1}, {"effect_frame_at_fighter_translation", "FR", -1},
    {"effect_emitter_at_body_node", "F", kEmitter}, {"effect_emitter_follow_model_node", "M", kEmitter},
    {"effect_emitter_at_inner_body_node", "F", kEmitter}, {"effect_slot_in_use", "I", -1},
    {"effect_emitter_follow_matrix", "X", kEmitter}, {"effect_emitter_near_fighter_node", "F", kEmitter},
    {"effect_emitter_facing", "F", kEmitter}, {"effect_time_scale", "II", -1},
    // The emitters' and frames' rows whose operands are not the emitter and integers.
    {"effect_particle_create", "III", kEmitter}, {"effect_particle_at", "OIII", -1},
    {"effect_particle_at_vector", "OV", -1}, {"effect_particle_direction", "OV", -1},
    {"effect_particle_direction_row", "OX", -1}, {"effect_particle_at_matrix", "OX", -1},
    {"effect_particle_at_fighter_node", "OF", -1}, {"effect_particle_at_fighter_node_turned", "OF", -1},
    {"effect_particle_at_model_node", "OM", -1}, {"effect_particle_model_node_direction", "OM", -1},
    {"effect_particle_at_model_node_turned", "OM", -1}, {"effect_particle_follow_fighter_node", "OF", -1},
    {"effect_particle_follow_model_node", "OM", -1}, {"effect_particle_follow_matrix", "OX", -1},
    {"effect_particles_free_slots", "II", -1}, {"effect_emitters_stop_range", "II", -1},
    {"effect_particle_owner", "OF", -1}, {"effect_particle_on_ground", "OF", -1},
    {"effect_particle_before_camera", "OIII", -1}, {"effect_particle_cull", "ON", -1},
    {"effect_particles_free_group", "II", -1}, {"effect_emitters_stop_definition", "II", -1},
    {"effect_emitters_rules", "IIII", -1}, {"effect_particle_at_fighter_point", "OFIIII", -1},
    {"effect_particle_fighter_direction", "OFIII", -1}, {"effect_particle_follow_create", "IIIX", kEmitter},
    {"effect_particle_follow_create_offset", "IIIX", kEmitter}, {"effect_particle_owner_fighter", "OF", -1},
    {"effect_attach_point", "XI", -1}, {"effect_particle_at_shape", "OV", -1},
    {"effect_particle_local_matrix", "OX", -1}, {"effect_particle_local_matrix_address", "OW", -1},
    {"effect_particle_kind", "OII", -1}, {"effect_particle_owner_action", "OF", -1},
    {"effect_particle_follow_fighter", "OFI", -1}, {"effect_particle_rate_out", "OW", -1},
    {"effect_particle_direction_out", "OW", -1}, {"effect_particle_position_out", "OW", -1},
    {"effect_emitter_kill_id", "I", -1}, {"effect_frame_take", "EI", kFrame}, {"effect_frame_attach", "ER", -1},
    {"effect_frame_at", "RIII", -1}, {"effect_frame_at_model_node", "RM", -1},
    {"effect_frame_at_fighter_node", "RF", -1},
    {"effect_frame_at_matrix", "RX", -1}, {"effect_frame_at_vector", "RV", -1}, {"effect_frame_rotation", "RV", -1},
    {"effect_frame_take_placement", "ERI", -1}, {"effect_frame_take_own_placement", "E", -1},
    {"effect_frame_of_emitter", "E", -1}, {"effect_frame_scale_own_axis", "EII", -1}, {"effect_frame_matrix", "RX", -1},
    {"effect_frame_turn", "RII", -1},
    // Other rows with fighters, models, matrices or vectors among their operands.
    {"effect_tint_kill_owner", "OFI", -1}, {"effect_tint_action", "OF", -1}, {"effect_ring_band_offset", "OV", -1},
    {"effect_ring_band_at", "OV", -1}, {"effect_ring_band_kill_owner", "OFI", -1},
    {"effect_ring_band_direction", "OV", -1}, {"effect_ring_band_place", "OF", -1},
    {"effect_ring_band_from_view", "OV", -1}, {"effect_ring_band_place_model", "OM", -1},
    {"effect_ring_band_matrix", "OX", -1}, {"effect_ring_band_owner", "OF", -1}, {"effect_ring_band_action", "OF", -1},
    {"effect_ring_band_place_turned", "OF", -1}, {"effect_ring_kill_owner", "OFI", -1}, {"effect_ring_owner", "OF", -1},
    {"effect_ring_node_by", "NII", -1}, {"effect_ring_action", "OF", -1}, {"effect_ring_matrix", "OX", -1},
    {"effect_streak_matrix", "OX", -1}, {"effect_streak_width", "OII", -1}, {"effect_tether_sag", "OI", -1},
    {"effect_tether_extra_node", "OMI", -1}, {"effect_tether_ends", "OMM", -1}, {"effect_tether_ends_at", "OXX", -1},
    {"effect_tether_ends_by", "OXVX", -1}, {"effect_tether_end_b", "OX", -1}, {"effect_tether_kill_code_out", "OW", -1},
    {"effect_lightning_action", "OF", -1}, {"effect_lightning_start", "OV", -1},
    {"effect_lightning_start_offset_by", "OV", -1}, {"effect_emit_trail_kill_code", "OFI", -1},
    {"effect_emit_trail_condition", "OF", -1}, {"effect_emit_trail_owner", "OF", -1},
    {"effect_spline_band_fighter_node", "OF", -1}, {"effect_ripple_matrix", "OX", -1},
    {"effect_trail_launch", "OV", -1}, {"effect_message", "IIFI", -1}, {"effect_message_limited", "IIFII", -1},
    // Questions, fighters and body parts, fighter counters.
    {"effect_ask", "III", -1}, {"effect_ask_fighter", "IFI", -1}, {"effect_answer", "I", -1},
    {"effect_ask_offer", "IIII", -1}, {"effect_ask_offer_fighter", "IFII", -1}, {"effect_take_offer", "W", -1},
    {"effect_fighter_kept", "N", -1}, {"effect_fighter_kept_long", "N", -1}, {"effect_fighter_kept_long2", "N", -1},
    {"effect_fighter_kept_pair", "NN", -1}, {"effect_stage_colour", "W", -1}, {"effect_stage_colour_part", "W", -1},
    {"effect_body_part_nearest", "FV", -1}, {"effect_body_part_node_at", "IIWW", -1}, {"effect_body_part_ends", "II", -1},
    {"effect_fighter_landing", "IF", -1}, {"effect_fighter_status_slot", "FI", -1}, {"effect_fighter_motion_rate", "F", -1},
    {"effect_fighter_target_distance", "F", -1}, {"effect_fighter_move", "FV", -1},
    {"effect_fighter_target_reach", "F", -1}, {"effect_fighter_input", "FI", -1},
    {"effect_fighter_input_masked", "FII", -1}, {"effect_fighter_motion", "F", -1},
    {"effect_fighter_attack_window", "F", -1}, {"effect_fighter_counter", "FIW", -1},
    {"effect_fighter_counters", "FIW", -1},
    // Shots (no shot in the fixture: their rows take a null one), per-slot tables, body parts.
    {"effect_shot_drop_definition", "N", -1}, {"effect_shot_change_hits", "N", -1},
    {"effect_shot_change_reactions", "N", -1}, {"effect_shot_change_trajectory", "N", -1},
    {"effect_shot_change_height", "N", -1}, {"effect_shot_change_attack", "N", -1},
    {"effect_shot_change_push", "N", -1}, {"effect_shot_param_word", "F", -1}, {"effect_shot_param_pair", "F", -1},
    {"effect_shot_param_skip", "F", -1}, {"effect_shot_param_clear", "F", -1}, {"effect_shot_kind_words", "F", -1},
    {"effect_shot_kind_three", "F", -1}, {"effect_shot_kind_random", "F", -1}, {"effect_shot_kind_word", "F", -1},
    {"effect_shot_kind_draw", "F", -1}, {"effect_shot_kind_six", "F", -1}, {"effect_shot_kind_add", "F", -1},
    {"effect_shot_stage_body", "N", -1}, {"effect_shot_stage_flag", "N", -1}, {"effect_shot_body_part", "FV", -1},
    {"effect_shot_count", "F", -1}, {"effect_shot_end_by_id", "FI", -1}, {"effect_shot_refire", "N", -1}, {"effect_shot_end", "N", -1},
    {"effect_shot_apply_change", "N", -1},
    // Effect-script opcodes 21 (shots: none in the fixture) and 22 (fighters, the battle, the
    // view); rows that write through an operand's value get a matrix, a vector or none.
    {"shot_fire_pending", "N", -1}, {"shot_drop_pending", "N", -1}, {"shot_fetch3", "NNN", -1},
    {"shot_create", "FMNN", -1}, {"shot_flags", "NI", -1}, {"shot_motion", "NN", -1},
    {"shot_definition_flags", "NI", -1}, {"shot_fetch2w", "NN", -1}, {"shot_place_record", "FN", -1},
    {"shot_ground_point", "VN", -1}, {"view_matrix", "XI", -1}, {"view_vector", "WI", -1},
    {"btl_fetch1", "N", -1}, {"cam_shake", "IIII", -1}, {"btl_fetch1w", "N", -1}, {"record_lock", "XI", -1},
    {"stage_ground", "VW", -1}, {"btl_fetch6", "NNNNNN", -1}, {"chr_position", "FW", -1},
    {"cam_distance", "W", -1}, {"cam_heading", "", -1}, {"colour_jitter", "WII", -1},
    {"matrix_height", "IX", -1}, {"chr_lean", "F", -1}, {"chr_guarding", "F", -1}, {"chr_gauge_gate", "FF", -1},
    {"chr_add_gauge", "FI", -1}, {"event_contest", "FW", -1}, {"event_first", "F", -1},
    {"draw_bit_clear", "I", -1}, {"side_flag_test", "I", -1}, {"draw_bit_set", "I", -1},
    {"clear_colour", "I", -1}, {"side_flag_set", "I", -1}, {"parts_show", "FII", -1},
    {"parts_preset_second", "FI", -1}, {"parts_preset_main", "FI", -1}, {"parts_shown", "FII", -1}, {"binding_capsule", "FIIIIII", -1},
    {"chr_at_rest", "F", -1}, {"chr_distance", "FF", -1}, {"chr_nearest_node", "FV", -1},
    {"chr_motion_float", "F", -1}, {"btl_fetch7w", "NNNNNNN", -1}, {"chr_partner", "F", -1},
    {"status_slot", "FIII", -1}, {"status_clear", "N", -1}, {"status_find", "FI", -1},
    {"status_clear_kind", "FI", -1}, {"matrix_difference", "VXX", -1}, {"spline_pair", "VIIVV", -1},
    {"rotation_pair", "XIVV", -1}, {"chr_boost", "F", -1}, {"stage_id", "", -1}, {"side_flag", "", -1},
    {"timed_test", "F", -1}, {"four_players", "", -1}, {"vector_angle", "VV", -1}, {"bone_follow_create", "F", -1},
    {"bone_follow_step", "F", -1}, {"bone_follow_free", "F", -1}, {"chr_life", "FW", -1},
    {"event_paired", "", -1}, {"side_flag_b", "", -1}, {"event_second", "F", -1},
};

// The message and question rows and those that end, free, stop or kill things: the objects a program made
// before them may be gone.
bool may_end_objects(const std::string& name) {
  for (const char* word : {"kill", "free", "clear", "end", "stop", "remove", "message", "fade", "system", "ask"}) {
    if (name.find(word) != std::string::npos) return true;
  }
  return false;
}

const Row* row_of(const std::string& name) {
  for (const Row& row : kRows) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

// The object kind of an effect command's first operand when no row says otherwise.
int object_kind(u32 command) {
  const bool object = command <= 4 || (command >= 6 && command <= 11) || (command >= 14 && command <= 16);
  if (object) return static_cast<int>(command);
  if (command == 25 || command == 26) return kEmitter;
  return command == 27 ? kFrame : -1;
}

// The shatter: its creator, which the objects' own fuzzer covers, reads outside memory on the
// blocks this fuzz names (zeros or a program's words).
bool left_out(const sa::CommandForm& f) { return f.name == "effect_shatter"; }

// Group 90's forms and those of groups 85 and 86 the rows name (not the system's start and
// end, rows that jump or start code at byte offsets, or that need a live script task or record).
const std::vector<sa::CommandForm>& sequence_forms() {
  static const std::vector<sa::CommandForm> forms = [] {
    std::vector<sa::CommandForm> out;
    for (const sa::CommandForm& f : effect_test::sequence_forms()) {
      const bool effect_group = (f.group == 85 || f.group == 86) && row_of(f.name) != nullptr;
      if ((f.group == 90 && !left_out(f)) || effect_group) out.push_back(f);
    }
    return out;
  }();
  return forms;
}

const std::vector<sa::CommandForm>& effect_forms() {
  static const std::vector<sa::CommandForm> forms = [] {
    std::vector<sa::CommandForm> out;
    for (const sa::CommandForm& f : effect_test::effect_forms()) {
      const bool script_row = (f.group == 21 || f.group == 22) && row_of(f.name) != nullptr;
      if ((f.group == 90 && !left_out(f)) || script_row) out.push_back(f);
    }
    return out;
  }();
  return forms;
}

using Reader = effect_test::FuzzBytes;

// One program being written: its lines and which kind of object each object register holds.
struct Writer {
  const Machine& m;
  const std::vector<sa::CommandForm>& forms;
  std::string lines;
  std::vector<int> held = std::vector<int>(m.object_registers, -1);

  std::string reg(u32 n) const { return "r" + std::to_string(n); }
  u32 object_register(int kind) const { return m.objects + static_cast<u32>(kind) % m.object_registers; }
  // The register that holds an object of this kind, or null.
  std::string object(int kind) const {
    return kind >= 0 && held[object_register(kind) - m.objects] == kind ? reg(object_register(kind)) : "#0";
  }
  void forget() { std::fill(held.begin(), held.end(), -1); }
};

// An operand of this kind; a pointer is null now and then.
std::string operand(Reader& r, Writer& w, char kind, int command_kind) {
  static const int kSmall[] = {0, 1, 2, 3, 18, -1, 7, 0};
  const u8 pick = r.byte();
  const bool null = pick % 8 == 7;
  switch (kind) {
    case 'I': return "#" + std::to_string(kSmall[pick % std::size(kSmall)]);
    case 'F': return null ? "#0" : w.reg(w.m.fixture + (pick % 2 == 0 ? kFighter0 : kFighter1));
    case 'M': return null ? "#0" : w.reg(w.m.fixture + kModel);
    case 'm': return w.reg(w.m.fixture + kModel);
    case 'X': return null ? "#0" : w.reg(w.m.fixture + kMatrix);
    case 'V': return null ? "#0" : w.reg(w.m.fixture + kVector);
    case 'O': return w.object(command_kind);
    case 'E': return w.object(kEmitter);
    case 'R': return w.object(kFrame);
    case 'W': return w.reg(w.m.scratch);
    case 'B': return w.reg(w.m.binding);
    default: return "#0";
  }
}

// Node, slot, definition, count and data-offset words as the rows use them: data offsets stay
// off the programs' code, in the images' zeroed leads (0-7) or zeroed ends (from 0x2000), since
// objects may write into their blocks.
std::string word(Reader& r) {
  static const int kWords[] = {0, 1, 2, 3, 4, -1, 7, 0x2000, 0x2400, 0x3000};
  return std::to_string(kWords[r.byte() % std::size(kWords)]);
}

// A short name, or one past the longest a row scans for.
std::string text(Reader& r) { return r.byte() % 8 == 0 ? '"' + std::string(70, 'n') + '"' : "\"abc\""; }

// The first inline word of the forms whose shape hangs on it: an inline name (0) or one at the
// address in A; a debug sphere, capsule or line; the ring rows that take operands (form 1); the
// body-part, status, motion, distance and input forms; the shots' change and table forms.
std::string form_word_of(const std::string& name) {
  static const std::pair<const char*, const char*> kForms[] = {
      {"effect_set_find_named", "0"}, {"effect_set_find_at", "1"},    {"effect_debug_sphere", "0"},
      {"effect_debug_capsule", "2"},  {"effect_debug_line", "3"},     {"effect_ring_times_by", "1"},
      {"effect_ring_colours_by", "1"}, {"effect_ring_node_by", "1"},  {"effect_ring_scale_all", "1"},
      {"effect_body_part_node_at", "0"}, {"effect_body_part_ends", "1"}, {"effect_fighter_status_slot", "0"},
      {"effect_fighter_motion_rate", "1"}, {"effect_fighter_target_distance", "2"}, {"effect_fighter_input", "0"},
      {"effect_fighter_input_masked", "0"}, {"effect_shot_change_hits", "0"}, {"effect_shot_change_reactions", "1"},
      {"effect_shot_change_trajectory", "2"}, {"effect_shot_change_height", "3"}, {"effect_shot_change_attack", "4"},
      {"effect_shot_change_push", "5"}, {"effect_shot_param_word", "0"}, {"effect_shot_param_pair", "6"},
      {"effect_shot_param_skip", "10"}, {"effect_shot_param_clear", "12"}, {"effect_shot_kind_words", "0"},
      {"effect_shot_kind_three", "1"}, {"effect_shot_kind_random", "2"}, {"effect_shot_kind_word", "3"},
      {"effect_shot_kind_draw", "5"}, {"effect_shot_kind_six", "6"}, {"effect_shot_kind_add", "7"},
      {"effect_shot_apply_change", "6"}};
  for (const auto& [form, word] : kForms) {
    if (name == form) return word;
  }
  return "";
}

// The kill message's selector byte, which says the words that follow: 0 a code (the message to
// every task), 1 and 2 a list, code and limit; now and then 3, which stops the script.
std::string selector(Reader& r, const std::string& name) {
  const u8 pick = r.byte();
  if (pick % 8 == 7) return "3";
  return name == "eft_kill_list" ? std::to_string(1 + pick % 2) : "0";
}

std::string instruction(Reader& r, Writer& w, const sa::CommandForm& f, const Row* row) {
  const int command_kind = f.group == 90 ? object_kind(f.sub & 0xFF) : -1;
  const std::string kinds = row != nullptr ? row->operands : "O";
  const std::string form_word = form_word_of(f.name);
  std::vector<std::string> parts;
  std::size_t n = 0;
  const auto next_operand = [&] {
    const char kind = n < kinds.size() ? kinds[n] : 'N';
    ++n;
    return operand(r, w, kind, command_kind);
  };
  for (const char& item : f.shape) {
    switch (item) {
      case '2': parts.push_back(next_operand()); parts.push_back(next_operand()); break;
      case '1':
      case 'r':
      case 'o': parts.push_back(next_operand()); break;
      case 't': parts.push_back(text(r)); break;
      case 'b':
      case 'B': parts.push_back(selector(r, f.name)); break;
      default:
        parts.push_back(form_word.empty() || f.shape.find('w') != static_cast<std::size_t>(&item - f.shape.data())
                            ? word(r)
                            : form_word);
        break;
    }
  }
  std::string line = f.name;
  for (std::size_t i = 0; i < parts.size(); ++i) line += (i == 0 ? " " : ", ") + parts[i];
  return line + "\n";
}

// One instruction from the bytes, then what it leaves for the ones after it: the object it
// made kept in its kind's register, the objects forgotten when it may have ended them, the
// binding register cleared once freed; now and then a yield (after which the objects made
// before it may have ended).
void add_instruction(Reader& r, Writer& w) {
  const u32 pick = r.byte() | static_cast<u32>(r.byte()) << 8;
  const sa::CommandForm& f = w.forms[(pick & 0x7FFF) % w.forms.size()];
  const Row* row = row_of(f.name);
  w.lines += instruction(r, w, f, row);
  if (may_end_objects(f.name)) w.forget();
  if (row != nullptr && row->makes >= 0) {
    const u32 to = w.object_register(row->makes);
    w.lines += "mov " + w.reg(to) + ", " + w.reg(w.m.result) + "\n";
    w.held[to - w.m.objects] = row->makes;
  }
  if (f.name == "eft_record_free") w.lines += "mov " + w.reg(w.m.binding) + ", #0\n";
  if ((pick & 0x8000) != 0) {
    w.lines += std::string(w.m.yield) + "\n";
    w.forget();
  }
}

std::vector<u32> words_of(const sa::Assembly& assembly) {
  std::vector<u32> words(assembly.bytes.size() / 4);
  std::memcpy(words.data(), assembly.bytes.data(), words.size() * 4);
  return words;
}

}  // namespace

Sources program_sources(std::span<const u8> bytes) {
  Reader r{bytes};
  Writer sequence{kSequence, sequence_forms()}, effect{kEffect, effect_forms()};
  for (u32 n = 0; !r.done() && n < kMaxInstructions; ++n) {
    add_instruction(r, sequence);
    if (!r.done()) add_instruction(r, effect);
  }
  return {sequence.lines, effect.lines};
}

FuzzInput assembled_input(const std::string& sequence_lines, const std::string& effect_lines) {
  const std::string sequence = ".program threads=1 globals=16 stack=16\n" + sequence_lines + "end_thread\n";
  return {words_of(sa::assemble(sequence, effect_test::sequence_forms())),
          words_of(sa::assemble(".effect fuzz\n" + effect_lines + "end\n", {}, effect_test::effect_forms()))};
}

FuzzInput fuzz_input(std::span<const u8> bytes) {
  const Sources s = program_sources(bytes);
  return assembled_input(s.sequence, s.effect);
}

CommandsFuzz::CommandsFuzz() : FuzzGuest(game_effect_commands_fuzz_program()) {
  effect_test::install_objects_calls(guest_, &printed_);
  u32 made = 0;
  if (!guest_.call(symbols::sym_eft_commands_fuzz_setup, {}, made) || made != 1) {
    throw std::runtime_error("the effect-command fuzz set-up failed: " + guest_.runtime().error_text());
  }
  keep_start();
}

Outcome CommandsFuzz::run(const FuzzInput& input) {
  restart();
  printed_.clear();
  const auto bytes = [](const std::vector<u32>& words) {
    return std::span<const u8>(reinterpret_cast<const u8*>(words.data()), words.size() * 4);
  };
  const u32 sequence = guest_.put(kSequenceAt, bytes(input.sequence));
  const u32 effect = guest_.put(kEffectAt, bytes(input.effect));
  Outcome out;
  out.returned = guest_.call(symbols::sym_eft_commands_fuzz,
                             {sequence, static_cast<u32>(input.sequence.size()), effect,
                              static_cast<u32>(input.effect.size())},
                             out.findings);
  if (!out.returned) out.findings = 0;
  // The game's fatal stop prints its line, then stores to address 4.
  out.game_stopped = !out.returned && printed_.find("[game] ") != std::string::npos &&
                     guest_.fault().find("at 0x00000004 ") != std::string::npos;
  out.heap_broken = out.game_stopped && printed_.find("[game] heap ") != std::string::npos;
  out.frame_without_end = printed_.find("no yield within the instruction budget") != std::string::npos;
  count_alive(symbols::sym_eft_commands_fuzz_alive);
  return out;
}

}  // namespace effect_commands_fuzz
