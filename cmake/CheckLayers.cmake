# cmake -DSOURCE_DIR=<src folder> [-DSTAMP=<file>] -P CheckLayers.cmake
# Fails, naming each one, when a file includes a folder its layer may not use (the rule is in Layers.cmake).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake needs -DSOURCE_DIR=<src folder>")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
sagebrush_layer_violations("${SOURCE_DIR}" violations)
if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n  " listed)
  message(FATAL_ERROR "${count} wrong-way include(s) under ${SOURCE_DIR}:\n  ${listed}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
