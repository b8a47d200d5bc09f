#pragma once
#include "talvok/settings/settings_state.h"
#include "talvok/host/host_state.h"
