# The layer check finds every wrong-way include of a small tree made of them, and nothing else: the ordinary
# includes beside them (own folder, a lower layer, the standard library, a relative path within the folder) pass.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Layers.cmake)

sagebrush_layer_violations("${CMAKE_CURRENT_LIST_DIR}/wrong_way" found)
set(expected
  "engine/Clock.h: includes \"game/level/Level.h\" (engine may use engine)"
  "game/level/Level.cpp: includes \"app/Main.h\" (game may use engine, nrbf, sdk, game/save, game)"
  "game/save/Record.h: includes \"../level/Level.h\" (game/save may use engine, nrbf, game/save)"
  "nrbf/Reader.h: includes \"engine/Log.h\" (nrbf may use nrbf)"
  "nrbf/Reader.h: includes \"sdk/Ads.h\" (nrbf may use nrbf)"
  "sdk/Ads.h: includes \"nrbf/Value.h\" (sdk may use engine, sdk)")
if(NOT found STREQUAL expected)
  list(JOIN found "\n  " foundText)
  list(JOIN expected "\n  " expectedText)
  message(FATAL_ERROR "layer check found:\n  ${foundText}\nexpected:\n  ${expectedText}")
endif()
