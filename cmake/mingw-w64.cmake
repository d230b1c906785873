# Cross-compiling for 64-bit Windows with Debian's mingw-w64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The programs link the compiler's runtime statically (see the top-level
# CMakeLists.txt); the editor uses the runtime DLLs that Qt's DLLs need anyway.

# The libraries of the exchange formats, built for Windows by
# scripts/build-windows-libs.sh, lie in one folder of their own: it is
# searched first, and pkg-config reads its .pc files only, never the host's.
set(VORLIX_WINDOWS_LIBS "" CACHE PATH "Libraries built for Windows (scripts/build-windows-libs.sh)")
if(VORLIX_WINDOWS_LIBS)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${VORLIX_WINDOWS_LIBS})
  set(ENV{PKG_CONFIG_LIBDIR} ${VORLIX_WINDOWS_LIBS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(ZLIB_USE_STATIC_LIBS ON)
endif()
