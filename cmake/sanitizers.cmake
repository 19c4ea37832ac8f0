# Sanitizers as options on one interface target, gensetlab_sanitizers, which
# every target of ours links (see gensetlab_apply_project_options):
#   -DGENSETLAB_SANITIZE=address   AddressSanitizer + UndefinedBehaviorSanitizer
#   -DGENSETLAB_SANITIZE=thread    ThreadSanitizer
# (ON is taken as address.) Leaks inside system libraries are suppressed by
# tests/sanitizers/lsan.supp, false races inside Qt by tsan.supp; scripts/test
# points the runtimes at them.
set(GENSETLAB_SANITIZE "" CACHE STRING "Sanitizers: empty, address or thread")
set_property(CACHE GENSETLAB_SANITIZE PROPERTY STRINGS "" address thread)

add_library(gensetlab_sanitizers INTERFACE)
if(GENSETLAB_SANITIZE STREQUAL "address" OR GENSETLAB_SANITIZE STREQUAL "ON")
    set(gensetlab_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(GENSETLAB_SANITIZE STREQUAL "thread")
    set(gensetlab_sanitize_flags -fsanitize=thread)
elseif(GENSETLAB_SANITIZE AND NOT GENSETLAB_SANITIZE STREQUAL "OFF")
    message(FATAL_ERROR "GENSETLAB_SANITIZE must be address or thread, not '${GENSETLAB_SANITIZE}'")
endif()
if(gensetlab_sanitize_flags)
    target_compile_options(gensetlab_sanitizers INTERFACE ${gensetlab_sanitize_flags} -fno-omit-frame-pointer)
    target_link_options(gensetlab_sanitizers INTERFACE ${gensetlab_sanitize_flags})
endif()
