# The write dialog and the rename dialog.
list(APPEND J7_BROWSERS_SOURCES WriteBrowser.cpp RenameBrowser.cpp UnsentEdit.cpp ConfirmedSound.cpp)
list(APPEND J7_BROWSERS_LIBS j7_editor_controls j7_editor_shell)
