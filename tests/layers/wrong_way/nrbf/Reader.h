#pragma once

#include "engine/Log.h"
#include "nrbf/Value.h"
#include "sdk/Ads.h"
