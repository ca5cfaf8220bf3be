# The value and parameter browsers on the editor bench, laid over the editor's main window.
j7_test(editor_value_browsers_test LABEL editor
  SOURCES BrowserFixture.cpp ListBrowserTest.cpp CategoryBrowserTest.cpp LoadProgramBrowserTest.cpp GEBrowserTest.cpp ParamBrowserTest.cpp
  LIBS j7_editor_testsupport j7_editor_browsers j7_editor_main j7_plugin_editor)
target_include_directories(editor_value_browsers_test PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
