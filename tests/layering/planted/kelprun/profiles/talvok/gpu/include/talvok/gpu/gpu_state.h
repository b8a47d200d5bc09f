#pragma once
#include "talvok/host/settings_state.h"
#include "talvok/host/host_state.h"
