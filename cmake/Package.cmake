# The `dist` target: the ready-to-ship setup folder, made by the packager's own tool: the build
# stages every file of the package in one folder (the list below), and `setupkit pack` makes
# setup.zip, its file records in Setup.ini and the setup folder's own files from it, as the
# staging folder's pack.list (resources/product/pack.list) says.
# PEBRIX_DIST_DIR (the folder made) is defined with the test settings, which the product tests read.

if(NOT (TARGET setup AND TARGET uninstall AND TARGET Pebrix))
    message(WARNING "dist: setup, uninstall or Pebrix is not defined; no dist target")
    return()
endif()

# pack runs on the build machine, so the cross build makes a native setupkit of its own: the
# same sources configured for the host compiler, without the sanitizers; only that program is
# built.
include(ExternalProject)
ExternalProject_Add(host_setupkit
    SOURCE_DIR "${CMAKE_SOURCE_DIR}"
    BINARY_DIR "${CMAKE_BINARY_DIR}/host"
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DPEBRIX_SANITIZE=OFF
               -DMINIZIP_SOURCE_DIR=${MINIZIP_SOURCE_DIR}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target setupkit
    BUILD_BYPRODUCTS "${CMAKE_BINARY_DIR}/host/tools/setupkit/setupkit"
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
set(host_setupkit "${CMAKE_BINARY_DIR}/host/tools/setupkit/setupkit")

# What the package holds: the staged name, then where the build has it. Everything goes into
# setup.zip except what pack.list places beside setup.exe.
set(game_dir "$<TARGET_FILE_DIR:Pebrix>")
set(product "${CMAKE_SOURCE_DIR}/resources/product")
set(package_files
    pack.list "${product}/pack.list"
    setup.exe "$<TARGET_FILE:setup>"
    Setup.ini "${product}/Setup.ini"
    pebrix-page.bmp "${product}/pebrix-page.bmp"
    English.dat "${product}/English.dat"
    German.dat "${product}/German.dat"
    licence.txt "${product}/licence.txt"
    readme.txt "${product}/readme.txt"
    Pebrix.exe "$<TARGET_FILE:Pebrix>"
    default.txt "${game_dir}/default.txt"
    qel.txt "${game_dir}/qel.txt"
    SOUND/START.WAV "${game_dir}/SOUND/START.WAV"
    SOUND/GOLFBALLHIT.WAV "${game_dir}/SOUND/GOLFBALLHIT.WAV"
    SOUND/GOLFBALLIN.WAV "${game_dir}/SOUND/GOLFBALLIN.WAV"
    SOUND/8MUSC38.WAV "${game_dir}/SOUND/8MUSC38.WAV"
    SOUND/golf.ico "${game_dir}/SOUND/golf.ico"
    uninstall.exe "$<TARGET_FILE:uninstall>")

set(stage "${CMAKE_BINARY_DIR}/stage")
set(stage_commands
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${stage}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${stage}/SOUND"
    COMMAND sh "${CMAKE_SOURCE_DIR}/scripts/make-splash.sh" "${stage}/splash.bmp")
set(rest ${package_files})
while(rest)
    list(POP_FRONT rest name source)
    list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${stage}/${name}")
endwhile()

add_custom_target(dist
    ${stage_commands}
    COMMAND sh "${CMAKE_SOURCE_DIR}/scripts/package.sh" "${host_setupkit}" "${stage}"
            "${PEBRIX_DIST_DIR}"
    DEPENDS setup uninstall Pebrix host_setupkit
    COMMENT "Packaging the setup folder into ${PEBRIX_DIST_DIR}"
    VERBATIM)
