# The SDL that newer distributions resolve libSDL2 to: SDL 3 under its SDL 2 compatibility layer,
# built from Debian's source packages (their binaries need a newer C library than Debian 12's),
# with Debian's patches and the switches of Debian's build that change what runs. The archives
# are checked against the SHA-256 sums of the distribution's source index and kept in the build
# folder, so they are fetched once. Sets sdl3_stack_libs, the folder to put first on
# LD_LIBRARY_PATH; the target sdl2_compat builds the whole stack.
include(ExternalProject)

set(sdl3_stack_pool http://deb.debian.org/debian/pool/main)
set(sdl3_stack_root ${CMAKE_BINARY_DIR}/sdl3-stack)
set(sdl3_stack_downloads ${sdl3_stack_root}/downloads)
set(sdl3_stack_prefix ${sdl3_stack_root}/install)
set(sdl3_stack_libs ${sdl3_stack_prefix}/lib)

set(sdl3_stack_launchers)
foreach(language C CXX)
  if(CMAKE_${language}_COMPILER_LAUNCHER)
    list(APPEND sdl3_stack_launchers -DCMAKE_${language}_COMPILER_LAUNCHER=${CMAKE_${language}_COMPILER_LAUNCHER})
  endif()
endforeach()

# sdl3_stack_debian(<name> <url> <sha256>): the debian/ folder of a source package, whose
# patches/series lists the patches applied to the upstream sources.
function(sdl3_stack_debian name url sha256)
  ExternalProject_Add(${name}
    URL ${url}
    URL_HASH SHA256=${sha256}
    DOWNLOAD_DIR ${sdl3_stack_downloads}
    DOWNLOAD_NO_PROGRESS ON
    PREFIX ${sdl3_stack_root}/${name}
    CONFIGURE_COMMAND ""
    BUILD_COMMAND ""
    INSTALL_COMMAND "")
endfunction()

sdl3_stack_debian(sdl3_debian ${sdl3_stack_pool}/libs/libsdl3/libsdl3_3.2.10+ds-1.debian.tar.xz
  455d6dd4e8bfbe44edb963064534d5bfbe005f1574b260c770f3af49df31b80a)
sdl3_stack_debian(sdl2_compat_debian ${sdl3_stack_pool}/s/sdl2-compat/sdl2-compat_2.32.54+ds-1.debian.tar.xz
  8e838a7161ef4e7be2bd7f0a150725cb49c9dfa84c7fc188d5090557795d1ca0)

set(sdl3_stack_apply ${CMAKE_CURRENT_LIST_DIR}/apply_debian_patches.sh)
ExternalProject_Get_Property(sdl3_debian SOURCE_DIR)
set(sdl3_patches ${SOURCE_DIR}/patches)
ExternalProject_Get_Property(sdl2_compat_debian SOURCE_DIR)
set(sdl2_compat_patches ${SOURCE_DIR}/patches)

ExternalProject_Add(sdl3
  DEPENDS sdl3_debian
  URL ${sdl3_stack_pool}/libs/libsdl3/libsdl3_3.2.10+ds.orig.tar.xz
  URL_HASH SHA256=dede2b1f08d2a7c6c5ec558258de75c846c5e3ea5e5687f8b2f9d896c8467335
  DOWNLOAD_DIR ${sdl3_stack_downloads}
  DOWNLOAD_NO_PROGRESS ON
  PREFIX ${sdl3_stack_root}/sdl3
  PATCH_COMMAND ${sdl3_stack_apply} ${sdl3_patches}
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
  DEPENDS sdl3 sdl2_compat_debian
  URL ${sdl3_stack_pool}/s/sdl2-compat/sdl2-compat_2.32.54+ds.orig.tar.xz
  URL_HASH SHA256=a7dd3f5ed6a513ed08aef8fae646ca61501656255647f6f47402a8b7742beec7
  DOWNLOAD_DIR ${sdl3_stack_downloads}
  DOWNLOAD_NO_PROGRESS ON
  PREFIX ${sdl3_stack_root}/sdl2_compat
  PATCH_COMMAND ${sdl3_stack_apply} ${sdl2_compat_patches}
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=${sdl3_stack_prefix}
             -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_PREFIX_PATH=${sdl3_stack_prefix}
             -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} ${sdl3_stack_launchers}
             -DSDL2COMPAT_TESTS=OFF -DSDL2COMPAT_STATIC=OFF -DSDL2COMPAT_WERROR=OFF
  INSTALL_DIR ${sdl3_stack_prefix})
