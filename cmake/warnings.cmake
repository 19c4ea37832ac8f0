# Warning options shared by every target of the project.
add_library(gensetlab_warnings INTERFACE)
target_compile_options(gensetlab_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
    -Wnon-virtual-dtor -Wdouble-promotion -Wnull-dereference -Wcast-qual -Wformat=2)
# GCC 12 reports impossible overlaps inside std::string assignments at -O3
# (a known false positive of its -Wrestrict); it would fail optimised builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(gensetlab_warnings INTERFACE -Wno-restrict)
endif()
if(GENSETLAB_WERROR)
    target_compile_options(gensetlab_warnings INTERFACE -Werror)
endif()

# Gives every target of ours, in dir and below, the project's warnings and
# sanitizers explicitly, so none depends on inheriting them through a
# library it happens to link.
function(gensetlab_apply_project_options dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            target_link_libraries(${target} PRIVATE gensetlab_warnings gensetlab_sanitizers)
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        gensetlab_apply_project_options(${sub})
    endforeach()
endfunction()
