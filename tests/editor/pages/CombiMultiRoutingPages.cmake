# The combination and multi insert-effect pages with their timbre routing sub-page on the page bench;
# every case receives the synthesizer's image first, which takes seconds under the sanitizers.
j7_test(editor_combimulti_routing_pages_test LABEL pages TIMEOUT 900
  SOURCES CombiMultiRoutingPagesTest.cpp
  LIBS j7_editor_pages_combimulti j7_editor_pagetestsupport)

# Both insert-effect pages and their sub-pages drawn in a real window, with screenshots.
j7_gui_window_test(combimulti_routing_pages_window_test SOURCES CombiMultiRoutingPagesWindowTest.cpp
  LIBS j7_editor_pages_combimulti j7_editor_pagewindowsupport)
