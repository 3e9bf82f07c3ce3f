# Installs the build into a fresh prefix and starts the installed program from there, with
# a home of its own, the way a player's desktop would.
#   cmake -DBUILD=dir -DPREFIX=dir -DAPP_ID=id -P InstallTest.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(expected
  bin/citybus
  share/applications/${APP_ID}.desktop
  share/metainfo/${APP_ID}.metainfo.xml
  share/icons/hicolor/scalable/apps/${APP_ID}.svg
  share/man/man6/citybus.6.gz
  share/doc/citybus/copyright)
foreach(s 16 22 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${s}x${s}/apps/${APP_ID}.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# The menu entry starts the program by the name installed in bin/.
file(STRINGS ${PREFIX}/share/applications/${APP_ID}.desktop exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=citybus")
  message(FATAL_ERROR "the desktop entry starts '${exec}', not the installed citybus")
endif()

set(home ${PREFIX}/home)
file(MAKE_DIRECTORY ${home})
set(run ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME --unset=XDG_CONFIG_HOME --unset=XDG_STATE_HOME
  --unset=DISPLAY --unset=WAYLAND_DISPLAY HOME=${home} SDL_AUDIODRIVER=dummy ${PREFIX}/bin/citybus)

execute_process(COMMAND ${run} --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^citybus [0-9]+\\.[0-9]+")
  message(FATAL_ERROR "the installed program's --version: ${rc} '${version}'")
endif()

execute_process(COMMAND ${run} --headless --duration 5 RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program did not run headless: ${rc}\n${err}")
endif()
# It kept its files in the XDG places under the home it was given.
foreach(f .local/share/citybus/prefs.db .config/citybus/settings.db .local/state/citybus/citybus.log)
  if(NOT EXISTS ${home}/${f})
    message(FATAL_ERROR "the installed program wrote no ${f}")
  endif()
endforeach()
message(STATUS "installed into ${PREFIX} and ran headless")
