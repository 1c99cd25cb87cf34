#pragma once

#include "../level/Level.h"
#include "Other.h"
#include "nrbf/Value.h"
