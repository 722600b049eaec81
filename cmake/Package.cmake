# The `dist` target: the ready-to-ship setup folder (setup.exe, Setup.ini, the language files,
# splash, licence, readme and setup.zip with the game and the uninstaller).
# PEBRIX_DIST_DIR (the folder made) is defined with the test settings, which the product tests read.

if(NOT (TARGET setup AND TARGET uninstall AND TARGET Pebrix))
    message(WARNING "dist: setup, uninstall or Pebrix is not defined; no dist target")
    return()
endif()

add_custom_target(dist
    COMMAND sh "${CMAKE_SOURCE_DIR}/scripts/package.sh"
            "$<TARGET_FILE:setup>" "$<TARGET_FILE:uninstall>" "$<TARGET_FILE_DIR:Pebrix>"
            "${PEBRIX_DIST_DIR}"
    DEPENDS setup uninstall Pebrix
    COMMENT "Packaging the setup folder into ${PEBRIX_DIST_DIR}"
    VERBATIM)
