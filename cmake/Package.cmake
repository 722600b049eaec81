# The `dist` target: the ready-to-ship setup folder, made by the packager's own tool: the build
# stages every file of the package in one folder, and `setupkit pack` makes setup.zip, its file
# records in Setup.ini and the setup folder's own files from it, as the staging folder's
# pack.list (resources/product/pack.list) says.
# PEBRIX_DIST_DIR (the folder made) is defined with the test settings, which the product tests read.

if(NOT (TARGET setup AND TARGET uninstall AND TARGET Pebrix))
    message(WARNING "dist: setup, uninstall or Pebrix is not defined; no dist target")
    return()
endif()

# pack runs on the build machine, so the cross build makes a native setupkit of its own: the
# same sources configured for the host compiler, without the sanitizers, carrying the
# single-file program this build made; only that program is built.
include(ExternalProject)
ExternalProject_Add(host_setupkit
    SOURCE_DIR "${CMAKE_SOURCE_DIR}"
    BINARY_DIR "${CMAKE_BINARY_DIR}/host"
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DPEBRIX_SANITIZE=OFF
               -DMINIZIP_SOURCE_DIR=${MINIZIP_SOURCE_DIR}
               -DPEBRIX_SINGLEFILE_STUB=$<TARGET_FILE:singlefile>
    DEPENDS singlefile
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target setupkit
    BUILD_BYPRODUCTS "${CMAKE_BINARY_DIR}/host/tools/setupkit/setupkit"
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
set(host_setupkit "${CMAKE_BINARY_DIR}/host/tools/setupkit/setupkit")

# The installer's splash picture and the package's page picture, drawn by the build as all of
# the product's art is.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(product "${CMAKE_SOURCE_DIR}/resources/product")
set(splash ${CMAKE_CURRENT_BINARY_DIR}/art/splash.bmp)
add_custom_command(OUTPUT ${splash}
    COMMAND ${Python3_EXECUTABLE} ${product}/splash.py ${splash}
    DEPENDS ${product}/splash.py
            ${CMAKE_SOURCE_DIR}/resources/game/art/raster.py
            ${CMAKE_SOURCE_DIR}/resources/game/art/lettering.py
    COMMENT "Drawing the installer's splash picture"
    VERBATIM)
set(page_picture ${CMAKE_CURRENT_BINARY_DIR}/art/pebrix-page.bmp)
add_custom_command(OUTPUT ${page_picture}
    COMMAND ${Python3_EXECUTABLE} ${product}/page_picture.py ${page_picture}
    DEPENDS ${product}/page_picture.py ${CMAKE_SOURCE_DIR}/resources/setup/make_art.py
    COMMENT "Drawing the package's page picture"
    VERBATIM)

# What the package holds: the staged name, then where the build has it. Everything goes into
# setup.zip except what pack.list places beside setup.exe. The game's files beside Pebrix.exe
# are the one list game/CMakeLists.txt keeps.
set(game_dir "$<TARGET_FILE_DIR:Pebrix>")
set(package_files
    pack.list "${product}/pack.list"
    setup.exe "$<TARGET_FILE:setup>"
    Setup.ini "${product}/Setup.ini"
    English.dat "${product}/English.dat"
    German.dat "${product}/German.dat"
    licence.txt "${product}/licence.txt"
    readme.txt "${product}/readme.txt"
    splash.bmp "${splash}"
    pebrix-page.bmp "${page_picture}"
    Pebrix.exe "$<TARGET_FILE:Pebrix>"
    uninstall.exe "$<TARGET_FILE:uninstall>")
foreach(file ${PEBRIX_GAME_FILES})
    list(APPEND package_files "${file}" "${game_dir}/${file}")
endforeach()

set(stage "${CMAKE_BINARY_DIR}/stage")
set(stage_commands COMMAND ${CMAKE_COMMAND} -E rm -rf "${stage}")
set(rest ${package_files})
while(rest)
    list(POP_FRONT rest name source)
    get_filename_component(folder "${stage}/${name}" DIRECTORY)
    list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
                               COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${stage}/${name}")
endwhile()

add_custom_target(dist
    ${stage_commands}
    COMMAND sh "${CMAKE_SOURCE_DIR}/scripts/package.sh" "${host_setupkit}" "${stage}"
            "${PEBRIX_DIST_DIR}"
    DEPENDS setup uninstall Pebrix host_setupkit ${splash} ${page_picture}
    COMMENT "Packaging the setup folder into ${PEBRIX_DIST_DIR}"
    VERBATIM)
