# The English translation of the user interface, with Qt Linguist.
#
# The sources are written in Chinese; each translation file holds the texts
# of a group of folders (the model, the stores and accounts, the windows and
# programs). The build turns them into translations/gensetlab_en.qm beside
# the program and into the table of the model's texts the windows look texts
# up in (ui/language.cpp). After changing texts, refresh the files with
#   cmake --build build --target gensetlab_update_translations
# and translate what is new (Qt Linguist, or the files' <translation> lines);
# the test translations_complete fails while a text has no translation.

set(GENSETLAB_TRANSLATION_SETS model store ui)
set(GENSETLAB_TS_model_DIRS core plant screen desk recorder governor excitation synchronizer
    protection sim scenario)
set(GENSETLAB_TS_store_DIRS store accounts)
set(GENSETLAB_TS_ui_DIRS ui app)
set(GENSETLAB_TS_FOLDER ${PROJECT_SOURCE_DIR}/translations)
# GL_TEXT marks the model's texts (QT_TR_NOOP's meaning, with the context lupdate gives);
# the include folder lets lupdate see the namespace of a class whose tr() it finds.
set(GENSETLAB_LUPDATE_OPTIONS -silent -locations none -no-obsolete -I ${PROJECT_SOURCE_DIR}/src -source-language zh_CN
    -target-language en -tr-function-alias QT_TR_NOOP+=GL_TEXT -extensions cpp,h)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
if(NOT GENSETLAB_MODEL_ONLY)
    find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
endif()

function(gensetlab_ts_file set out)
    set(${out} ${GENSETLAB_TS_FOLDER}/gensetlab_${set}_en.ts PARENT_SCOPE)
endfunction()

function(gensetlab_ts_dirs set out)
    set(dirs)
    foreach(d IN LISTS GENSETLAB_TS_${set}_DIRS)
        list(APPEND dirs ${PROJECT_SOURCE_DIR}/src/${d})
    endforeach()
    set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# The table of the model's, stores' and accounts' texts: <dir>/model_texts.inc.
function(gensetlab_text_catalog target)
    set(inc ${CMAKE_CURRENT_BINARY_DIR}/generated/model_texts.inc)
    gensetlab_ts_file(model model_ts)
    gensetlab_ts_file(store store_ts)
    add_custom_command(
        OUTPUT ${inc}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/ts_catalog.py ${inc} ${model_ts} ${store_ts}
        DEPENDS ${PROJECT_SOURCE_DIR}/cmake/ts_catalog.py ${model_ts} ${store_ts}
        COMMENT "Listing the model's texts for their translation"
        VERBATIM)
    target_sources(${target} PRIVATE ${inc})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
endfunction()

# translations/gensetlab_en.qm in folder, built with target; and the target
# gensetlab_update_translations refreshing the translation files from the
# sources.
function(gensetlab_release_translations target folder)
    set(ts_files)
    foreach(set IN LISTS GENSETLAB_TRANSLATION_SETS)
        gensetlab_ts_file(${set} ts)
        list(APPEND ts_files ${ts})
    endforeach()
    set(qm ${folder}/translations/gensetlab_en.qm)
    add_custom_command(
        OUTPUT ${qm}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/translations
        COMMAND Qt6::lrelease -silent ${ts_files} -qm ${qm}
        DEPENDS ${ts_files}
        COMMENT "Building the English translation"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${qm})
    set_property(GLOBAL PROPERTY GENSETLAB_QM_FILE ${qm})

    set(commands)
    foreach(set IN LISTS GENSETLAB_TRANSLATION_SETS)
        gensetlab_ts_file(${set} ts)
        gensetlab_ts_dirs(${set} dirs)
        list(APPEND commands COMMAND Qt6::lupdate ${GENSETLAB_LUPDATE_OPTIONS} ${dirs} -ts ${ts})
    endforeach()
    add_custom_target(gensetlab_update_translations ${commands}
        COMMENT "Refreshing the translation files from the sources"
        VERBATIM)
endfunction()
