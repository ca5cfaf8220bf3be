# The Global strip's User Scale page with its octave selector and the Category Name page on the page
# bench; every case receives the synthesizer's image first, which takes seconds under the sanitizers.
j7_test(editor_global_user_scale_page_test LABEL pages TIMEOUT 900
  SOURCES GlobalUserScalePageTest.cpp
  LIBS j7_editor_pages_global j7_editor_pagetestsupport)
j7_test(editor_global_category_name_page_test LABEL pages TIMEOUT 900
  SOURCES GlobalCategoryNamePageTest.cpp
  LIBS j7_editor_pages_global j7_editor_pagetestsupport)

# Both pages drawn in a real window, with screenshots, and the octave selector clicked.
j7_gui_window_test(global_pages_iia_window_test SOURCES GlobalPagesIIaWindowTest.cpp
  LIBS j7_editor_pages_global j7_editor_pagewindowsupport)
