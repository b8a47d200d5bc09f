#pragma once
#include <memory>
#include <string>

#include "talvok/adhoc/air_config.h"
#include "talvok/adhoc/air_link.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Reads the air's switches; with a station chosen, puts this copy on the air: the wireless
// calls are then served over it in the network answer table's place, the console takes the
// station's MAC and nickname, its wireless switch reads on, and the scheduler holds virtual
// time back while this station leads the stations it plays with. Off, nothing changes.
void install_adhoc(kelprun::Runtime& runtime);
// The same with a given station and wire (tests).
void start_adhoc(kelprun::Runtime& runtime, const AirConfig& config, std::unique_ptr<AirLink> link);
// Takes the copy off the air and the service's hooks out.
void reset_adhoc();
bool adhoc_on();

// "Ad hoc: " and the station's figures, or that the air is off.
std::string adhoc_statistics_text();
void print_adhoc_statistics();

}  // namespace talvok
