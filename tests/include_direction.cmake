# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when an include runs against the layers. The folders of src/ stack in
# this order, lowest first; each may include itself and the folders listed for
# it, never a folder above it, so no two folders include each other:
#   common    pure text, number and date helpers
#   platform  the host (files, clock, system information, the dialogs door)
#   caldata   the calibration file formats and data models
#   store     the listing, the working folders, settings, shared rules and
#             the message helper
#   widgets   widgets the editors and the station windows share
#   history   the kept versions of every data file, their comparison and the
#             windows that show them
#   editors   the calibration data menu and editors
#   station   the station data and its windows
#   overview  the due list, its reports and the due overview
#   cli       the command-line companion
#   shell     the main window, the splash and the work areas
# Besides, code without widgets (outside ui/, widgets/ and shell/) includes no
# widget code.
set(allowed_common   "common")
set(allowed_platform "common|platform")
set(allowed_caldata  "common|platform|caldata")
set(allowed_store    "common|platform|caldata|store")
set(allowed_widgets  "common|platform|caldata|store|widgets")
set(allowed_history  "common|platform|caldata|store|widgets|history")
set(allowed_editors  "common|platform|caldata|store|widgets|history|editors")
set(allowed_station  "common|platform|caldata|store|widgets|history|station")
set(allowed_overview "common|platform|caldata|store|widgets|history|editors|station|overview")
set(allowed_cli      "common|platform|caldata|store|history|overview|station|cli")
set(allowed_shell    "common|platform|caldata|store|widgets|history|editors|station|overview|shell")

file(GLOB_RECURSE sources ${SRC}/*.cpp ${SRC}/*.h)
set(offenders "")
foreach(f ${sources})
    file(RELATIVE_PATH rel ${SRC} ${f})
    if(NOT rel MATCHES "/")
        continue()  # main.cpp, above every folder
    endif()
    string(REGEX REPLACE "/.*" "" folder "${rel}")
    if(NOT DEFINED allowed_${folder})
        list(APPEND offenders "${rel}: the folder ${folder} has no place in the layers")
        continue()
    endif()
    file(STRINGS ${f} includes REGEX "^#include \"[a-z]+/")
    foreach(line ${includes})
        string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" target "${line}")
        if(NOT target MATCHES "^(${allowed_${folder}})$")
            list(APPEND offenders "${rel}: ${line}")
        elseif(NOT rel MATCHES "/ui/|^widgets/|^shell/"
               AND line MATCHES "\"[a-z]+/ui/|\"widgets/|\"shell/")
            list(APPEND offenders "${rel}: ${line} (widget code in the core)")
        endif()
    endforeach()
endforeach()
if(offenders)
    string(REPLACE ";" "\n  " text "${offenders}")
    message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
message(STATUS "includes run one way")
