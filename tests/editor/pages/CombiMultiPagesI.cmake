# The combination and multi play pages, their sub-pages and the Plexa sub-page bases on the page
# bench; every case receives the synthesizer's image first, which takes seconds under the sanitizers.
j7_test(editor_combimulti_pages_test LABEL pages TIMEOUT 900
  SOURCES CombiMultiPagesTest.cpp CombiMultiToneAdjustTest.cpp
  LIBS j7_editor_pages_combimulti j7_editor_pagetestsupport)

# Both play pages and their sub-pages drawn in a real window, with screenshots.
j7_gui_window_test(combimulti_pages_window_test SOURCES CombiMultiPagesWindowTest.cpp
  LIBS j7_editor_pages_combimulti j7_editor_pagewindowsupport)
