# Logs, archive, file and folder placement: install_portable and install_engine.
#
# install_portable needs no Windows call (the two ends of setup.log, the error log, record
# fields, folder levels) and also builds natively for the sanitizer checks. install_engine is the
# Win32 half: the archive over minizip, the file and folder handlers, the copier and library
# registration. registration.cmake adds its handlers and the install pass to both with
# target_sources.
add_library(install_portable STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/InstallLog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ErrorLog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/LineFile.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TemporaryName.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/RecordTokenizer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FolderLevels.cpp)
target_include_directories(install_portable PUBLIC ${CMAKE_SOURCE_DIR})
# The one step that puts a complete file in place is a system call of its own on each side.
if(PEBRIX_WINDOWS)
    target_sources(install_portable PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ReplaceFileWin32.cpp)
else()
    target_sources(install_portable PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ReplaceFilePosix.cpp)
endif()
target_link_libraries(install_portable PUBLIC $<TARGET_NAME_IF_EXISTS:common_portable>)

# The reading end of setup.log belongs to the uninstaller, whose FileException derives from its
# AppException: compiled with the uninstaller's definition so that what open() throws is the
# class the uninstaller catches.
add_library(log_reader STATIC ${CMAKE_CURRENT_SOURCE_DIR}/LogReader.cpp)
target_include_directories(log_reader PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(log_reader PUBLIC PEBRIX_UNINSTALLER)
target_link_libraries(log_reader PUBLIC $<TARGET_NAME_IF_EXISTS:common_portable>)

if(PEBRIX_WINDOWS)
    add_library(install_engine STATIC
        ${CMAKE_CURRENT_SOURCE_DIR}/SetupArchive.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/MemberIndex.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/TemporaryFile.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/FileCopier.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/LeftoverTemporaries.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/FolderChain.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/FolderRecordHandler.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/FileRecordHandler.cpp)
    target_include_directories(install_engine PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(install_engine PUBLIC install_portable
        $<TARGET_NAME_IF_EXISTS:setup_config> common minizip)
endif()
