#pragma once

#include "engine/Time.h"
#include "game/level/Level.h"

#include <vector>
