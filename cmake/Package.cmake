# The `dist` target: the ready-to-ship setup folder (setup.exe, Setup.ini, the language files,
# splash, licence, readme and setup.zip with the game and the uninstaller).
set(PEBRIX_DIST_DIR "${CMAKE_SOURCE_DIR}/dist" CACHE PATH "Where the dist target puts the setup folder")

add_custom_target(dist
    COMMAND sh "${CMAKE_SOURCE_DIR}/scripts/package.sh"
            "$<TARGET_FILE:setup>" "$<TARGET_FILE:uninstall>" "$<TARGET_FILE_DIR:Pebrix>"
            "${PEBRIX_DIST_DIR}"
    DEPENDS setup uninstall Pebrix
    COMMENT "Packaging the setup folder into ${PEBRIX_DIST_DIR}"
    VERBATIM)
