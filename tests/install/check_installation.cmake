# Installs the build into a scratch root and checks what a desktop reads from it: the
# AppStream metadata and the .desktop file pass their validators, the service unit names the
# installed background program, both programs find the private application library, and the
# package's copyright file, changelog and manual pages are in place.
# Run with -DBUILD_DIR=... -DSCRATCH=...
file(REMOVE_RECURSE "${SCRATCH}")
set(ENV{DESTDIR} "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr
    RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()
set(root "${SCRATCH}/usr")

function(require_success)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed:\n${out}${err}")
    endif()
endfunction()

require_success(appstreamcli validate --no-net
    "${root}/share/metainfo/org.tavrin.TavrinPlayer.metainfo.xml")
require_success(desktop-file-validate "${root}/share/applications/tavrin-player.desktop")
foreach(installed
        share/icons/hicolor/scalable/apps/tavrin-player.svg
        share/systemd/user/tavrin-announcement-check.timer
        share/doc/tavrin-player/copyright
        share/doc/tavrin-player/changelog.gz
        share/man/man1/tavrin-player.1.gz
        share/man/man8/tavrin-announcement-check.8.gz)
    if(NOT EXISTS "${root}/${installed}")
        message(FATAL_ERROR "${installed} was not installed")
    endif()
endforeach()

file(STRINGS "${root}/share/systemd/user/tavrin-announcement-check.service" exec
    REGEX "^ExecStart=")
if(NOT exec MATCHES "^ExecStart=(/usr/.+)$" OR NOT EXISTS "${SCRATCH}${CMAKE_MATCH_1}")
    message(FATAL_ERROR "the service unit does not start the installed program: ${exec}")
endif()
set(background "${SCRATCH}${CMAKE_MATCH_1}")

foreach(program "${root}/bin/tavrin-player" "${background}")
    execute_process(COMMAND ldd "${program}" OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
    set(found "")
    if(libraries MATCHES "libApp\\.so => ([^ \n]+)")
        set(found "${CMAKE_MATCH_1}")
    endif()
    string(FIND "${found}" "${SCRATCH}/usr/" inside)
    if(NOT status EQUAL 0 OR libraries MATCHES "not found" OR NOT inside EQUAL 0)
        message(FATAL_ERROR "${program} does not find its libraries in the installed tree:\n${libraries}")
    endif()
endforeach()
