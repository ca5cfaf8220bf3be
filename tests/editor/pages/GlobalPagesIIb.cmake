# The Global strip's drum-kit page (with its key strip and three form sub-pages) and formant-motion
# page on the page bench; every case receives the synthesizer's image first, which takes seconds
# under the sanitizers.
j7_test(editor_global_drumkit_page_test LABEL pages TIMEOUT 900
  SOURCES GlobalDrumKitPageTest.cpp
  LIBS j7_editor_pages_global j7_editor_pagetestsupport)
j7_test(editor_global_formant_motion_page_test LABEL pages TIMEOUT 900
  SOURCES GlobalFormantMotionPageTest.cpp
  LIBS j7_editor_pages_global j7_editor_pagetestsupport)

# The two pages drawn in a real window, with screenshots.
j7_gui_window_test(global_pages_iib_window_test SOURCES GlobalPagesIIbWindowTest.cpp
  LIBS j7_editor_pages_global j7_editor_pagewindowsupport)
