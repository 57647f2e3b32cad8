# Part of a stripping install (CMAKE_INSTALL_DO_STRIP): strips every ELF file of the installed
# bundle, whatever the build put in it. `bundle` (relative to the install prefix) and
# `strip_tool` are set by the install rule before this script.
if(NOT CMAKE_INSTALL_DO_STRIP)
    return()
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${bundle}/*")
foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        execute_process(COMMAND "${strip_tool}" --strip-unneeded --remove-section=.comment "${file}"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
