# Native build of the portable code: sanitizers on everything, coverage for the fuzzers.
add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                    -fsanitize=fuzzer-no-link)
add_link_options(-fsanitize=address,undefined)

find_package(PkgConfig REQUIRED)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
add_library(mpg123 ALIAS PkgConfig::MPG123)
