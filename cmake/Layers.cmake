# Each layer's headers under an include root of its own: the named folders or headers of
# the source tree, linked in under their own paths. "framework/CString.h" then resolves for
# the targets that link the framework and for no other, so an include across the layers
# that the target does not link fails to compile.
function(cfu_export_headers target)
    set(root ${CMAKE_BINARY_DIR}/layers/${target})
    foreach(item IN LISTS ARGN)
        if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${item})
            message(FATAL_ERROR "cfu_export_headers(${target}): no ${item} in the source tree")
        endif()
        cmake_path(GET item PARENT_PATH parent)
        # What an earlier configure linked in may stand in the way: a folder's link would
        # take a header's link into the source tree, over the header itself; a folder of
        # header links would keep the folder's link from being made. Neither is followed.
        set(at ${root})
        string(REPLACE "/" ";" folders "${parent}")
        foreach(folder IN LISTS folders)
            string(APPEND at "/${folder}")
            if(IS_SYMLINK ${at})
                file(REMOVE ${at})
            endif()
        endforeach()
        if(IS_DIRECTORY ${root}/${item} AND NOT IS_SYMLINK ${root}/${item})
            file(REMOVE_RECURSE ${root}/${item})
        endif()
        file(MAKE_DIRECTORY ${root}/${parent})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${item} ${root}/${item} SYMBOLIC)
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
