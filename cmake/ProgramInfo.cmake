# What each shipped program says about itself to Windows: the version resource (Explorer's
# Properties, the elevation prompt, inventory tools) and the embedded manifest (elevation,
# supported systems, common controls, DPI awareness).
#
#   pebrix_program_info(<target> RC <resource script> DESCRIPTION <text> VERSION <a.b[.c[.d]]> PRODUCT <name>
#                       LEVEL asInvoker|requireAdministrator [COMMON_CONTROLS] [DPI_AWARE])
#
# writes <binary dir>/info/ProgramInfo.h and <binary dir>/info/<target>.manifest (from
# resources/common/program.manifest.in), which the resource script embeds by including
# resources/common/VersionInfo.rc at its end; both are found through the target's include path.
#   COMMON_CONTROLS: the program asks for version 6 of the common controls (themed controls).
#   DPI_AWARE: the program draws for the screen's real DPI; without it Vista and later scale
#   its windows as a bitmap above 120 dpi and tell it 96.
# A program with this information is a shipped one, so it is also stripped (below).
#
# The texts come from one place each: the company and the copyright notice from the Pebrix
# package's Setup.ini (installer and game come from the same company), the game's version from
# the same file's ProductVersion, which setup writes as DisplayVersion into the program list, and
# the installer's version from the constant setup records as InstallerVersion.

set(product_ini "${CMAKE_SOURCE_DIR}/resources/product/Setup.ini")
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${product_ini}")

function(pebrix_ini_value key out)
    file(STRINGS "${product_ini}" lines REGEX "^${key}=")
    if(NOT lines)
        message(FATAL_ERROR "${product_ini} has no ${key}=")
    endif()
    list(GET lines 0 line)
    string(REGEX REPLACE "^${key}=" "" value "${line}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

pebrix_ini_value(CompanyName PEBRIX_COMPANY)
pebrix_ini_value(CopyrightNotice PEBRIX_COPYRIGHT)
pebrix_ini_value(ProductVersion PEBRIX_GAME_VERSION)
pebrix_ini_value(ProductName PEBRIX_GAME_PRODUCT)
pebrix_ini_value(ProductDescription PEBRIX_GAME_DESCRIPTION)


set(installer_version_source "${CMAKE_SOURCE_DIR}/install/UninstallRegistration.h")
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${installer_version_source}")
file(STRINGS "${installer_version_source}" version_line
     REGEX "kInstallerVersion = \"[0-9.]+\"")
string(REGEX MATCH "\"([0-9.]+)\"" _ "${version_line}")
if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "no installer version found in ${installer_version_source}")
endif()
set(PEBRIX_INSTALLER_VERSION "${CMAKE_MATCH_1}")

function(pebrix_program_info target)
    cmake_parse_arguments(ARG "COMMON_CONTROLS;DPI_AWARE" "RC;DESCRIPTION;VERSION;PRODUCT;LEVEL" ""
                          ${ARGN})
    # Windows keeps a version as four 16-bit numbers; a shorter text is padded with zeros.
    string(REPLACE "." ";" parts "${ARG_VERSION}")
    list(LENGTH parts count)
    while(count LESS 4)
        list(APPEND parts 0)
        math(EXPR count "${count} + 1")
    endwhile()
    list(JOIN parts "," PROGRAM_VERSION_NUMBERS)
    list(JOIN parts "." PROGRAM_VERSION4)
    set(PROGRAM_VERSION_TEXT "${ARG_VERSION}")
    set(PROGRAM_DESCRIPTION "${ARG_DESCRIPTION}")
    set(PROGRAM_PRODUCT "${ARG_PRODUCT}")
    set(PROGRAM_COMPANY "${PEBRIX_COMPANY}")
    set(PROGRAM_COPYRIGHT "${PEBRIX_COPYRIGHT}")
    get_target_property(output_name ${target} OUTPUT_NAME)
    if(NOT output_name)
        set(output_name ${target})
    endif()
    set(PROGRAM_FILE_NAME "${output_name}.exe")
    set(PROGRAM_INTERNAL_NAME "${output_name}")
    set(info_dir "${CMAKE_CURRENT_BINARY_DIR}/info")
    configure_file("${CMAKE_SOURCE_DIR}/resources/common/ProgramInfo.h.in"
                   "${info_dir}/ProgramInfo.h" @ONLY)
    set(MANIFEST_EXECUTION_LEVEL "${ARG_LEVEL}")
    set(MANIFEST_DEPENDENCY "")
    if(ARG_COMMON_CONTROLS)
        string(CONCAT MANIFEST_DEPENDENCY
            "  <dependency>\n"
            "    <dependentAssembly>\n"
            "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" "
            "version=\"6.0.0.0\" processorArchitecture=\"x86\" "
            "publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>\n"
            "    </dependentAssembly>\n"
            "  </dependency>\n")
    endif()
    set(MANIFEST_DPI "")
    if(ARG_DPI_AWARE)
        string(CONCAT MANIFEST_DPI
            "  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
            "    <windowsSettings>\n"
            "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
            "true</dpiAware>\n"
            "    </windowsSettings>\n"
            "  </application>\n")
    endif()
    configure_file("${CMAKE_SOURCE_DIR}/resources/common/program.manifest.in"
                   "${info_dir}/${target}.manifest" @ONLY)
    target_include_directories(${target} PRIVATE "${info_dir}" "${CMAKE_SOURCE_DIR}/resources/common")
    set_property(SOURCE "${ARG_RC}" APPEND PROPERTY OBJECT_DEPENDS
        "${info_dir}/ProgramInfo.h" "${info_dir}/${target}.manifest"
        "${CMAKE_SOURCE_DIR}/resources/common/VersionInfo.rc")
    pebrix_strip_program(${target})
endfunction()

# pebrix_strip_program(<target>), in the target's own folder: the program is shipped without its debug information and
# symbols (they would double its size); they are kept beside it in the build as <file>.debug,
# which the program names in a .gnu_debuglink section, so a debugger finds them.
function(pebrix_strip_program target)
    # The tools stamp the rewritten header with the time unless told the epoch: 0, as the
    # linker writes it (--no-insert-timestamp), so that two builds give the same bytes.
    set(tool ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${tool} ${CMAKE_OBJCOPY} --only-keep-debug "$<TARGET_FILE:${target}>"
                "$<TARGET_FILE:${target}>.debug"
        COMMAND ${tool} ${CMAKE_STRIP} --strip-all "$<TARGET_FILE:${target}>"
        COMMAND ${tool} ${CMAKE_OBJCOPY} "--add-gnu-debuglink=$<TARGET_FILE:${target}>.debug"
                "$<TARGET_FILE:${target}>"
        WORKING_DIRECTORY "$<TARGET_FILE_DIR:${target}>"
        VERBATIM)
endfunction()
