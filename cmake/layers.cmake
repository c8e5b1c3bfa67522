# One build target per layer, each with its own list of files.
#
#   strolla_layer(<name> [OBJECT] [FOR_TESTS]
#                 HEADERS <what the targets that use this one may include>
#                 SOURCES <.cpp files, and headers that only this target includes>
#                 PUBLIC  <what a header of HEADERS includes>
#                 PRIVATE <what only the sources use>)
#
# makes the static library strolla_<name>; with OBJECT an object library,
# whose objects go into every program that links it (the program's
# resources, which the layer calls back); with FOR_TESTS a layer that only
# test programs link (the shipped program may hold nothing of it). A layer is
# the folder of its CMakeLists.txt: its files lie there. PUBLIC and PRIVATE name layers by
# their short names (base, kernel, gdi ...) and outside libraries by their
# imported targets (PkgConfig::SDL2 ...); an outside library goes under
# PRIVATE unless a header of HEADERS includes its headers. Paths are relative
# to the folder of the CMakeLists.txt.
#
# A program that is a layer of its own (start-up) is made with
# add_executable and then described with
#   strolla_layer_files(<name> <target> HEADERS ... SOURCES ... PUBLIC ... PRIVATE ...)
#
# Every layer goes into layers.txt in the build directory, which the layer
# check (tools/layer_check.py) reads. The build runs the check once the
# layers are built, so that a file that breaks the rule fails the build; the
# test layer_check runs it again with the test programs (none may load SDL2
# or X11).

set_property(GLOBAL PROPERTY STROLLA2_LAYERS "")

# Repository-relative paths of `files` (the generated headers as generated/NAME).
function(strolla_repo_paths out)
  set(paths "")
  foreach(file IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE full)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${full} generated)
    if(generated)
      cmake_path(GET full FILENAME name)
      list(APPEND paths generated/${name})
    else()
      cmake_path(RELATIVE_PATH full BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
      list(APPEND paths ${relative})
    endif()
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

function(strolla_layer_files name target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "FOR_TESTS" "" "HEADERS;SOURCES;PUBLIC;PRIVATE")
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY STROLLA2_LAYERS ${name})
  set_property(GLOBAL PROPERTY STROLLA2_LAYER_${name}_TARGET ${target})
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE folder)
  set_property(GLOBAL PROPERTY STROLLA2_LAYER_${name}_FOLDER ${folder})
  set_property(GLOBAL PROPERTY STROLLA2_LAYER_${name}_FOR_TESTS ${arg_FOR_TESTS})
  strolla_repo_paths(headers ${arg_HEADERS})
  strolla_repo_paths(sources ${arg_SOURCES})
  set_property(GLOBAL PROPERTY STROLLA2_LAYER_${name}_HEADERS ${headers})
  set_property(GLOBAL PROPERTY STROLLA2_LAYER_${name}_SOURCES ${sources})
  foreach(scope PUBLIC PRIVATE)
    set(layers "")
    foreach(dep IN LISTS arg_${scope})
      if(dep MATCHES "::")
        target_link_libraries(${target} ${scope} ${dep})
      else()
        target_link_libraries(${target} ${scope} strolla_${dep})
        list(APPEND layers ${dep})
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY STROLLA2_LAYER_${name}_${scope} ${layers})
  endforeach()
endfunction()

function(strolla_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OBJECT;FOR_TESTS" "" "HEADERS;SOURCES;PUBLIC;PRIVATE")
  set(kind STATIC)
  if(arg_OBJECT)
    set(kind OBJECT)
  endif()
  add_library(strolla_${name} ${kind} ${arg_HEADERS} ${arg_SOURCES})
  set(for_tests "")
  if(arg_FOR_TESTS)
    set(for_tests FOR_TESTS)
  endif()
  strolla_layer_files(${name} strolla_${name} ${for_tests} HEADERS ${arg_HEADERS} SOURCES ${arg_SOURCES}
                      PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

# Writes layers.txt: a block per layer, its folder, a line per use and per
# file, the built code of the layer (its archive or objects) for the check of
# calls, the program a program's layer makes, and whether it is for tests.
function(strolla_write_layers)
  get_property(layers GLOBAL PROPERTY STROLLA2_LAYERS)
  set(text "")
  foreach(name IN LISTS layers)
    get_property(folder GLOBAL PROPERTY STROLLA2_LAYER_${name}_FOLDER)
    string(APPEND text "layer ${name}\nfolder ${folder}\n")
    get_property(for_tests GLOBAL PROPERTY STROLLA2_LAYER_${name}_FOR_TESTS)
    if(for_tests)
      string(APPEND text "tests yes\n")
    endif()
    foreach(part PUBLIC PRIVATE HEADERS SOURCES)
      get_property(items GLOBAL PROPERTY STROLLA2_LAYER_${name}_${part})
      string(TOLOWER ${part} word)
      foreach(item IN LISTS items)
        string(APPEND text "${word} ${item}\n")
      endforeach()
    endforeach()
    get_property(target GLOBAL PROPERTY STROLLA2_LAYER_${name}_TARGET)
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      string(APPEND text "code $<TARGET_FILE:${target}>\n")
    elseif(kind STREQUAL "OBJECT_LIBRARY")
      string(APPEND text "code $<JOIN:$<TARGET_OBJECTS:${target}>,\ncode >\n")
    elseif(kind STREQUAL "EXECUTABLE")
      string(APPEND text "program $<TARGET_FILE:${target}>\n")
    endif()
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/layers.txt CONTENT "${text}")

  set(targets "")
  foreach(name IN LISTS layers)
    get_property(target GLOBAL PROPERTY STROLLA2_LAYER_${name}_TARGET)
    list(APPEND targets ${target})
  endforeach()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/layer_check.stamp
                     COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/layer_check.py ${CMAKE_SOURCE_DIR}
                             ${CMAKE_BINARY_DIR}/layers.txt
                     COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layer_check.stamp
                     DEPENDS ${targets} ${CMAKE_BINARY_DIR}/layers.txt ${CMAKE_SOURCE_DIR}/tools/layer_check.py
                     COMMENT "Checking the layers" VERBATIM)
  add_custom_target(layers ALL DEPENDS ${CMAKE_BINARY_DIR}/layer_check.stamp)
endfunction()
