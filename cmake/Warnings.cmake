# Links cfu_warnings into every compiled target defined in dir and the folders below it
# that lie in this source tree: one place for the project's warnings, and none for code
# that is not ours (GoogleTest is added from outside the tree).
function(cfu_apply_warnings dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            target_link_libraries(${target} PRIVATE cfu_warnings)
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${subdir} NORMALIZE inside)
        if(inside)
            cfu_apply_warnings(${subdir})
        endif()
    endforeach()
endfunction()
