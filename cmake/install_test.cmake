# Installs the build into a scratch prefix and checks the installed copy.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DBINDIR=bin -DDATADIR=share -DTOOL=... -P install_test.cmake
# Fails (a fatal error) at the first thing that is wrong. The prefix lies
# outside the build tree, where an executable finds only installed data.

cmake_minimum_required(VERSION 3.20)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nexited with ${status}\n${out}${err}")
  endif()
endfunction()

function(expect_file path)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()

if(DEFINED ENV{TMPDIR})
  set(temp $ENV{TMPDIR})
else()
  set(temp /tmp)
endif()
string(RANDOM LENGTH 10 suffix)
set(PREFIX ${temp}/tarnwick-install-${suffix})
file(REMOVE_RECURSE ${PREFIX})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})

set(bin ${PREFIX}/${BINDIR})
set(share ${PREFIX}/${DATADIR})
expect_file(${bin}/tarnwick-tool)
if(EXISTS ${BUILD_DIR}/tarnwick)
  expect_file(${bin}/tarnwick)
endif()
foreach(f tarnwick/resources/tximgs32.dll/bodya_med.png tarnwick/resources/tarnex32.exe/listschema.xml
          tarnwick/docs/index.html tarnwick/docs/tutorial.html applications/tarnwick.desktop
          mime/packages/tarnwick.xml icons/hicolor/16x16/apps/tarnwick.png icons/hicolor/256x256/apps/tarnwick.png)
  expect_file(${share}/${f})
endforeach()

# The installed tool draws the sample tournament exactly as the build's tool,
# which reads the source tree: so the installed copy found the installed art
# (it never falls back on a source tree).
set(list ${SOURCE_DIR}/examples/tournament.ll)
run(${bin}/tarnwick-tool render --seed 7 ${list} ${PREFIX}/installed.png)
run(${TOOL} render --seed 7 ${list} ${PREFIX}/built.png)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${PREFIX}/installed.png ${PREFIX}/built.png
                RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "the installed tarnwick-tool drew the arena differently from the build's")
endif()

# The desktop entry: the validator where it is installed, and in any case
# the fields the desktop needs, with an icon and file types that exist.
set(entry ${share}/applications/tarnwick.desktop)
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  run(${DESKTOP_FILE_VALIDATE} ${entry})
endif()
file(STRINGS ${entry} lines)
list(GET lines 0 first)
if(NOT first STREQUAL "[Desktop Entry]")
  message(FATAL_ERROR "${entry} does not begin with [Desktop Entry]")
endif()
foreach(field "Type=Application" "Exec=tarnwick %f" "Icon=tarnwick" "Name=Tarnwick")
  if(NOT field IN_LIST lines)
    message(FATAL_ERROR "${entry} lacks ${field}")
  endif()
endforeach()
file(READ ${share}/mime/packages/tarnwick.xml types)
foreach(line ${lines})
  if(line MATCHES "^MimeType=(.*)$")
    string(REPLACE ";" " " opened "${CMAKE_MATCH_1}")
    separate_arguments(opened)
    foreach(type ${opened})
      if(NOT types MATCHES "<mime-type type=\"${type}\">")
        message(FATAL_ERROR "${entry} opens ${type}, which tarnwick.xml does not define")
      endif()
    endforeach()
  endif()
endforeach()

# The file types: the MIME database built from the installed package alone
# must map each of the game's extensions to its type.
find_program(UPDATE_MIME_DATABASE update-mime-database)
set(globs_expected "text/x-tarnwick-robot:*.prg" "application/x-tarnwick-distribution:*.dst"
                   "application/x-tarnwick-load-list:*.ll" "application/x-tarnwick-match:*.mch")
if(UPDATE_MIME_DATABASE)
  run(${UPDATE_MIME_DATABASE} ${share}/mime)
  file(STRINGS ${share}/mime/globs globs)
  foreach(glob ${globs_expected})
    if(NOT glob IN_LIST globs)
      message(FATAL_ERROR "the MIME database built from tarnwick.xml lacks ${glob}")
    endif()
  endforeach()
else()
  foreach(glob ${globs_expected})
    string(REGEX REPLACE ".*:" "" pattern "${glob}")
    if(NOT types MATCHES "<glob pattern=\"\\${pattern}\"/>")
      message(FATAL_ERROR "tarnwick.xml lacks the pattern ${pattern}")
    endif()
  endforeach()
endif()

file(REMOVE_RECURSE ${PREFIX})
