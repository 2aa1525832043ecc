# Windows programs carry their icon, their version information and an application manifest as
# resources (packaging/windows/program.rc.in and program.manifest.in). Every .exe that is shipped
# calls startora_windows_resources() once:
#
#     startora_windows_resources(<target> DESCRIPTION "<text shown by Explorer and Task Manager>")
#
# The icon is the program's artwork (src/ui/resources/icons/app-logo.svg), rendered at the sizes
# Windows asks for, from the small icon of a list at 100 % to the large tiles of Explorer, and put
# together with icoutils' icotool.

set(STARTORA_PUBLISHER "Brisca Norvale" CACHE STRING "Publisher named in the programs' version information and the installer")

if(NOT WIN32)
    function(startora_windows_resources)
    endfunction()
    return()
endif()

enable_language(RC)
find_program(STARTORA_ICOTOOL icotool REQUIRED)

# The numeric form Windows wants: four integers ("2.02" gives 2.2.0.0).
set(_startora_version_parts "${PROJECT_VERSION_MAJOR}" "${PROJECT_VERSION_MINOR}" "${PROJECT_VERSION_PATCH}"
    "${PROJECT_VERSION_TWEAK}")
set(STARTORA_VERSION_NUMBERS)
foreach(part IN LISTS _startora_version_parts)
    if(part STREQUAL "")
        set(part 0)
    endif()
    math(EXPR part "${part}")
    list(APPEND STARTORA_VERSION_NUMBERS "${part}")
endforeach()
list(JOIN STARTORA_VERSION_NUMBERS "." STARTORA_VERSION4)
list(JOIN STARTORA_VERSION_NUMBERS "," _startora_version_commas)

if(STARTORA_HOST_RENDERER)
    set(_startora_renderer "${STARTORA_HOST_RENDERER}")
else()
    set(_startora_renderer render_pictures)
endif()
set(_startora_icon_svg "${PROJECT_SOURCE_DIR}/src/ui/resources/icons/app-logo.svg")
set(_startora_icon_dir "${CMAKE_BINARY_DIR}/windows-icon")
set(STARTORA_ICON "${CMAKE_BINARY_DIR}/startora.ico")
# Small sizes as bitmaps, which every part of Windows draws; 256 as PNG, as Explorer expects it.
set(_startora_icon_sizes 16 20 24 32 40 48 64)
set(_startora_icon_pngs)
foreach(size IN LISTS _startora_icon_sizes)
    list(APPEND _startora_icon_pngs "${_startora_icon_dir}/app-logo-${size}.png")
endforeach()
list(JOIN _startora_icon_sizes "," _startora_icon_size_list)
add_custom_command(OUTPUT "${STARTORA_ICON}"
    COMMAND "${_startora_renderer}" "${_startora_icon_dir}" "${_startora_icon_size_list},256"
            "${_startora_icon_svg}"
    COMMAND "${STARTORA_ICOTOOL}" --create --output=${STARTORA_ICON} ${_startora_icon_pngs}
            "--raw=${_startora_icon_dir}/app-logo-256.png"
    DEPENDS "${_startora_icon_svg}" "${_startora_renderer}"
    COMMENT "Making startora.ico from app-logo.svg"
    VERBATIM)
add_custom_target(startora_icon DEPENDS "${STARTORA_ICON}")

function(startora_windows_resources target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "")
    if(NOT arg_DESCRIPTION)
        message(FATAL_ERROR "startora_windows_resources(${target}): DESCRIPTION is missing")
    endif()
    set(STARTORA_RC_NAME "${target}")
    get_target_property(output_name ${target} OUTPUT_NAME)
    if(NOT output_name)
        set(output_name "${target}")
    endif()
    set(STARTORA_RC_FILENAME "${output_name}.exe")
    set(STARTORA_RC_DESCRIPTION "${arg_DESCRIPTION}")
    set(STARTORA_RC_VERSION4 "${STARTORA_VERSION4}")
    set(STARTORA_RC_VERSION_COMMAS "${_startora_version_commas}")
    set(STARTORA_RC_ICON "${STARTORA_ICON}")
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(STARTORA_RC_ARCH amd64)
    else()
        set(STARTORA_RC_ARCH x86)
    endif()
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}-resources")
    set(STARTORA_RC_MANIFEST "${dir}/${output_name}.manifest")
    configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in"
                   "${STARTORA_RC_MANIFEST}" @ONLY)
    configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in"
                   "${dir}/${output_name}.rc" @ONLY)
    set_source_files_properties("${dir}/${output_name}.rc" PROPERTIES
        OBJECT_DEPENDS "${STARTORA_ICON};${STARTORA_RC_MANIFEST}")
    target_sources(${target} PRIVATE "${dir}/${output_name}.rc")
    add_dependencies(${target} startora_icon)
endfunction()
