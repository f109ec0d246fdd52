# The module graph: which folder belongs to which library and which libraries each may use.
#
# shavings_module(NAME "DIR[;DIR...]" DEPS ... [OPTIONAL] [NATIVE_ONLY FILE...])
#   A static library from every .cpp of the given folders (header-only: an interface library;
#   OPTIONAL: left out while the folders are empty). DEPS are the modules it may use and
#   any outside libraries it needs. NATIVE_ONLY sources (paths from the top) are left out of the
#   browser build, whose platform has its own in their place.
# shavings_include_rule(DIR DEPS ...)
#   Code that is no library of its own (an executable's folder, a test folder, the benchmarks)
#   and the modules it may use. shavings_app_rule(DIR) takes them from what DIR's targets link.
# shavings_module_group(NAME DEPS ...)
#   One name for several modules (`game`).
#
# A module exposes only its own folders: each gets an include tree of its own under
# <build>/include/<NAME> whose entries link to the module's source folders, so `#include
# "engine/log/log.h"` resolves only in targets that link eng_log, directly or through a module
# that may use it. The graph is written to <build>/module-graph.txt, which
# scripts/check-includes.py reads to check every quoted include against the same rules.

define_property(GLOBAL PROPERTY SHAVINGS_MODULES BRIEF_DOCS "our modules" FULL_DOCS "in declaration order")
define_property(GLOBAL PROPERTY SHAVINGS_RULES BRIEF_DOCS "include rules" FULL_DOCS "one entry per folder")
set_property(GLOBAL PROPERTY SHAVINGS_MODULES "")
set_property(GLOBAL PROPERTY SHAVINGS_RULES "")

# Our own modules among `deps`; a name that looks like one of ours but was never declared is a
# mistake in the graph, not something to skip.
function(_shavings_own_deps out)
  set(own "")
  get_property(modules GLOBAL PROPERTY SHAVINGS_MODULES)
  foreach(d ${ARGN})
    if(d IN_LIST modules)
      list(APPEND own ${d})
    elseif(d MATCHES "^(eng|game|platform|app|test)_")
      message(FATAL_ERROR "module graph: '${d}' is not a declared module (declare it before its users)")
    endif()
  endforeach()
  set(${out} ${own} PARENT_SCOPE)
endfunction()

# <build>/include/<name>/<dir> -> <source>/<dir> for each dir: an include folder that shows
# only those folders. Sets `out` to it.
function(shavings_include_tree out name dirs)
  set(tree ${CMAKE_BINARY_DIR}/include/${name})
  foreach(d ${dirs})
    get_filename_component(parent ${tree}/${d} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${tree}/${d})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${d} ${tree}/${d} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${tree} PARENT_SCOPE)
endfunction()

function(shavings_module name dirs)
  cmake_parse_arguments(M "OPTIONAL" "" "DEPS;NATIVE_ONLY" ${ARGN})
  _shavings_own_deps(own ${M_DEPS})
  set(srcs "")
  set(hdrs "")
  foreach(d ${dirs})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    file(GLOB_RECURSE h CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.h)
    list(APPEND srcs ${s})
    list(APPEND hdrs ${h})
  endforeach()
  if(EMSCRIPTEN)
    foreach(f ${M_NATIVE_ONLY})
      list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${f})
    endforeach()
  endif()
  if(NOT srcs AND NOT hdrs AND M_OPTIONAL)
    return()
  endif()

  shavings_include_tree(tree ${name} "${dirs}")

  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${tree})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${tree})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY SHAVINGS_MODULES ${name})
  string(REPLACE ";" "," dirs_csv "${dirs}")
  string(REPLACE ";" "," deps_csv "${own}")
  set_property(GLOBAL APPEND PROPERTY SHAVINGS_RULES "module ${name} ${dirs_csv} ${deps_csv} .")
endfunction()

function(shavings_include_rule dir)
  cmake_parse_arguments(R "" "" "DEPS" ${ARGN})
  _shavings_own_deps(own ${R_DEPS})
  string(REPLACE ";" "," deps_csv "${own}")
  set_property(GLOBAL APPEND PROPERTY SHAVINGS_RULES "folder ${dir} ${dir} ${deps_csv} -")
endfunction()

# An executable's folder (app/<name>): it may use what its targets link. A static library the
# folder defines (app_sim, an executable's logic for its tests) is a module of its own whose
# headers are included by file name, from its folder.
function(shavings_app_rule dir)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(libs "")
  set(links "")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND libs ${t})
    endif()
    get_target_property(l ${t} LINK_LIBRARIES)
    if(l)
      list(APPEND links ${l})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES links)
  list(LENGTH libs n)
  if(n GREATER 1)
    message(FATAL_ERROR "${rel}: one library per executable folder (found ${libs})")
  endif()
  if(libs)
    list(REMOVE_ITEM links ${libs})
  endif()
  _shavings_own_deps(own ${links})
  string(REPLACE ";" "," deps_csv "${own}")
  if(libs)
    set_property(GLOBAL APPEND PROPERTY SHAVINGS_MODULES ${libs})
    set_property(GLOBAL APPEND PROPERTY SHAVINGS_RULES "module ${libs} ${rel} ${deps_csv} ${rel}")
  else()
    set_property(GLOBAL APPEND PROPERTY SHAVINGS_RULES "folder ${rel} ${rel} ${deps_csv} -")
  endif()
endfunction()

# The folder that owns `dir` (engine/scene -> eng_core), for the test folders that mirror it.
function(shavings_module_of out dir)
  get_property(rules GLOBAL PROPERTY SHAVINGS_RULES)
  foreach(r ${rules})
    string(REPLACE " " ";" f "${r}")
    list(GET f 0 kind)
    list(GET f 1 name)
    list(GET f 2 dirs_csv)
    string(REPLACE "," ";" dirs "${dirs_csv}")
    if(kind STREQUAL "module" AND dir IN_LIST dirs)
      set(${out} ${name} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# One line per entry: "<module|folder> <name> <dir,dir...> <dep,dep...|-> <include root|->"; a
# module's headers are included relative to its include root ("." is the source root).
function(shavings_write_module_graph file)
  get_property(rules GLOBAL PROPERTY SHAVINGS_RULES)
  set(text "# Written by CMake from cmake/modules.cmake calls; read by scripts/check-includes.py.\n")
  foreach(r ${rules})
    string(REPLACE "  " " - " r "${r}")
    string(APPEND text "${r}\n")
  endforeach()
  set(old "")
  if(EXISTS ${file})
    file(READ ${file} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${file} "${text}")
  endif()
endfunction()

# A name for several modules together (`game`: every tier of the game), with no folder of its own.
function(shavings_module_group name)
  cmake_parse_arguments(G "" "" "DEPS" ${ARGN})
  _shavings_own_deps(own ${G_DEPS})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${G_DEPS})
  set_property(GLOBAL APPEND PROPERTY SHAVINGS_MODULES ${name})
  string(REPLACE ";" "," deps_csv "${own}")
  set_property(GLOBAL APPEND PROPERTY SHAVINGS_RULES "module ${name} - ${deps_csv} .")
endfunction()
