# The install: libraries with their sonames and public headers, the device
# modules in a directory of their own with the registry file that names them,
# tarnview with its man page, the CMake package (find_package(Tarn CONFIG))
# and the pkg-config files, all under one prefix (GNUInstallDirs).
#
#   tarn_install_library(<target> EXPORT_NAME <name> [HEADERS <dir>...])
#   tarn_device_module(<target>)
#   tarn_install_program(<target>)
#   tarn_install_package()   # once, after every library and module
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Every library and module exports only what carries its export macro; the
# programs keep the default, so that the hooks a sanitizer runtime looks up
# in them stay visible.
function(tarn_hidden_symbols target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# Where the device modules and the installed registry file go.
set(TARN_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/tarn)
set(TARN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tarn)

# Installed binaries carry a RUNPATH only where the loader would not find the
# libraries by itself: when the library directory is not one of the system's.
set(tarn_system_libdirs ${CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES} ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES})
list(FIND tarn_system_libdirs "${CMAKE_INSTALL_FULL_LIBDIR}" tarn_libdir_index)
if(tarn_libdir_index EQUAL -1)
  set(TARN_INSTALL_NEEDS_RUNPATH ON)
else()
  set(TARN_INSTALL_NEEDS_RUNPATH OFF)
endif()

# The RUNPATH that leads from the installed directory `from_dir` (relative to
# the prefix) to the library directory.
function(tarn_runpath_to_libdir out from_dir)
  file(RELATIVE_PATH rel "${CMAKE_INSTALL_PREFIX}/${from_dir}" "${CMAKE_INSTALL_FULL_LIBDIR}")
  string(REGEX REPLACE "/$" "" rel "${rel}")
  if(rel STREQUAL "")
    set(${out} "$ORIGIN" PARENT_SCOPE)
  else()
    set(${out} "$ORIGIN/${rel}" PARENT_SCOPE)
  endif()
endfunction()

function(tarn_install_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXPORT_NAME" "HEADERS")
  tarn_hidden_symbols(${target})
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    EXPORT_NAME ${arg_EXPORT_NAME})
  target_link_options(${target} PRIVATE "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/library.map")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/library.map)
  if(TARN_INSTALL_NEEDS_RUNPATH)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
  install(TARGETS ${target} EXPORT TarnTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)
  foreach(dir IN LISTS arg_HEADERS)
    install(DIRECTORY ${dir} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development
      FILES_MATCHING PATTERN "*.h")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TARN_INSTALLED_LIBRARIES ${target})
endfunction()

# A render device module: named without the "lib" prefix, exporting only its
# two entry points, installed in the module directory.
function(tarn_device_module target)
  tarn_hidden_symbols(${target})
  set_target_properties(${target} PROPERTIES PREFIX "")
  target_link_options(${target} PRIVATE
    "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/device_module.map")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/device_module.map)
  if(TARN_INSTALL_NEEDS_RUNPATH)
    tarn_runpath_to_libdir(runpath ${TARN_INSTALL_MODULEDIR})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${runpath}")
  endif()
  install(TARGETS ${target} LIBRARY DESTINATION ${TARN_INSTALL_MODULEDIR} COMPONENT runtime)
  set_property(GLOBAL APPEND PROPERTY TARN_DEVICE_MODULES ${target})
endfunction()

function(tarn_install_program target)
  if(TARN_INSTALL_NEEDS_RUNPATH)
    tarn_runpath_to_libdir(runpath ${CMAKE_INSTALL_BINDIR})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${runpath}")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
endfunction()

