# The `kit` target: the packager's kit in PEBRIX_KIT_DIR (kit/ beside dist/): setup.exe,
# uninstall.exe and setupkit.exe as they ship, setupkit for Linux (the host build, which also
# makes the sample), the docs, and the sample product as a staging folder (sample/staging,
# what a packager edits), as the setup folder setupkit pack makes from it (sample/package,
# which installs as it stands) and as the single-file download of that folder
# (sample/HelloSampleSetup.exe).
# Needs the host setupkit of cmake/Package.cmake; PEBRIX_KIT_DIR is defined with the test
# settings, which the kit's test reads.

set(sample "${CMAKE_SOURCE_DIR}/resources/sample")
set(kit_stage "${PEBRIX_KIT_DIR}/sample/staging")
set(kit_commands
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${PEBRIX_KIT_DIR}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${kit_stage}" "${PEBRIX_KIT_DIR}/docs")
foreach(program setup uninstall setupkit)
    list(APPEND kit_commands
        COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${program}>" "${PEBRIX_KIT_DIR}/"
        COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${program}>" "${kit_stage}/")
endforeach()
# The Linux setupkit without its debug information, as a packager's machine runs it.
find_program(PEBRIX_HOST_STRIP NAMES strip REQUIRED)
list(APPEND kit_commands COMMAND ${PEBRIX_HOST_STRIP} -o "${PEBRIX_KIT_DIR}/setupkit" "${host_setupkit}")
# The staging folder needs no setupkit.exe.
list(APPEND kit_commands COMMAND ${CMAKE_COMMAND} -E rm -f "${kit_stage}/$<TARGET_FILE_NAME:setupkit>")
foreach(name Setup.ini English.dat readme.txt pack.list)
    list(APPEND kit_commands COMMAND ${CMAKE_COMMAND} -E copy "${sample}/${name}" "${kit_stage}/")
endforeach()
list(APPEND kit_commands COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:Hello>" "${kit_stage}/")
file(GLOB kit_docs "${CMAKE_SOURCE_DIR}/docs/*.md")
foreach(doc ${kit_docs})
    list(APPEND kit_commands COMMAND ${CMAKE_COMMAND} -E copy "${doc}" "${PEBRIX_KIT_DIR}/docs/")
endforeach()

add_custom_target(kit
    ${kit_commands}
    COMMAND sh "${CMAKE_SOURCE_DIR}/scripts/package.sh" "${host_setupkit}" "${kit_stage}"
            "${PEBRIX_KIT_DIR}/sample/package" "${PEBRIX_KIT_DIR}/sample/HelloSampleSetup.exe"
    DEPENDS setup uninstall setupkit Hello host_setupkit
    COMMENT "Making the packager's kit in ${PEBRIX_KIT_DIR}"
    VERBATIM)
