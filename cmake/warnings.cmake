# Warning options shared by every target of the project.
add_library(gensetlab_warnings INTERFACE)
target_compile_options(gensetlab_warnings INTERFACE -Wall -Wextra)
# GCC 12 reports impossible overlaps inside std::string assignments at -O3
# (a known false positive of its -Wrestrict); it would fail optimised builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(gensetlab_warnings INTERFACE -Wno-restrict)
endif()
if(GENSETLAB_WERROR)
    target_compile_options(gensetlab_warnings INTERFACE -Werror)
endif()
