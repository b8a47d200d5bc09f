#pragma once
#include <map>
#include <string>

// The fighters' English names and other forms, by three-letter roster code.
namespace talvok {

// The roster's display names (a form with its own code reads "Name (Form)").
const std::map<std::string, std::string>& roster_names();
// The roster's name, else the code upper-cased.
std::string fighter_display_name(const std::string& code);
// A name of a fighter the roster lacks (alternate forms, support characters); empty for others.
std::string extra_fighter_name(const std::string& code);
// The code of the fighter's other form; empty when it has none.
std::string other_form_code(const std::string& code);
// The code of a character number (0-91); empty outside the table.
std::string character_code(unsigned number);

}  // namespace talvok
