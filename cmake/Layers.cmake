# Which source folder may include which. A folder is the first path component under src/, except game/save, which
# is a layer of its own: the progress records are written and read without the rest of the game.
#
#   engine     engine
#   nrbf       nrbf
#   sdk        engine, sdk
#   game/save  engine, nrbf, game/save
#   game       engine, nrbf, sdk, game
#   app        everything
set(SAGEBRUSH_LAYERS engine nrbf sdk game/save game app)
set(SAGEBRUSH_LAYER_USES_engine engine)
set(SAGEBRUSH_LAYER_USES_nrbf nrbf)
set(SAGEBRUSH_LAYER_USES_sdk engine sdk)
set(SAGEBRUSH_LAYER_USES_game/save engine nrbf game/save)
set(SAGEBRUSH_LAYER_USES_game engine nrbf sdk game/save game)
set(SAGEBRUSH_LAYER_USES_app engine nrbf sdk game/save game app)

# Layer of a path relative to the source root ("game/level/X.h" -> "game"); empty for anything outside them.
function(sagebrush_layer_of path out)
  set(layer "")
  foreach(candidate ${SAGEBRUSH_LAYERS})
    if(path MATCHES "^${candidate}/")
      set(layer ${candidate})
      break()
    endif()
  endforeach()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# Every include under `root` that points the wrong way, one "file: includes \"target\"" entry each.
function(sagebrush_layer_violations root out)
  set(violations "")
  file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*.h" "${root}/*.hpp" "${root}/*.cpp")
  list(SORT files)
  foreach(file ${files})
    sagebrush_layer_of("${file}" from)
    if(from STREQUAL "" OR from STREQUAL "app")
      continue()
    endif()
    get_filename_component(folder "${file}" DIRECTORY)
    file(STRINGS "${root}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" included "${line}")
      sagebrush_layer_of("${included}" to)
      if(to STREQUAL "" AND EXISTS "${root}/${folder}/${included}")
        # A path relative to the including file's folder.
        get_filename_component(resolved "${root}/${folder}/${included}" ABSOLUTE)
        file(RELATIVE_PATH resolved "${root}" "${resolved}")
        sagebrush_layer_of("${resolved}" to)
      endif()
      if(to STREQUAL "")
        continue()
      endif()
      if(NOT to IN_LIST SAGEBRUSH_LAYER_USES_${from})
        list(JOIN SAGEBRUSH_LAYER_USES_${from} ", " allowed)
        list(APPEND violations "${file}: includes \"${included}\" (${from} may use ${allowed})")
      endif()
    endforeach()
  endforeach()
  set(${out} "${violations}" PARENT_SCOPE)
endfunction()
