# The program's insert- and master-effect pages on the page bench (both program strips); every case
# receives the synthesizer's image first, which takes seconds under the sanitizers.
j7_test(editor_prog_effect_pages_test LABEL pages TIMEOUT 900
  SOURCES ProgEffectPagesTest.cpp
  LIBS j7_editor_pages_program j7_editor_pagetestsupport)

# Both pages and each of their sub-pages drawn in a real window, with screenshots.
j7_gui_window_test(program_effect_pages_window_test SOURCES ProgEffectPagesWindowTest.cpp
  LIBS j7_editor_pages_program j7_editor_pagewindowsupport)
