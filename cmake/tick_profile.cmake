# A program compiled with a profile of its own ticks (STROLLA2_PGO).
#
# A first build of the program, instrumented to count every branch it takes,
# goes to <build>/tick-profile/build; cmake/tick-profile-run.sh runs it as the
# saver on an Xvfb of its own for some seconds and leaves the counts in
# <build>/tick-profile/counts. Every object of the program in this build is
# then compiled with those counts: the compiler lays each function's path of
# a tick out straight, moves what a tick never runs out of the way and inlines
# by what is called, so that a tick, which wakes to caches that other programs
# have filled, fetches fewer lines of code and mispredicts fewer branches.
# What the run never reached is compiled as without a profile.
#
# The two builds take the same compiler and flags (a count is matched to its
# code by the shape of that code) and no compiler cache; the objects name
# their counts by their paths within their own build.

# In the instrumented build itself: count, and give the program the call
# that writes its counts before a quit signal ends it (program/main.cpp).
if(STROLLA2_PROFILE_GENERATE)
  add_compile_options(-fprofile-generate=${STROLLA2_PROFILE_GENERATE} -fprofile-prefix-path=${CMAKE_BINARY_DIR})
  add_link_options(-fprofile-generate=${STROLLA2_PROFILE_GENERATE} LINKER:--undefined=__gcov_dump)
endif()
if(STROLLA2_PROFILE_GENERATE OR STROLLA2_PGO)
  set(CMAKE_CXX_COMPILER_LAUNCHER "")
  set(CMAKE_C_COMPILER_LAUNCHER "")
endif()

set(STROLLA2_PROFILE_OPTIONS "")
if(STROLLA2_PGO)
  if(STROLLA2_SANITIZE OR STROLLA2_FUZZ OR STROLLA2_PROFILE_GENERATE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "STROLLA2_PGO is for GCC builds without the sanitizers")
  endif()
  find_program(STROLLA2_XVFB Xvfb)
  if(NOT STROLLA2_XVFB)
    message(FATAL_ERROR "STROLLA2_PGO runs the saver on Xvfb to profile it: install the Debian package xvfb")
  endif()

  set(profile_root ${CMAKE_BINARY_DIR}/tick-profile)
  set(profile_counts ${profile_root}/counts)
  set(profile_stamp ${profile_root}/counted)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  include(ExternalProject)
  ExternalProject_Add(strolla2_instrumented
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${profile_root}/build
    PREFIX ${profile_root}/steps
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
               -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
               -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
               "-DCMAKE_C_FLAGS=${CMAKE_C_FLAGS}"
               "-DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}"
               "-DCMAKE_C_FLAGS_${build_type}=${CMAKE_C_FLAGS_${build_type}}"
               "-DCMAKE_CXX_FLAGS_${build_type}=${CMAKE_CXX_FLAGS_${build_type}}"
               "-DCMAKE_EXE_LINKER_FLAGS=${CMAKE_EXE_LINKER_FLAGS}"
               -DSTROLLA2_TESTS=OFF -DSTROLLA2_BENCH=OFF -DSTROLLA2_PGO=OFF
               -DSTROLLA2_PROFILE_GENERATE=${profile_counts}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target strolla2
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${profile_root}/build/strolla2
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
  # Counted afresh whenever the instrumented program has changed: the counts
  # of a run add up with what the files hold already.
  add_custom_command(OUTPUT ${profile_stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${profile_counts}
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/tick-profile-run.sh ${profile_root}/build/strolla2 ${profile_counts}
    COMMAND ${CMAKE_COMMAND} -E touch ${profile_stamp}
    DEPENDS ${profile_root}/build/strolla2 ${CMAKE_SOURCE_DIR}/cmake/tick-profile-run.sh
    COMMENT "Running the instrumented saver on an Xvfb for the counts of its ticks"
    USES_TERMINAL)
  add_custom_target(strolla2_tick_profile DEPENDS ${profile_stamp})
  add_dependencies(strolla2_tick_profile strolla2_instrumented)
  set(STROLLA2_PROFILE_STAMP ${profile_stamp})
  set(STROLLA2_PROFILE_OPTIONS -fprofile-use=${profile_counts} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
                               -fprofile-partial-training -Wno-missing-profile)
endif()

# Every target that `dir` and the folders below it define compiles after the
# counting and again whenever the counts change.
function(strolla_use_tick_profile dir)
  if(NOT STROLLA2_PGO)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    add_dependencies(${target} strolla2_tick_profile)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source ${sources})
      if(source MATCHES "\\.(c|cc|cpp)$")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
        set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS
                     ${STROLLA2_PROFILE_STAMP})
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    strolla_use_tick_profile(${subdir})
  endforeach()
endfunction()
