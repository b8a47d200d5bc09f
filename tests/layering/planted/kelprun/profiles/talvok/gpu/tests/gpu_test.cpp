#include "talvok/host/host_state.h"
