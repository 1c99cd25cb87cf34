#include "game/level/Level.h"
#include "app/Main.h"
#include "game/save/Record.h"
#include "sdk/Ads.h"
