# The combination, multi and program Plexa pages on the page bench; every case receives the
# synthesizer's image first, which takes seconds under the sanitizers.
j7_test(editor_plexa_pages_test LABEL pages TIMEOUT 900
  SOURCES PlexaPagesTest.cpp
  LIBS j7_editor_pages_combimulti j7_editor_pagetestsupport)

# The three Plexa pages drawn in a real window, with screenshots; a click on the combination strip's
# page-select switch through the window system.
j7_gui_window_test(plexa_pages_window_test SOURCES PlexaPagesWindowTest.cpp
  LIBS j7_editor_pages_combimulti j7_editor_pagewindowsupport)
