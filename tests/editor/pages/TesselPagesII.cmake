# The Tessel filter and amp, EG and LFO, modulation-sequence and vocoder pages on the page bench, one
# test per page; every case receives a Tessel program from the simulated synthesizer first, which
# takes seconds under the sanitizers.
foreach(page IN ITEMS FilterAmp EGLFO MODSEQ Vocoder)
  string(TOLOWER "${page}" name)
  j7_test(editor_tessel_${name}_page_test LABEL pages TIMEOUT 900
    SOURCES Tessel${page}PageTest.cpp
    LIBS j7_editor_pages_tessel j7_editor_pagetestsupport)
endforeach()

# The four pages drawn in a real window, with screenshots, and a drag on filter graph A.
j7_gui_window_test(tessel_pages_ii_window_test SOURCES TesselPagesIIWindowTest.cpp
  LIBS j7_editor_pages_tessel j7_editor_pagewindowsupport)
