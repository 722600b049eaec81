# Entry, windows, wizard pages and the setup executable.
#
# The arithmetic of the background and the wizard's text rules need no Windows call and join
# setup_portable, so they also run natively. setup_ui is everything else but the entry, so tests
# can link the pieces; the executable adds the entry and the resources.
target_sources(setup_portable PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/BackgroundLayout.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/WizardRules.cpp)

if(PEBRIX_WINDOWS)
    add_library(setup_ui STATIC
        ${CMAKE_CURRENT_SOURCE_DIR}/ErrorCarrier.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/WindowBase.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/DialogProcedure.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/DialogTexts.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/OlePicture.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/PictureStatic.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/SplashPopup.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/BackgroundPainter.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/BackgroundWindow.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/BackgroundController.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/ExitSetupDialog.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/ReinstallCheck.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/RequirementCheck.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/FolderBrowser.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/FullPath.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/ProgramStart.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/SystemRestart.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/ViewerWaitThread.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/PageHandler.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/WizardPages.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/LanguagePage.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/WelcomePage.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/LicensePage.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/ReadmePage.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/UserInfoPage.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/TargetDirectoryPage.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/ProgramGroupPage.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/StartPage.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/InstallPage.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/FinishPage.cpp)
    target_include_directories(setup_ui PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(setup_ui PUBLIC setup_config install_engine common
        comctl32 ole32 oleaut32 shell32 uuid gdi32 user32 advapi32)

    # The dialog templates and the art, also for test programs that open the dialogs themselves.
    set(SETUP_RESOURCE_SCRIPT ${CMAKE_SOURCE_DIR}/resources/setup/setup.rc
        CACHE INTERNAL "setup's resource script")

    add_executable(setup WIN32 main.cpp ${SETUP_RESOURCE_SCRIPT})
    target_link_libraries(setup PRIVATE setup_ui)
endif()
