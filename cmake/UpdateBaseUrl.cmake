# The update server's base address, as the build is given it: an https:// folder on
# any host, or an http:// folder on a loopback host (a local mirror or a test
# server); always ending in "/", with no user name, query or fragment. The
# launcher refuses anything else at run time, so a wrong value is caught here,
# where it can still be mended.
function(startora_check_update_base_url url)
    string(TOLOWER "${url}" lower)
    # A path of folders, each ending in "/", without spaces, "\", "@", "?" or "#".
    set(folder "(/[^][ \t\r\n\\\\@?#]*)?/")
    set(port "(:[0-9]+)?")
    set(ok FALSE)
    if(lower MATCHES "^https://[a-z0-9]([a-z0-9.-]*[a-z0-9])?${port}${folder}$")
        set(ok TRUE)
    elseif(lower MATCHES "^http://(localhost|\\[::1\\])${port}${folder}$")
        set(ok TRUE)
    elseif(lower MATCHES "^http://127\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)${port}${folder}$")
        set(ok TRUE)
        foreach(part "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" "${CMAKE_MATCH_3}")
            string(LENGTH "${part}" digits)
            if(digits GREATER 3 OR part GREATER 255)
                set(ok FALSE)
            endif()
        endforeach()
    endif()
    if(NOT ok)
        message(FATAL_ERROR
            "STARTORA_UPDATE_BASE_URL must be an https:// folder address ending in \"/\", "
            "or an http:// one on a loopback host (localhost, 127.x.x.x, [::1]) for a local "
            "mirror; it is \"${url}\".")
    endif()
endfunction()

# Run as a script, it checks the value it is given:
#   cmake -DSTARTORA_UPDATE_BASE_URL=<address> -P cmake/UpdateBaseUrl.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    startora_check_update_base_url("${STARTORA_UPDATE_BASE_URL}")
endif()
