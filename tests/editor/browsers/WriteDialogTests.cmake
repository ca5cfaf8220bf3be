# The write and rename dialogs, and the main window's command queue and modal browsers, on the
# editor window over the simulated synthesizer.
j7_test(editor_write_dialog_test LABEL editor
  SOURCES ModalBrowserTest.cpp WriteBrowserTest.cpp RenameBrowserTest.cpp
  LIBS j7_editor_windowsupport j7_editor_browsers j7_editor_main)
# The two dialogs drawn by the editor in a real window, with screenshots.
j7_gui_window_test(editor_dialogs_window_test SOURCES DialogWindowTest.cpp
  LIBS j7_editor_windowsupport j7_editor_browsers j7_editor_main)
