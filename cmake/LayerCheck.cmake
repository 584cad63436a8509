# The layer order, checked twice: here, that no module links a module of a
# later folder; and as a build step, that no source includes a header of a
# later folder, nor, in a folder with a file order (vorta_file_order), a
# header named later in that order, nor a header of a module its own module
# does not link (cmake/check_layers.cmake says the rule; every build re-reads
# the includes when a source changed).
get_property(_modules GLOBAL PROPERTY VORTA_MODULES)
foreach(module IN LISTS _modules)
  get_target_property(_folder ${module} VORTA_FOLDER)
  list(FIND VORTA_FOLDERS ${_folder} _own)
  get_target_property(_deps ${module} LINK_LIBRARIES)
  foreach(dep IN LISTS _deps)
    if(dep IN_LIST _modules)
      get_target_property(_depFolder ${dep} VORTA_FOLDER)
      list(FIND VORTA_FOLDERS ${_depFolder} _used)
      if(_used GREATER _own)
        message(FATAL_ERROR "${module} (${_folder}) links ${dep} of the later folder ${_depFolder}")
      endif()
    endif()
  endforeach()
endforeach()

# The folders of the modules each module links, directly or through other
# targets, written for the build step: a static library's missing link shows
# only when a program happens to name the libraries in another order.
function(_vorta_reached_folders module out)
  set(seen "")
  set(queue ${module})
  set(reached "")
  while(queue)
    list(POP_FRONT queue target)
    if(target IN_LIST seen OR NOT TARGET ${target})
      continue()
    endif()
    list(APPEND seen ${target})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    if(links)
      list(APPEND queue ${links})
    endif()
    if(target IN_LIST _modules AND NOT target STREQUAL module)
      get_target_property(folder ${target} VORTA_FOLDER)
      list(APPEND reached ${folder})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES reached)
  set(${out} ${reached} PARENT_SCOPE)
endfunction()
set(_reach_text "")
set(_module_folders "")
foreach(module IN LISTS _modules)
  get_target_property(_folder ${module} VORTA_FOLDER)
  _vorta_reached_folders(${module} _reached)
  list(APPEND _module_folders ${_folder})
  string(APPEND _reach_text "list(APPEND REACH_${_folder} ${_reached})\n")
endforeach()
string(APPEND _reach_text "set(MODULE_FOLDERS ${_module_folders})\n")
set(_reach_file ${CMAKE_BINARY_DIR}/layer_reach.cmake)
file(CONFIGURE OUTPUT ${_reach_file} CONTENT "${_reach_text}" @ONLY)

set(_layer_sources "")
foreach(folder IN LISTS VORTA_FOLDERS)
  file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND _layer_sources ${_found})
endforeach()
list(JOIN VORTA_FOLDERS "|" _layer_folders)
get_property(_file_orders GLOBAL PROPERTY VORTA_FILE_ORDERS)
list(JOIN _file_orders "|" _file_orders)
set(_layer_stamp ${CMAKE_BINARY_DIR}/layer_check.stamp)
add_custom_command(
  OUTPUT ${_layer_stamp}
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} "-DFOLDERS=${_layer_folders}"
          "-DFILE_ORDERS=${_file_orders}" -DREACH=${_reach_file} -DSTAMP=${_layer_stamp}
          -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
  DEPENDS ${_layer_sources} ${_reach_file} ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
  COMMENT "Checking that each folder includes only folders before it"
  VERBATIM)
add_custom_target(vorta_layer_check ALL DEPENDS ${_layer_stamp})
