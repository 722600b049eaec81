# Entry, windows, wizard pages and the setup executable.
if(PEBRIX_WINDOWS)
    add_executable(setup WIN32 main.cpp)
    target_link_libraries(setup PRIVATE common)
endif()
