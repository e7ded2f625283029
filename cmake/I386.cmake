# Flags of everything that runs inside the runtime process (i386).
# - Frame pointers everywhere: the exception unwinder walks EBP chains,
#   also through runtime frames.
# - Compiled application code calls entry points with only 4-byte stack
#   alignment, so every runtime function realigns its own stack.
# - Executables are not position independent: no GOT pointer lives in EBX.
set(QX_I386_FLAGS -m32 -march=i686 -msse2 -mfpmath=sse -fno-omit-frame-pointer -mstackrealign)
add_compile_options(${QX_I386_FLAGS})
# 64-bit file offsets and inode numbers: 32-bit readdir/stat fail on hosts
# with large inode numbers (seen under qemu) and files may exceed 2 GB.
# FLTK itself is built without it, so never hand it a struct dirent
# (fl_filename_list): list folders with opendir/readdir instead.
add_compile_definitions(_FILE_OFFSET_BITS=64)
add_link_options(-m32)
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-pie>)
set(CMAKE_ASM_FLAGS "${CMAKE_ASM_FLAGS} -m32")

# Test commands that name an i386 target get the launcher (TestEnvironment.cmake).
if(QX_LAUNCHER)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${QX_LAUNCHER}")
endif()

# FLTK 1.3 and the X libraries it needs, from the i386 -dev packages.
set(FLTK_LIBRARIES fltk_images fltk X11 Xext Xft fontconfig Xinerama Xfixes Xcursor Xrender dl pthread m)

# GoogleTest built for i386 from Debian's sources.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# GStreamer (the media library behind movies and sounds), from the i386
# -dev packages: pkg-config must read the i386 .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")
find_package(PkgConfig REQUIRED)
pkg_check_modules(QX_GST REQUIRED gstreamer-1.0 gstreamer-app-1.0 gstreamer-video-1.0)
