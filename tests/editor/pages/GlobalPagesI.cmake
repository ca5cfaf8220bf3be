# The Global strip's page base with the dump switch and its System, MIDI (with the external-control
# sets), Controllers and Software Setup pages on the page bench; every case receives the
# synthesizer's image first, which takes seconds under the sanitizers.
j7_test(editor_global_system_page_test LABEL pages TIMEOUT 900
  SOURCES GlobalSystemPageTest.cpp
  LIBS j7_editor_pages_global j7_editor_pagetestsupport)
j7_test(editor_global_midi_page_test LABEL pages TIMEOUT 900
  SOURCES GlobalMIDIPageTest.cpp
  LIBS j7_editor_pages_global j7_editor_pagetestsupport)
j7_test(editor_global_controllers_page_test LABEL pages TIMEOUT 900
  SOURCES GlobalControllersPageTest.cpp
  LIBS j7_editor_pages_global j7_editor_pagetestsupport)
j7_test(editor_global_setup_page_test LABEL pages TIMEOUT 900
  SOURCES GlobalSoftwareSetupPageTest.cpp
  LIBS j7_editor_pages_global j7_editor_pagetestsupport)

# The four pages drawn in a real window, with screenshots.
j7_gui_window_test(global_pages_i_window_test SOURCES GlobalPagesIWindowTest.cpp
  LIBS j7_editor_pages_global j7_editor_pagewindowsupport)
