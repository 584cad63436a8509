# Layer check, run as a script: cmake -DROOT=<tree> -DFOLDERS=<a|b|...> [-DSTAMP=<file>] -P check_layers.cmake
#
# Each folder of FOLDERS (in dependency order) may include only headers of
# itself and of the folders before it; no folder may include a header of
# tests/, bench/ or fuzz/. A file belongs to the longest folder of FOLDERS
# its path starts with. Fails with the list of offending includes.
string(REPLACE "|" ";" folders "${FOLDERS}")
list(LENGTH folders count)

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

set(violations "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    owning_folder("${file}" own)
    list(GET folders ${own} ownName)
    if(NOT ownName STREQUAL folder)
      continue()  # belongs to a nested folder, checked there
    endif()
    file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(header MATCHES "^(tests|bench|fuzz)/")
        list(APPEND violations "${file}: ${header} (a test, benchmark or fuzz header)")
        continue()
      endif()
      owning_folder("${header}" used)
      if(used GREATER own)
        list(GET folders ${used} usedName)
        list(APPEND violations "${file}: ${header} (${folder} comes before ${usedName})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes of later folders (order: VORTA_FOLDERS in CMakeLists.txt):\n  ${text}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
