# The one-way doors between the libraries, checked on the sources: every
# quoted include of a library's files must resolve to a header of the library
# itself or of one below it. Run as a test:
#   cmake -DTARN_SOURCE_DIR=<source> -P cmake/TarnLayering.cmake
#
# Each room: its name, the folders it owns, its include roots, and the rooms
# it may include. A header belongs to the room that owns the longest folder
# above it. Tests, benchmarks and fuzz targets are not rooms: they may look
# at any library's private headers.
set(rooms platform plat_gl plat_qt core t3d_db scp3d interchange dev_server tcf_rdev tgl_rdev tarnview examples)

set(platform_dirs platform/include platform/src platform/backends/headless)
set(platform_roots platform/include platform/src)
set(platform_deps "")

set(plat_gl_dirs platform/src/gl)
set(plat_gl_roots "")
set(plat_gl_deps platform)

set(plat_qt_dirs platform/backends/qt)
set(plat_qt_roots platform)
set(plat_qt_deps platform)

set(core_dirs include core resources/tarn)
set(core_roots include core resources/tarn)
set(core_deps platform)

set(t3d_db_dirs t3d_db)
set(t3d_db_roots t3d_db/include t3d_db)
set(t3d_db_deps core platform)

set(scp3d_dirs support resources/scp3d)
set(scp3d_roots support/include support resources/scp3d)
set(scp3d_deps core platform)

set(interchange_dirs interchange)
set(interchange_roots interchange/include interchange)
set(interchange_deps t3d_db scp3d core platform)

set(dev_server_dirs dev_server)
set(dev_server_roots dev_server/include)
set(dev_server_deps core platform)

set(tcf_rdev_dirs tcf_rdev)
set(tcf_rdev_roots tcf_rdev)
set(tcf_rdev_deps dev_server core platform)

set(tgl_rdev_dirs tgl_rdev resources/tgl_rdev)
set(tgl_rdev_roots tgl_rdev resources/tgl_rdev)
set(tgl_rdev_deps dev_server plat_gl core platform)

set(tarnview_dirs apps/tarnview)
set(tarnview_roots apps/tarnview)
set(tarnview_deps interchange t3d_db scp3d core plat_gl plat_qt platform)

set(examples_dirs examples)
set(examples_roots "")
set(examples_deps t3d_db scp3d core platform)

if(NOT TARN_SOURCE_DIR)
  message(FATAL_ERROR "TarnLayering.cmake: set TARN_SOURCE_DIR")
endif()

# The room that owns `file` (absolute), or "" for a file outside every room.
function(owner_of file out)
  set(best "")
  set(best_length 0)
  foreach(room IN LISTS rooms)
    foreach(dir IN LISTS ${room}_dirs)
      set(prefix "${TARN_SOURCE_DIR}/${dir}/")
      string(LENGTH "${prefix}" length)
      string(FIND "${file}" "${prefix}" at)
      if(at EQUAL 0 AND length GREATER best_length)
        set(best ${room})
        set(best_length ${length})
      endif()
    endforeach()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Every include root of every room, so that an include that reaches a room
# it may not is found, whichever room's root it went through.
set(all_roots "")
foreach(room IN LISTS rooms)
  foreach(root IN LISTS ${room}_roots)
    list(APPEND all_roots "${TARN_SOURCE_DIR}/${root}")
  endforeach()
endforeach()

set(violations "")
set(checked 0)
foreach(room IN LISTS rooms)
  set(files "")
  foreach(dir IN LISTS ${room}_dirs)
    if(IS_DIRECTORY "${TARN_SOURCE_DIR}/${dir}")
      file(GLOB_RECURSE found "${TARN_SOURCE_DIR}/${dir}/*.h" "${TARN_SOURCE_DIR}/${dir}/*.cpp")
      list(APPEND files ${found})
    endif()
  endforeach()
  foreach(file IN LISTS files)
    owner_of("${file}" file_room)
    if(NOT file_room STREQUAL room)
      continue()  # a folder of a more specific room inside this one
    endif()
    math(EXPR checked "${checked} + 1")
    # The room's own roots and those of the rooms below come first, as the
    # compiler would search them; the others catch what reaches beyond.
    set(bases "")
    foreach(r IN ITEMS ${room} LISTS ${room}_deps)
      foreach(root IN LISTS ${r}_roots)
        list(APPEND bases "${TARN_SOURCE_DIR}/${root}")
      endforeach()
    endforeach()
    list(APPEND bases ${all_roots})
    get_filename_component(here "${file}" DIRECTORY)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
      set(resolved "")
      foreach(base IN ITEMS "${here}" LISTS bases)
        if(EXISTS "${base}/${header}" AND NOT IS_DIRECTORY "${base}/${header}")
          get_filename_component(resolved "${base}/${header}" REALPATH)
          break()
        endif()
      endforeach()
      if(resolved STREQUAL "")
        continue()  # a system or generated header
      endif()
      owner_of("${resolved}" header_room)
      if(header_room STREQUAL "" OR header_room STREQUAL room)
        continue()
      endif()
      list(FIND ${room}_deps ${header_room} allowed)
      if(allowed EQUAL -1)
        file(RELATIVE_PATH where "${TARN_SOURCE_DIR}" "${file}")
        list(APPEND violations "${where} (${room}) includes \"${header}\" of ${header_room}, which is not below it")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "includes against the layering:\n  ${text}")
endif()
message(STATUS "layering: ${checked} files include only their own library's headers and those of the libraries below")
