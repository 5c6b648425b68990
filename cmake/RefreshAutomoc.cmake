# SPDX-License-Identifier: GPL-3.0-or-later
# AUTOMOC under Ninja decides whether to run again from the files it read the
# last time, so a header or source added later to a globbed folder never
# reaches moc in an existing build folder, and the link then fails for want of
# its meta-object code. When the list of a target's files changes, drop the
# target's autogen stamp so that moc looks at every file again.
function(vantrel_refresh_automoc target)
    set(files ${ARGN})
    list(SORT files)
    string(JOIN "\n" now ${files})
    set(record ${CMAKE_CURRENT_BINARY_DIR}/${target}_automoc_files.txt)
    set(before "")
    if(EXISTS ${record})
        file(READ ${record} before)
    endif()
    if(NOT before STREQUAL now)
        file(WRITE ${record} "${now}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
endfunction()
