# Layer check, run as a script:
#   cmake -DROOT=<tree> -DFOLDERS=<a|b|...> [-DFILE_ORDERS=<folder:x,y,...|...>] [-DREACH=<file>] [-DSTAMP=<file>] -P check_layers.cmake
#
# Each folder of FOLDERS (in dependency order) may include only headers of
# itself and of the folders before it; no folder may include a header of
# tests/, bench/ or fuzz/. A file belongs to the longest folder of FOLDERS
# its path starts with. A folder may also include headers of the folders
# nested in it, named after it (the platform layer is one library whose
# areas use each other, the store's sub-folders among them); the nested
# folders themselves use only those before them.
# A folder given a file order in FILE_ORDERS (its
# files' names without extension, lowest first) is one-way inside too:
# each of its files is named in the order and includes only headers of
# the folder named at or before its own name. With REACH (a file setting
# MODULE_FOLDERS and, for each, REACH_<folder>: the module folders its
# module links), a module's file includes headers of another module's
# folder only when its module links that module. Fails with the list of
# offending includes.
cmake_policy(VERSION 3.20)
string(REPLACE "|" ";" folders "${FOLDERS}")
list(LENGTH folders count)

# The file order of each ordered folder, as ORDER_<folder>.
string(REPLACE "|" ";" _orders "${FILE_ORDERS}")
foreach(entry IN LISTS _orders)
  string(FIND "${entry}" ":" colon)
  string(SUBSTRING "${entry}" 0 ${colon} orderFolder)
  math(EXPR from "${colon} + 1")
  string(SUBSTRING "${entry}" ${from} -1 names)
  string(REPLACE "," ";" names "${names}")
  set(ORDER_${orderFolder} ${names})
endforeach()

# Index of the longest folder that `path` lies in; -1 when none.
function(owning_folder path out)
  set(best -1)
  set(bestLength 0)
  set(i 0)
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${folder}/" AND n GREATER bestLength)
      set(best ${i})
      set(bestLength ${n})
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

# Place of a file of an ordered folder in its order, by the file's name
# without extension; -1 when the order does not name it.
function(order_place folder path out)
  get_filename_component(name "${path}" NAME_WE)
  list(FIND ORDER_${folder} "${name}" place)
  set(${out} ${place} PARENT_SCOPE)
endfunction()

if(REACH)
  include("${REACH}")
endif()

set(violations "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    owning_folder("${file}" own)
    list(GET folders ${own} ownName)
    if(NOT ownName STREQUAL folder)
      continue()  # belongs to a nested folder, checked there
    endif()
    set(place -1)
    if(DEFINED ORDER_${folder})
      order_place(${folder} "${file}" place)
      if(place LESS 0)
        list(APPEND violations "${file}: not named in the file order of ${folder}")
      endif()
    endif()
    file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(header MATCHES "^(tests|bench|fuzz)/")
        list(APPEND violations "${file}: ${header} (a test, benchmark or fuzz header)")
        continue()
      endif()
      owning_folder("${header}" used)
      if(REACH AND used GREATER_EQUAL 0 AND NOT used EQUAL own)
        list(GET folders ${used} usedName)
        if(folder IN_LIST MODULE_FOLDERS AND usedName IN_LIST MODULE_FOLDERS
           AND NOT usedName IN_LIST REACH_${folder})
          list(APPEND violations "${file}: ${header} (the module of ${folder} does not link that of ${usedName})")
        endif()
      endif()
      if(used GREATER own)
        list(GET folders ${used} usedName)
        string(FIND "${usedName}" "${folder}/" nested)
        if(nested EQUAL 0)
          continue()  # a folder nested in this one
        endif()
        list(APPEND violations "${file}: ${header} (${folder} comes before ${usedName})")
      elseif(used EQUAL own AND place GREATER_EQUAL 0)
        order_place(${folder} "${header}" usedPlace)
        if(usedPlace GREATER place)
          get_filename_component(usedFile "${header}" NAME_WE)
          get_filename_component(ownFile "${file}" NAME_WE)
          list(APPEND violations "${file}: ${header} (${ownFile} comes before ${usedFile} in the file order)")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes against the layer order (VORTA_FOLDERS in CMakeLists.txt, and the file order of a folder):\n  ${text}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
