# The combination and multi timbre (track) parameter pages and Tessel timbre pages on the page
# bench; every case receives the synthesizer's image first, which takes seconds under the sanitizers.
j7_test(editor_combimulti_timbre_pages_test LABEL pages TIMEOUT 900
  SOURCES CombiMultiTimbreParamPagesTest.cpp CombiMultiTesselPagesTest.cpp
  LIBS j7_editor_pages_combimulti j7_editor_pagetestsupport)

# The four pages and the parameter pages' sub-pages drawn in a real window, with screenshots.
j7_gui_window_test(combimulti_timbre_pages_window_test SOURCES CombiMultiTimbrePagesWindowTest.cpp
  LIBS j7_editor_pages_combimulti j7_editor_pagewindowsupport)
