# The program basic, pitch, amp, LFO and AMS mixer pages on the page bench; every case receives the
# synthesizer's image first, which takes seconds under the sanitizers.
j7_test(editor_prog_edit_pages_test LABEL pages TIMEOUT 900
  SOURCES ProgBasicPageTest.cpp ProgPitchPageTest.cpp ProgAmpPageTest.cpp ProgLFOsPageTest.cpp
          ProgAMSMixKTrkPageTest.cpp
  LIBS j7_editor_pages_program j7_editor_pagetestsupport)

# The five pages and their sub-pages drawn in a real window, with screenshots.
j7_gui_window_test(program_edit_pages_window_test SOURCES ProgEditPagesWindowTest.cpp
  LIBS j7_editor_pages_program j7_editor_pagewindowsupport)
