#pragma once

#include "engine/Engine.h"
#include "game/level/Level.h"
#include <nlohmann/json.hpp>
