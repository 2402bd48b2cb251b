# Cross build: static 32-bit programs that import only system DLLs.
add_compile_definitions(WINVER=0x0400 _WIN32_WINNT=0x0400 _WIN32_IE=0x0400 NOMINMAX)
add_link_options(-static -static-libgcc -static-libstdc++)

# libmpg123, cross-built from Debian's source by scripts/build-libmpg123.sh.
set(MPG123_MINGW_DIR "${CMAKE_SOURCE_DIR}/build/third_party/mpg123-mingw" CACHE PATH "")
if(NOT EXISTS "${MPG123_MINGW_DIR}/lib/libmpg123.a")
  message(FATAL_ERROR "libmpg123 for MinGW is missing: run scripts/setup.sh first")
endif()
add_library(mpg123 STATIC IMPORTED GLOBAL)
set_target_properties(mpg123 PROPERTIES
  IMPORTED_LOCATION "${MPG123_MINGW_DIR}/lib/libmpg123.a"
  INTERFACE_INCLUDE_DIRECTORIES "${MPG123_MINGW_DIR}/include"
  INTERFACE_LINK_LIBRARIES "shlwapi;m")
