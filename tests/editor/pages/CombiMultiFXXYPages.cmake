# The combination and multi master-effect and X-Y pages on the page bench; every case receives the
# synthesizer's image first, which takes seconds under the sanitizers.
j7_test(editor_combimulti_masterfx_page_test LABEL pages TIMEOUT 900
  SOURCES CombiMultiMasterFXPageTest.cpp
  LIBS j7_editor_pages_combimulti j7_editor_main j7_editor_pagetestsupport)
j7_test(editor_combimulti_xy_page_test LABEL pages TIMEOUT 900
  SOURCES CombiMultiXYPageTest.cpp
  LIBS j7_editor_pages_combimulti j7_editor_pagetestsupport)

# Both modes' pages on the editor's main window, with screenshots; a click on the MFX1 selector
# opens the effect browser.
j7_gui_window_test(combimulti_fx_xy_pages_window_test SOURCES CombiMultiFXXYPagesWindowTest.cpp
  LIBS j7_editor_pagewindowsupport)
