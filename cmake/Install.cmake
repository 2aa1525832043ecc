# `cmake --install` lays the launcher out as a program folder of its own: the executable, its
# icon and a desktop entry side by side, nothing else. The launcher keeps Setup.dat and
# config.ini beside itself, so the folder must be one its user can write: left alone, the
# prefix is a folder in the user's home rather than /usr/local.

option(STARTORA_INSTALL_MENU_ENTRY
       "Also put the desktop entry in the user's applications menu (never when DESTDIR is set)" ON)

# A build folder configured before these rules existed holds CMake's stock /usr/local, which
# nobody chose either. The marker makes a choice made after that stick.
if(NOT DEFINED STARTORA_INSTALL_PREFIX_DEFAULTED
   AND (CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT OR CMAKE_INSTALL_PREFIX STREQUAL "/usr/local"))
    if(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
        set(_startora_default_prefix "$ENV{HOME}/Startora")
    else()
        # No home to go to (some build services): the build folder is at least writable.
        set(_startora_default_prefix "${CMAKE_BINARY_DIR}/Startora")
    endif()
    set(CMAKE_INSTALL_PREFIX "${_startora_default_prefix}"
        CACHE PATH "Program folder of the installed launcher; its user must be able to write it"
        FORCE)
    message(STATUS "The launcher installs into ${CMAKE_INSTALL_PREFIX}; "
                   "-DCMAKE_INSTALL_PREFIX=<folder> or `cmake --install --prefix` chooses another")
endif()
set(STARTORA_INSTALL_PREFIX_DEFAULTED ON CACHE INTERNAL "The install folder's default was applied")

install(TARGETS Startora RUNTIME DESTINATION .)
install(FILES "${PROJECT_SOURCE_DIR}/src/ui/resources/icons/app-logo.svg"
        DESTINATION . RENAME startora.svg)

# The desktop entry names the installed files by absolute path, so it is written at install
# time, when `--prefix` and DESTDIR are known. The environment variable of the same name
# overrides STARTORA_INSTALL_MENU_ENTRY for one install.
install(CODE "set(_startora_menu_entry_default \"${STARTORA_INSTALL_MENU_ENTRY}\")")
install(CODE [==[
# Quotes one argument of an Exec key as the desktop entry format asks: "%" is doubled
# (it starts field codes), an argument with a reserved character goes in double quotes
# with '"', '`', '$' and '\' escaped, and the value's own escaping doubles every '\'.
function(_startora_exec_argument path out)
    string(REPLACE "%" "%%" arg "${path}")
    if(arg MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
        string(REPLACE "\\" "\\\\" arg "${arg}")
        string(REPLACE "\"" "\\\"" arg "${arg}")
        string(REPLACE "`" "\\`" arg "${arg}")
        string(REPLACE "$" "\\$" arg "${arg}")
        set(arg "\"${arg}\"")
    endif()
    string(REPLACE "\\" "\\\\" arg "${arg}")
    set(${out} "${arg}" PARENT_SCOPE)
endfunction()

if(CMAKE_INSTALL_PREFIX MATCHES "[\r\n]")
    message(FATAL_ERROR "A desktop entry cannot name a folder with a line break: ${CMAKE_INSTALL_PREFIX}")
endif()
# `--prefix` may be relative to the working folder, but a menu finds nothing by a relative path.
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_PREFIX NORMALIZE OUTPUT_VARIABLE _startora_prefix)
string(REGEX REPLACE "/+$" "" _startora_prefix "${_startora_prefix}")
_startora_exec_argument("${_startora_prefix}/Startora" _startora_exec)
string(REPLACE "\\" "\\\\" _startora_icon "${_startora_prefix}/startora.svg")
set(_startora_entry "[Desktop Entry]
Type=Application
Name=Startora
Comment=Lanseaza Kaldoria
Exec=${_startora_exec}
Icon=${_startora_icon}
Terminal=false
Categories=Office;Finance;
")

set(_startora_file "$ENV{DESTDIR}${_startora_prefix}/startora.desktop")
message(STATUS "Installing: ${_startora_file}")
file(WRITE "${_startora_file}" "${_startora_entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_startora_file}")

set(_startora_menu_entry "${_startora_menu_entry_default}")
if(DEFINED ENV{STARTORA_INSTALL_MENU_ENTRY})
    set(_startora_menu_entry "$ENV{STARTORA_INSTALL_MENU_ENTRY}")
endif()
# A staged install (DESTDIR) is for a package: the user's menu is not the packager's business.
if(_startora_menu_entry AND "$ENV{DESTDIR}" STREQUAL "")
    set(_startora_data_home "$ENV{XDG_DATA_HOME}")
    if(_startora_data_home STREQUAL "" AND NOT "$ENV{HOME}" STREQUAL "")
        set(_startora_data_home "$ENV{HOME}/.local/share")
    endif()
    if(_startora_data_home STREQUAL "")
        message(STATUS "Skipping the menu entry: neither XDG_DATA_HOME nor HOME is set")
    else()
        set(_startora_menu_file "${_startora_data_home}/applications/startora.desktop")
        message(STATUS "Installing: ${_startora_menu_file}")
        file(WRITE "${_startora_menu_file}" "${_startora_entry}")
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_startora_menu_file}")
    endif()
endif()
]==])
