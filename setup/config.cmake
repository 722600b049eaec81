# Configuration model and language texts.
#
# setup_portable needs no Windows call (the INI document, the settings table with its
# expansion, the font description, the language texts and list, the run-entry fields) and also
# builds natively for the sanitizer checks and the fuzzers. setup_config is the Win32 half: the
# load sequence with its registry and shell folders, and starting run-app programs.
add_library(setup_portable STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/IniDocument.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/SettingsTable.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FontDescription.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/LanguageTexts.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/RunEntry.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/EarlierInstallLog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CommandLine.cpp)
target_include_directories(setup_portable PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(setup_portable PUBLIC install_portable)

if(PEBRIX_WINDOWS)
    add_library(setup_config STATIC
        ${CMAKE_CURRENT_SOURCE_DIR}/SetupConfig.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/RunEntryStart.cpp)
    target_include_directories(setup_config PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(setup_config PUBLIC setup_portable install_portable common)
endif()
