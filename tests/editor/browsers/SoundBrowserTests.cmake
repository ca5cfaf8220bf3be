# The sound browser and the about page over the main window on the editor bench.
j7_test(editor_sound_browser_test LABEL editor
  SOURCES SoundBrowserTest.cpp AboutPageTest.cpp
  LIBS j7_editor_windowsupport j7_editor_main)

# The sound browser and the about page over the front panel in a real window, with screenshots.
j7_gui_window_test(editor_sound_browser_window_test SOURCES SoundBrowserWindowTest.cpp
  LIBS j7_editor_windowsupport j7_editor_main)
target_include_directories(gui_editor_sound_browser_window_test PRIVATE "${PROJECT_SOURCE_DIR}/tests/editor/support")
