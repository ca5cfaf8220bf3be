# The sound browser (the pick list of whole sounds with its shared state) and the about page.
list(APPEND J7_BROWSERS_SOURCES
  "${CMAKE_CURRENT_LIST_DIR}/BlueBrowserData.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/BlueBrowserBase.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/BigBlueBrowserLayer.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/AboutLayer.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/SoundBrowserFactory.cpp")
list(APPEND J7_BROWSERS_LIBS j7_editor_synthpage j7_editor_controls j7_platform_services)
