# The SDL that newer distributions resolve libSDL2 to: SDL 3 under its SDL 2 compatibility layer,
# built from Debian 13's source packages (their binaries need a newer C library than Debian 12's),
# with Debian's patches and the switches of Debian's build that change what runs. The sources come
# through this machine's apt (its archive, mirror and proxy; the versions its index names, checked
# against its signature) at the first configuration, within a time limit, and are kept in the
# build folder. Sets sdl3_stack_libs, the folder to put first on LD_LIBRARY_PATH, and the target
# sdl2_compat that builds the whole stack; where the sources cannot be had, sets
# sdl3_stack_missing to the reason instead, says it on stderr, and the rest of the build goes on.
include(ExternalProject)

set(sdl3_stack_root ${CMAKE_BINARY_DIR}/sdl3-stack)
set(sdl3_stack_sources ${sdl3_stack_root}/debian)
set(sdl3_stack_prefix ${sdl3_stack_root}/install)
unset(sdl3_stack_libs)
unset(sdl3_stack_missing)

execute_process(
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/fetch_debian_sources.py
          ${sdl3_stack_sources} trixie libsdl3 sdl2-compat
  RESULT_VARIABLE sdl3_stack_status
  OUTPUT_VARIABLE sdl3_stack_versions
  ERROR_VARIABLE sdl3_stack_error
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
if(NOT sdl3_stack_status EQUAL 0)
  if(NOT sdl3_stack_error)
    set(sdl3_stack_error "${sdl3_stack_status}")
  endif()
  set(sdl3_stack_missing "SDL 3 and sdl2-compat are not built: ${sdl3_stack_error}")
  message(WARNING "${sdl3_stack_missing}")
  return()
endif()
string(REPLACE "\n" ", " sdl3_stack_versions "${sdl3_stack_versions}")
message(STATUS "SDL 3 stack: ${sdl3_stack_versions}")
set(sdl3_stack_libs ${sdl3_stack_prefix}/lib)

set(sdl3_stack_launchers)
foreach(language C CXX)
  if(CMAKE_${language}_COMPILER_LAUNCHER)
    list(APPEND sdl3_stack_launchers -DCMAKE_${language}_COMPILER_LAUNCHER=${CMAKE_${language}_COMPILER_LAUNCHER})
  endif()
endforeach()

ExternalProject_Add(sdl3
  SOURCE_DIR ${sdl3_stack_sources}/libsdl3
  BINARY_DIR ${sdl3_stack_root}/build/sdl3
  PREFIX ${sdl3_stack_root}/build/sdl3-steps
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=${sdl3_stack_prefix}
             -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} ${sdl3_stack_launchers}
             -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TESTS=OFF -DSDL_TEST_LIBRARY=OFF -DSDL_EXAMPLES=OFF
             -DSDL_INSTALL_DOCS=OFF -DSDL_RPATH=OFF -DSDL_DEPS_SHARED=OFF -DSDL_ALSA_SHARED=OFF
             -DSDL_JACK=OFF -DSDL_OSS=OFF -DSDL_PIPEWIRE_SHARED=ON -DSDL_PULSEAUDIO_SHARED=OFF
             -DSDL_SNDIO_SHARED=ON -DSDL_X11=ON -DSDL_X11_SHARED=OFF -DSDL_WAYLAND=ON
             -DSDL_WAYLAND_SHARED=OFF -DSDL_WAYLAND_LIBDECOR_SHARED=OFF -DSDL_KMSDRM_SHARED=OFF
  INSTALL_DIR ${sdl3_stack_prefix})

ExternalProject_Add(sdl2_compat
  DEPENDS sdl3
  SOURCE_DIR ${sdl3_stack_sources}/sdl2-compat
  BINARY_DIR ${sdl3_stack_root}/build/sdl2-compat
  PREFIX ${sdl3_stack_root}/build/sdl2-compat-steps
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=${sdl3_stack_prefix}
             -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_PREFIX_PATH=${sdl3_stack_prefix}
             -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} ${sdl3_stack_launchers}
             -DSDL2COMPAT_TESTS=OFF -DSDL2COMPAT_STATIC=OFF -DSDL2COMPAT_WERROR=OFF
  INSTALL_DIR ${sdl3_stack_prefix})
