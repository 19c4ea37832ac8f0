# Address and undefined-behaviour sanitizers for the whole build, switched on
# by GENSETLAB_SANITIZE (used by scripts/test for the model-layer run).
option(GENSETLAB_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
if(GENSETLAB_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()
