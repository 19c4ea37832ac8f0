# Warning options shared by every target of the project.
add_library(gensetlab_warnings INTERFACE)
target_compile_options(gensetlab_warnings INTERFACE -Wall -Wextra)
if(GENSETLAB_WERROR)
    target_compile_options(gensetlab_warnings INTERFACE -Werror)
endif()
