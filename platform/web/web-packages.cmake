# What the browser build (emcmake over the top-level CMakeLists.txt, scripts/build-web.sh) has
# in place of the native packages: Debian's header-only libraries by their own folders (never
# /usr/include itself, whose C library headers are not Emscripten's), Emscripten's own GL ES and
# OpenAL, and no SQLite (the browser keeps the save in the page's storage). The module targets
# link the same names as natively, so the module graph is the native one.
set(SHAVINGS_TESTS OFF CACHE BOOL "" FORCE)
set(SHAVINGS_BENCH OFF CACHE BOOL "" FORCE)
set(SHAVINGS_HEADER_LIBS "/usr/include/nlohmann;/usr/include/glm;/usr/include/stb" CACHE STRING
    "Header-only library folders linked into the browser build's include path")
set(_third ${CMAKE_BINARY_DIR}/third_party_include)
file(MAKE_DIRECTORY ${_third})
foreach(dir ${SHAVINGS_HEADER_LIBS})
  get_filename_component(name ${dir} NAME)
  if(NOT EXISTS ${dir})
    message(FATAL_ERROR "missing ${dir}: install the header-only packages listed in deps/play.txt (libglm-dev, nlohmann-json3-dev, libstb-dev), e.g. with scripts/setup-debian.sh play web")
  endif()
  file(CREATE_LINK ${dir} ${_third}/${name} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${_third})
foreach(t glm::glm nlohmann_json::nlohmann_json SQLite::SQLite3 Threads::Threads PkgConfig::GLES PkgConfig::ZLIB)
  add_library(${t} INTERFACE IMPORTED)
endforeach()
# The engine catches what escapes a step and the loaders report bad data as exceptions, so they
# must be caught in the browser too (Emscripten turns catching off by default). Routines hand
# over to each other with tail calls (symmetric transfer): WebAssembly's tail-call feature
# (Chrome 112, Firefox 121, Safari 18.2 and later). Emscripten's library has coroutines under
# std::experimental only (engine/time/coroutine_compat.h).
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
