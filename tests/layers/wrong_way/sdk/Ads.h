#pragma once

#include "engine/Engine.h"
#include "nrbf/Value.h"
