# The session's JSON methods and the dispatcher's argument checks in-process.
vorta_test(script_session_json_test
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/fake_runtime.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/session_json_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/session_dispatch_test.cpp
  LIBS vorta_script)

# The session's create, JSON and RenderingImproved methods through libvorta.so.
if(TARGET vorta AND TARGET vortaruntime)
  vorta_test(script_session_methods_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/session_methods_test.cpp
    LIBS vorta_runtime_test_support vortaplatform PkgConfig::GDLIB)
  target_compile_definitions(script_session_methods_test PRIVATE VORTA_MODULE_PATH="$<TARGET_FILE:vorta>")
  add_dependencies(script_session_methods_test vorta)
endif()
