# minizip's unzip half, built from Debian's zlib source package into the build tree.
# The source is fetched by scripts/fetch-minizip.sh; it is a dependency, never part of the repo.

set(MINIZIP_SOURCE_DIR "${CMAKE_BINARY_DIR}/deps/minizip" CACHE PATH "minizip sources (unzip.c, ioapi.c)")
if(NOT EXISTS "${MINIZIP_SOURCE_DIR}/unzip.c")
    execute_process(COMMAND sh "${CMAKE_SOURCE_DIR}/scripts/fetch-minizip.sh" "${MINIZIP_SOURCE_DIR}"
                    RESULT_VARIABLE fetch_result)
    if(NOT fetch_result EQUAL 0)
        message(FATAL_ERROR "could not fetch minizip's source into ${MINIZIP_SOURCE_DIR}")
    endif()
endif()

find_package(ZLIB REQUIRED)

add_library(minizip STATIC "${MINIZIP_SOURCE_DIR}/unzip.c" "${MINIZIP_SOURCE_DIR}/ioapi.c")
target_include_directories(minizip SYSTEM PUBLIC "${MINIZIP_SOURCE_DIR}")
# The C-stdio file layer is the faster one under Wine; 64-bit offsets are not needed.
target_compile_definitions(minizip PRIVATE NOCRYPT NOUNCRYPT USE_FILE32API)
target_compile_options(minizip PRIVATE -w)
target_link_libraries(minizip PUBLIC ZLIB::ZLIB)
