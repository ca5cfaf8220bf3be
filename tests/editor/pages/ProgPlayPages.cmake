# The program play page and its sub-pages (play mixer, tone adjust, Plexa RTC) and the drum track,
# on the page bench; every case receives the synthesizer's image first, which takes seconds under
# the sanitizers.
j7_test(editor_prog_play_subpages_test LABEL pages TIMEOUT 900
  SOURCES ProgPlaySubPagesTest.cpp
  LIBS j7_editor_pages_program j7_editor_pagetestsupport)
j7_test(editor_prog_play_page_test LABEL pages TIMEOUT 900
  SOURCES ProgPlayPageTest.cpp
  LIBS j7_editor_pages_program j7_editor_pagetestsupport)

# The play page on the editor's main window: presses that open edit pages and browsers.
j7_test(editor_prog_play_main_window_test LABEL pages TIMEOUT 900
  SOURCES ProgPlayMainWindowTest.cpp ${CMAKE_CURRENT_SOURCE_DIR}/../main/MainWindowBench.cpp
  LIBS j7_editor_windowsupport)

# The play page and its sub-tabs drawn on the main window in a real window system, with screenshots.
j7_gui_window_test(program_play_page_window_test SOURCES ProgPlayPageWindowTest.cpp
  LIBS j7_editor_pagewindowsupport)
