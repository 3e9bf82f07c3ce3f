# Writes the citybus(6) manual page from the program's own --help text, so the two never
# disagree. Run as: cmake -DCITYBUS=prog -DOUT=file.6 -DVERSION=v -DDATE=YYYY-MM-DD -P ManPage.cmake
#
# The help text's shape: a "usage:" line, then "  FLAG ARG   what it does" lines; a line
# ending in ":" starts a section of its own ("files:"), whose items have the same shape.
execute_process(COMMAND ${CITYBUS} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${CITYBUS} --help failed: ${rc}")
endif()

# Semicolons and brackets would split or join CMake's list items: they travel as stand-ins.
string(REPLACE ";" "@SEMI@" help "${help}")
string(REPLACE "[" "@OPEN@" help "${help}")
string(REPLACE "]" "@CLOSE@" help "${help}")

function(roff_escape in out)
  string(REPLACE "\\" "\\e" s "${in}")
  string(REPLACE "@SEMI@" ";" s "${s}")
  string(REPLACE "@OPEN@" "[" s "${s}")
  string(REPLACE "@CLOSE@" "]" s "${s}")
  string(REPLACE "-" "\\-" s "${s}")
  set(${out} "${s}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lines "${help}")
set(body "")
set(section "OPTIONS")
set(synopsis "")
foreach(line IN LISTS lines)
  if(line MATCHES "^usage: (.*)$")
    roff_escape("${CMAKE_MATCH_1}" synopsis)
  elseif(line MATCHES "^([a-z][a-z ]*):$")
    string(TOUPPER "${CMAKE_MATCH_1}" section)
    string(APPEND body ".SH ${section}\n")
  elseif(line MATCHES "^  ([^ ]+( [A-Z][A-Za-z-]*)?) +(.*)$")
    set(term "${CMAKE_MATCH_1}")
    roff_escape("${CMAKE_MATCH_3}" what)
    if(term MATCHES "^(-[^ ]+) (.+)$")
      roff_escape("${CMAKE_MATCH_1}" flag)
      roff_escape("${CMAKE_MATCH_2}" arg)
      string(APPEND body ".TP\n.BI \"${flag} \" ${arg}\n${what}\n")
    elseif(term MATCHES "^-")
      roff_escape("${term}" flag)
      string(APPEND body ".TP\n.B ${flag}\n${what}\n")
    else()
      roff_escape("${term}" item)
      string(APPEND body ".TP\n.I ${item}\n${what}\n")
    endif()
  elseif(line MATCHES "^    +(.+)$")
    # A continued description.
    roff_escape("${CMAKE_MATCH_1}" more)
    string(APPEND body "${more}\n")
  elseif(NOT line STREQUAL "")
    roff_escape("${line}" text)
    string(APPEND body ".PP\n${text}\n")
  endif()
endforeach()

file(WRITE ${OUT} ".TH CITYBUS 6 \"${DATE}\" \"City Bus ${VERSION}\" \"Games\"
.SH NAME
citybus \\- drive a city bus and get the passengers there on time
.SH SYNOPSIS
.B ${synopsis}
.SH DESCRIPTION
City Bus is a 3D city bus-driving game in forty levels over four modes (day, autumn,
snow and night). Drive to the pick-up stop, let the passengers board, drop them off and
reach the finish before the level timer runs out. Coins earned buy more buses in the
garage and fuel at the pumps.
.PP
Drive with the arrow keys or W A S D; Space is the hand brake. Esc pauses a level, F11
toggles fullscreen and F12 saves a screenshot. A gamepad, the mouse and touch work too.
.SH OPTIONS
${body}")
