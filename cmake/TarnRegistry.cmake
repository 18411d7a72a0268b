# The registry file of the build tree: the in-process servers that the build
# makes, each named by the absolute path of its module, so that programs run
# from the build tree (TARN_REGISTRY=<build>/registry) create the devices.
#
#   tarn_register_inproc_server(<target> <clsid>)  # clsid without braces
#   tarn_register_key(<key> <value>)                # any other key
#   tarn_write_registry()                           # once, after every server
function(tarn_register_inproc_server target clsid)
  set_property(GLOBAL APPEND PROPERTY TARN_INPROC_SERVERS
    "CLSID\\{${clsid}}\\InprocServer32 = $<TARGET_FILE:${target}>")
  # The installed tree's registry names the same servers (cmake/TarnInstall.cmake).
  set_property(GLOBAL APPEND PROPERTY TARN_INSTALLED_SERVERS "${target}|${clsid}")
endfunction()

function(tarn_register_key key value)
  set_property(GLOBAL APPEND PROPERTY TARN_INPROC_SERVERS "${key} = ${value}")
endfunction()

function(tarn_write_registry)
  get_property(servers GLOBAL PROPERTY TARN_INPROC_SERVERS)
  list(JOIN servers "\n" lines)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/registry
    CONTENT "# HKEY_CLASSES_ROOT of the build tree (written by the build)\n${lines}\n")
endfunction()
