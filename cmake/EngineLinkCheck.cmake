# The engine links no widgets. At generate time every library of ours writes down what it
# links (LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES, generator expressions resolved) and
# its sources; the test engine_targets_link_no_widgets (cmake/check_engine_links.cmake)
# walks those lists from each engine target and fails on Qt Widgets, on a UI library,
# or on an engine source that includes a header only Qt Widgets has.
set(MORV_ENGINE_TARGETS morv_support morv_platform morv_model morv_objects morv_formula
                        morv_data morv_print)
set(MORV_UI_TARGETS morv_platform_ui morv_print_ui)

function(morv_engine_link_check)
  set(content "set(engine_targets \"${MORV_ENGINE_TARGETS}\")\n")
  string(APPEND content "set(ui_targets \"${MORV_UI_TARGETS}\")\n")
  foreach(target IN LISTS MORV_ENGINE_TARGETS MORV_UI_TARGETS)
    string(APPEND content
      "set(\"links_${target}\" \"$<TARGET_PROPERTY:${target},LINK_LIBRARIES>;"
      "$<TARGET_PROPERTY:${target},INTERFACE_LINK_LIBRARIES>\")\n"
      "set(\"sources_${target}\" \"$<TARGET_PROPERTY:${target},SOURCES>\")\n")
  endforeach()
  get_target_property(widget_dirs Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(gui_dirs Qt6::Gui INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(core_dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  list(FILTER widget_dirs INCLUDE REGEX "/QtWidgets$")
  list(FILTER gui_dirs INCLUDE REGEX "/QtGui$")
  list(FILTER core_dirs INCLUDE REGEX "/QtCore$")
  string(APPEND content "set(widget_header_dir \"${widget_dirs}\")\n"
                        "set(allowed_header_dirs \"${gui_dirs};${core_dirs}\")\n")
  set(links_file ${CMAKE_BINARY_DIR}/engine_links.cmake)
  file(GENERATE OUTPUT ${links_file} CONTENT "${content}")
  if(BUILD_TESTING)
    add_test(NAME engine_targets_link_no_widgets
             COMMAND ${CMAKE_COMMAND} -DLINKS_FILE=${links_file}
                     -P ${PROJECT_SOURCE_DIR}/cmake/check_engine_links.cmake)
  endif()
endfunction()
