cmake_minimum_required(VERSION 3.25)
# Keeps the layers apart. Run by CTest as
#   cmake -DSOURCE_DIR=<project> -P check_layers.cmake
# It fails when a model folder reaches for Qt, files or clocks, or when any
# folder includes a folder that is not below it.

# Each folder and the folders of ours it may include (besides itself).
set(allowed_core "")
set(allowed_plant core)
set(allowed_screen core)
set(allowed_desk core screen)
set(allowed_governor core screen)
set(allowed_excitation core screen)
set(allowed_synchronizer core screen desk)
set(allowed_protection core screen)
set(allowed_recorder core)
set(allowed_sim core plant screen desk governor excitation synchronizer protection recorder)
set(allowed_scenario core plant screen desk governor excitation synchronizer protection recorder sim)
set(allowed_store core plant screen desk governor excitation synchronizer protection recorder sim scenario)
set(allowed_accounts store)
set(allowed_ui core plant screen desk governor excitation synchronizer protection recorder sim store accounts)
set(allowed_app core plant screen desk governor excitation synchronizer protection recorder sim scenario store accounts ui)

# The model: plain C++ over the Plant record, no Qt, no files, no clocks.
set(model_folders core plant screen desk governor excitation synchronizer protection recorder sim)
set(model_forbidden
    "#include[ \t]*<Q"            # Qt
    "#include[ \t]*<fstream>"
    "#include[ \t]*<filesystem>"
    "#include[ \t]*<chrono>"
    "#include[ \t]*<ctime>"
    "#include[ \t]*<time\\.h>"
    "#include[ \t]*<sys/time\\.h>"
    "#include[ \t]*<cstdio>.*fopen"
    "std::chrono"
    "[^a-zA-Z_]fopen[ \t]*\\("
    "[^a-zA-Z_:.]time[ \t]*\\([ \t]*(nullptr|NULL|0)?[ \t]*\\)"
    "localtime"
    "gettimeofday"
    "clock_gettime")

set(all_folders core plant screen desk governor excitation synchronizer protection recorder sim
    scenario store accounts ui app)

set(failures "")
foreach(folder IN LISTS all_folders)
    file(GLOB_RECURSE files "${SOURCE_DIR}/src/${folder}/*.h" "${SOURCE_DIR}/src/${folder}/*.cpp")
    foreach(file IN LISTS files)
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
        file(STRINGS "${file}" lines)
        set(line_number 0)
        foreach(line IN LISTS lines)
            math(EXPR line_number "${line_number} + 1")
            if(line MATCHES "^[ \t]*#include[ \t]*\"([a-z_]+)/")
                set(target "${CMAKE_MATCH_1}")
                if(NOT target STREQUAL folder AND NOT target IN_LIST allowed_${folder})
                    list(APPEND failures "${rel}:${line_number}: ${folder}/ may not include ${target}/")
                endif()
            endif()
            if(folder IN_LIST model_folders)
                foreach(pattern IN LISTS model_forbidden)
                    if(line MATCHES "${pattern}")
                        list(APPEND failures "${rel}:${line_number}: the model may not use this: ${line}")
                    endif()
                endforeach()
            endif()
        endforeach()
    endforeach()
endforeach()

# Folders under src/ that this check does not know are a failure too, so a
# new folder is given its place in the order.
file(GLOB entries LIST_DIRECTORIES true "${SOURCE_DIR}/src/*")
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${entry}")
        get_filename_component(name "${entry}" NAME)
        if(NOT name IN_LIST all_folders)
            list(APPEND failures "src/${name}/: a folder without a place in the layer order")
        endif()
    endif()
endforeach()

if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "Layer rules broken:\n${text}")
endif()
message(STATUS "Layer rules hold")
