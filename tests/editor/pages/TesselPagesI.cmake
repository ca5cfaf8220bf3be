# The Tessel play, basic and pitch pages on the page bench; every case receives the synthesizer's
# image first, which takes seconds under the sanitizers.
j7_test(editor_tessel_pitch_page_test LABEL pages TIMEOUT 900
  SOURCES TesselPitchPageTest.cpp
  LIBS j7_editor_pages_tessel j7_editor_pagetestsupport)
j7_test(editor_tessel_basic_page_test LABEL pages TIMEOUT 900
  SOURCES TesselBasicPageTest.cpp
  LIBS j7_editor_pages_tessel j7_editor_pagetestsupport)
j7_test(editor_tessel_play_page_test LABEL pages TIMEOUT 900
  SOURCES TesselPlayPageTest.cpp
  LIBS j7_editor_pages_tessel j7_editor_pagetestsupport)

# The three pages on the editor's main window, with screenshots; a click opens the pitch page.
j7_gui_window_test(tessel_pages_window_test SOURCES TesselPagesWindowTest.cpp
  LIBS j7_editor_pagewindowsupport)
