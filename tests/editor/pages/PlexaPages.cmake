# The combination, multi and program Plexa pages on the page bench; every case receives the
# synthesizer's image first, which takes seconds under the sanitizers.
j7_test(editor_plexa_pages_test LABEL pages TIMEOUT 900
  SOURCES PlexaPagesTest.cpp
  LIBS j7_editor_pages_combimulti j7_editor_pagetestsupport)
