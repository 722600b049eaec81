# Registry, file types, uninstall registration, shortcuts and the install pass.
#
# The record fields, the registry data conversion, the uninstall registration records and the
# shortcut folder arithmetic need no Windows call and join install_portable, so they also run
# natively under the sanitizers; the handlers and the pass join install_engine.
target_sources(install_portable PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/RegistryFieldReader.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/RegistryRecord.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/RegistryData.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UninstallRegistration.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ShortcutFolder.cpp)
# The registry data follows the configuration's number rules.
target_link_libraries(install_portable PUBLIC $<TARGET_NAME_IF_EXISTS:setup_portable>)

if(PEBRIX_WINDOWS)
    target_sources(install_engine PRIVATE
        ${CMAKE_CURRENT_SOURCE_DIR}/RegistryRecordHandler.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/FileTypeRecordHandler.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/ShortcutRecordHandler.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/ProgramListEntry.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/InstallPass.cpp)
endif()
