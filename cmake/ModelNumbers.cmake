# SPDX-License-Identifier: GPL-3.0-or-later
# vantrel_edited_models(<out>): the model numbers of the model table
# (src/caldata/Models.cpp) that have a data class, in the table's order: the
# power sensors, attenuators and tabbed sets, not the kits. The build reads
# them from the table so that no list of models is kept a second time; the
# ModelTable.TheBuildListsTheEditedModelsOfTheTable test checks that this
# reading agrees with caldata::AllModels().
function(vantrel_edited_models out)
    file(READ ${PROJECT_SOURCE_DIR}/src/caldata/Models.cpp text)
    string(FIND "${text}" "kModels = {" start)
    if(start EQUAL -1)
        message(FATAL_ERROR "src/caldata/Models.cpp: the table kModels was not found")
    endif()
    string(SUBSTRING "${text}" ${start} -1 text)
    string(FIND "${text}" "};" end)
    string(SUBSTRING "${text}" 0 ${end} table)
    string(REGEX MATCHALL
        "(Sensor|Attenuator)\\(\"[A-Z0-9]+\"|\"[A-Z0-9]+\",[ \t\r\n]*ModelKind::(PowerSensor|Attenuator|TabbedSet)"
        entries "${table}")
    set(models "")
    foreach(entry ${entries})
        string(REGEX MATCH "\"[A-Z0-9]+\"" number "${entry}")
        string(REPLACE "\"" "" number "${number}")
        list(APPEND models ${number})
    endforeach()
    if(NOT models)
        message(FATAL_ERROR "src/caldata/Models.cpp: no edited model found in kModels")
    endif()
    set(${out} ${models} PARENT_SCOPE)
endfunction()
