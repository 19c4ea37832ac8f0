#include "core/plant_state.h"
