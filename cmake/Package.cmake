# The `dist` target: the ready-to-ship setup folder (setup.exe, Setup.ini, the language files,
# splash, licence, readme and setup.zip with the game and the uninstaller).
# PEBRIX_DIST_DIR (the folder made) is defined with the test settings, which the product tests read.

if(NOT (TARGET setup AND TARGET uninstall AND TARGET Pebrix))
    message(WARNING "dist: setup, uninstall or Pebrix is not defined; no dist target")
    return()
endif()

# What the game needs beside Pebrix.exe, one path a line relative to its folder: the one list,
# kept by game/CMakeLists.txt, of what goes into setup.zip with the game.
string(REPLACE ";" "\n" game_files "${PEBRIX_GAME_FILES}")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/game-files.txt" "${game_files}\n")

# The installer's splash picture, drawn by the build as all of the product's art is.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(splash ${CMAKE_CURRENT_BINARY_DIR}/art/splash.bmp)
add_custom_command(OUTPUT ${splash}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/resources/product/splash.py ${splash}
    DEPENDS ${CMAKE_SOURCE_DIR}/resources/product/splash.py
            ${CMAKE_SOURCE_DIR}/resources/game/art/raster.py
            ${CMAKE_SOURCE_DIR}/resources/game/art/lettering.py
    COMMENT "Drawing the installer's splash picture"
    VERBATIM)

add_custom_target(dist
    COMMAND sh "${CMAKE_SOURCE_DIR}/scripts/package.sh"
            "$<TARGET_FILE:setup>" "$<TARGET_FILE:uninstall>" "$<TARGET_FILE_DIR:Pebrix>"
            "${CMAKE_CURRENT_BINARY_DIR}/game-files.txt" "${splash}" "${PEBRIX_DIST_DIR}"
    DEPENDS setup uninstall Pebrix ${splash}
    COMMENT "Packaging the setup folder into ${PEBRIX_DIST_DIR}"
    VERBATIM)
