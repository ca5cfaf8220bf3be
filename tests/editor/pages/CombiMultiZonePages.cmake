# The combination and multi common, EQ and key/velocity zone pages on the page bench; every case
# receives the synthesizer's image first, which takes seconds under the sanitizers.
j7_test(editor_combimulti_zone_pages_test LABEL pages TIMEOUT 900
  SOURCES CombiMultiCommonEQPagesTest.cpp CombiMultiKeyVelZonePageTest.cpp
  LIBS j7_editor_pages_combimulti j7_editor_pagetestsupport)

# The three pages of both strips drawn in a real window, with screenshots, and a drag of a zone bar.
j7_gui_window_test(combimulti_zone_pages_window_test SOURCES CombiMultiZonePagesWindowTest.cpp
  LIBS j7_editor_pages_combimulti j7_editor_pagewindowsupport)

# The pages in the main window's strips, as MIDI receivers of the main window.
j7_test(editor_combimulti_zone_strips_test LABEL pages TIMEOUT 900
  SOURCES ../main/MainWindowBench.cpp CombiMultiZoneStripsTest.cpp
  LIBS j7_editor_windowsupport)
