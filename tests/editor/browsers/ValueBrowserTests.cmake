# The value and parameter browsers on the editor bench, laid over the editor's main window.
j7_test(editor_value_browsers_test LABEL editor
  SOURCES BrowserFixture.cpp ListBrowserTest.cpp CategoryBrowserTest.cpp LoadProgramBrowserTest.cpp GEBrowserTest.cpp ParamBrowserTest.cpp
  LIBS j7_editor_windowsupport j7_editor_browsers j7_editor_main j7_plugin_editor)
target_include_directories(editor_value_browsers_test PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")

# The browsers over the front panel in a real window, headless (label gui) and under Xvfb (label
# x11), with screenshots.
j7_gui_window_test(editor_browsers_window_test SOURCES BrowserWindowTest.cpp BrowserFixture.cpp
  LIBS j7_editor_windowsupport j7_editor_browsers j7_editor_main j7_plugin_editor)
target_include_directories(gui_editor_browsers_window_test PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
