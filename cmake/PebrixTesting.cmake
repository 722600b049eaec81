# Helpers that register test programs with CTest.
#
# Under the cross build every test runs under Wine in the run's own prefix; the environment
# below is what the test script also uses, so running `ctest` by hand behaves the same.

set(PEBRIX_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "Wine prefix the tests run in")

set(PEBRIX_DIST_DIR "${CMAKE_SOURCE_DIR}/dist" CACHE PATH "Where the dist target puts the setup folder")
set(PEBRIX_KIT_DIR "${CMAKE_SOURCE_DIR}/kit" CACHE PATH "Where the kit target puts the packager's kit")

set(PEBRIX_TEST_ENV
    "PEBRIX_DIST_DIR=${PEBRIX_DIST_DIR}"
    "PEBRIX_KIT_DIR=${PEBRIX_KIT_DIR}"
    "WINEPREFIX=${PEBRIX_WINEPREFIX}"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=winemenubuilder.exe=d;mscoree=d;mshtml=d"
    "PEBRIX_BUILD_DIR=${CMAKE_BINARY_DIR}"
    "PEBRIX_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    "PEBRIX_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots")

# The small drive of the full-disk tests: a tmpfs of this size mapped as this drive letter of
# the test prefix (tests/support/small-drive.sh), mounted before the first test that asks for it
# and unmounted after the last.
set(PEBRIX_SMALL_DRIVE_LETTER "q")
set(PEBRIX_SMALL_DRIVE_SIZE "8m")
set(PEBRIX_SMALL_DRIVE_DIR "${CMAKE_BINARY_DIR}/small-drive")

function(pebrix_small_drive_fixture)
    if(TEST small_drive_mount)
        return()
    endif()
    set(script ${CMAKE_SOURCE_DIR}/tests/support/small-drive.sh)
    add_test(NAME small_drive_mount COMMAND sh ${script} mount ${PEBRIX_SMALL_DRIVE_DIR}
             ${PEBRIX_WINEPREFIX} ${PEBRIX_SMALL_DRIVE_LETTER} ${PEBRIX_SMALL_DRIVE_SIZE})
    add_test(NAME small_drive_unmount COMMAND sh ${script} unmount ${PEBRIX_SMALL_DRIVE_DIR}
             ${PEBRIX_WINEPREFIX} ${PEBRIX_SMALL_DRIVE_LETTER})
    set_tests_properties(small_drive_mount PROPERTIES FIXTURES_SETUP small_drive)
    set_tests_properties(small_drive_unmount PROPERTIES FIXTURES_CLEANUP small_drive)
endfunction()

# The kill trials' drive (tests/kill): a tmpfs of its own, large enough for a small product
# and its temporaries, so that everything a killed run leaves lies in one small tree.
set(PEBRIX_KILL_DRIVE_LETTER "k")
set(PEBRIX_KILL_DRIVE_SIZE "160m")
set(PEBRIX_KILL_DRIVE_DIR "${CMAKE_BINARY_DIR}/kill-drive")

function(pebrix_kill_drive_fixture)
    if(TEST kill_drive_mount)
        return()
    endif()
    set(script ${CMAKE_SOURCE_DIR}/tests/support/small-drive.sh)
    add_test(NAME kill_drive_mount COMMAND sh ${script} mount ${PEBRIX_KILL_DRIVE_DIR}
             ${PEBRIX_WINEPREFIX} ${PEBRIX_KILL_DRIVE_LETTER} ${PEBRIX_KILL_DRIVE_SIZE})
    add_test(NAME kill_drive_unmount COMMAND sh ${script} unmount ${PEBRIX_KILL_DRIVE_DIR}
             ${PEBRIX_WINEPREFIX} ${PEBRIX_KILL_DRIVE_LETTER})
    set_tests_properties(kill_drive_mount PROPERTIES FIXTURES_SETUP kill_drive)
    set_tests_properties(kill_drive_unmount PROPERTIES FIXTURES_CLEANUP kill_drive)
endfunction()

# pebrix_add_test(<target> [GUI] [MACHINE] [SMALL_DRIVE] [KILL_DRIVE] [TIMEOUT seconds]
#                 [LOCKS lock...]
#                 [LABELS ...])
#   Registers one test program (a GoogleTest binary or any program that exits 0 on success).
#   GUI: the test uses the one virtual display and its focus, so GUI tests never run at the same
#   time; they also take the "machine" lock, since they run whole programs.
#   MACHINE: the test changes machine-wide state that whole-product tests compare before and
#   after (HKLM user-data and uninstall keys, SharedDLLs counts, the Start menu), so it never
#   runs beside them.
#   SMALL_DRIVE: the test fills the small drive (PEBRIX_SMALL_DRIVE_LETTER, environment
#   PEBRIX_SMALL_DRIVE), which is mounted for it; one such test at a time.
#   KILL_DRIVE: the test runs on the kill trials' drive (environment PEBRIX_KILL_DRIVE).
#   LOCKS: further named resources (prefix_restart: the test schedules or carries out
#   restart-time renames in the shared prefix).
function(pebrix_add_test target)
    cmake_parse_arguments(ARG "GUI;MACHINE;SMALL_DRIVE;KILL_DRIVE" "TIMEOUT" "LOCKS;LABELS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>)
    # DISPLAY is inherited from the ctest process, which the test script gives its display.
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${PEBRIX_TEST_ENV}" TIMEOUT ${ARG_TIMEOUT})
    set(locks ${ARG_LOCKS})
    if(ARG_SMALL_DRIVE)
        pebrix_small_drive_fixture()
        set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED small_drive
            ENVIRONMENT "${PEBRIX_TEST_ENV};PEBRIX_SMALL_DRIVE=${PEBRIX_SMALL_DRIVE_LETTER}:")
        list(APPEND locks small_drive)
    endif()
    if(ARG_KILL_DRIVE)
        pebrix_kill_drive_fixture()
        set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED kill_drive
            ENVIRONMENT "${PEBRIX_TEST_ENV};PEBRIX_KILL_DRIVE=${PEBRIX_KILL_DRIVE_LETTER}:")
        list(APPEND locks kill_drive)
    endif()
    if(ARG_GUI)
        list(APPEND locks display machine)
    endif()
    if(ARG_MACHINE)
        list(APPEND locks machine)
    endif()
    if(locks)
        list(REMOVE_DUPLICATES locks)
        set_tests_properties(${target} PROPERTIES RESOURCE_LOCK "${locks}")
    endif()
    if(ARG_LABELS)
        set_tests_properties(${target} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()