# The registry file of the installed tree, written at install time with the
# modules' installed absolute paths (the prefix that `cmake --install
# --prefix` gives, below DESTDIR when one is set). The platform reads it from
# the library directory's tarn/registry when TARN_REGISTRY is not set.
function(tarn_install_registry)
  get_property(servers GLOBAL PROPERTY TARN_INSTALLED_SERVERS)
  set(lines "")
  foreach(server IN LISTS servers)
    string(REPLACE "|" ";" parts "${server}")
    list(GET parts 0 target)
    list(GET parts 1 clsid)
    string(APPEND lines "CLSID\\\\{${clsid}}\\\\InprocServer32 = \${dir}/$<TARGET_FILE_NAME:${target}>\\n")
  endforeach()
  install(CODE "
    set(dir \"${TARN_INSTALL_MODULEDIR}\")
    if(NOT IS_ABSOLUTE \"\${dir}\")
      set(dir \"\${CMAKE_INSTALL_PREFIX}/\${dir}\")
    endif()
    set(registry \"\$ENV{DESTDIR}\${dir}/registry\")
    message(STATUS \"Installing: \${registry}\")
    file(WRITE \"\${registry}\" \"# HKEY_CLASSES_ROOT of the installed tree (written by the install)\\n${lines}\")
  " COMPONENT runtime)
endfunction()

# The pkg-config file of one library: `name`.pc with its description, the
# library to link and the packages it requires.
function(tarn_install_pkgconfig name library description requires)
  set(TARN_PC_NAME ${name})
  set(TARN_PC_DESCRIPTION "${description}")
  set(TARN_PC_LIBRARY ${library})
  set(TARN_PC_REQUIRES "${requires}")
  set(TARN_PC_LIBS_PRIVATE "")
  if(library STREQUAL "tarnplat")
    set(TARN_PC_LIBS_PRIVATE "${CMAKE_DL_LIBS}")
    list(TRANSFORM TARN_PC_LIBS_PRIVATE PREPEND "-l")
  endif()
  # The prefix is found from the file's own place, so that the tree can be
  # installed under any prefix (cmake --install --prefix).
  file(RELATIVE_PATH TARN_PC_TO_PREFIX "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
  string(REGEX REPLACE "/$" "" TARN_PC_TO_PREFIX "${TARN_PC_TO_PREFIX}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/tarn.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/${name}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${name}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
endfunction()

function(tarn_install_package)
  tarn_install_registry()

  install(EXPORT TarnTargets NAMESPACE Tarn:: DESTINATION ${TARN_INSTALL_CMAKEDIR}
    FILE TarnTargets.cmake COMPONENT development)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TarnConfig.cmake.in
    ${CMAKE_BINARY_DIR}/package/TarnConfig.cmake
    INSTALL_DESTINATION ${TARN_INSTALL_CMAKEDIR}
    PATH_VARS TARN_INSTALL_MODULEDIR)
  # Before 1.0 a minor version may change the interface.
  write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/TarnConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
  install(FILES ${CMAKE_BINARY_DIR}/package/TarnConfig.cmake ${CMAKE_BINARY_DIR}/package/TarnConfigVersion.cmake
    DESTINATION ${TARN_INSTALL_CMAKEDIR} COMPONENT development)

  tarn_install_pkgconfig(tarnplat tarnplat "The platform layer of Tarn" "")
  tarn_install_pkgconfig(tarnplat_gl tarnplat_gl "The OpenGL binding of the Tarn platform layer" "tarnplat osmesa")
  if(TARGET tarnplat_qt)
    tarn_install_pkgconfig(tarnplat_qt tarnplat_qt "The GUI backend of the Tarn platform layer (Qt 6)" "tarnplat")
  endif()
  tarn_install_pkgconfig(tarn tarn "Tarn, a framework for interactive 3D viewing applications" "tarnplat")
  tarn_install_pkgconfig(tarn-t3d_db t3d_db "The T3D database of Tarn: T3D streams read and replayed" "tarn")
  tarn_install_pkgconfig(tarn-scp3d scp3d "The support library of Tarn: jacks, lengths in units, parsing" "tarn")
  tarn_install_pkgconfig(tarn-interchange tarn_interchange
    "The model interchange of Tarn: models drawn into render devices, T3D pictures written as models" "tarn-t3d_db")
endfunction()
