# libFuzzer targets (fuzz/), switched on by GENSETLAB_FUZZ with clang:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DGENSETLAB_FUZZ=ON
# Every library of ours is built with coverage for the fuzzer and with
# AddressSanitizer and UBSan; the targets link libFuzzer's main.
option(GENSETLAB_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(GENSETLAB_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "GENSETLAB_FUZZ needs clang: CC=clang CXX=clang++ cmake ...")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

# A fuzz target: one source, linked with libFuzzer's main.
function(gensetlab_add_fuzzer name)
    cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LIBS} gensetlab_warnings)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
