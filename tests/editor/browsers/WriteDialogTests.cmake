# The write and rename dialogs, and the main window's command queue and modal browsers, on the
# editor window over the simulated synthesizer.
j7_test(editor_write_dialog_test LABEL editor
  SOURCES ModalBrowserTest.cpp
  LIBS j7_editor_testsupport j7_editor_main)
