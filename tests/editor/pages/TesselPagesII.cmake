# The Tessel filter and amp, EG and LFO, modulation-sequence and vocoder pages on the page bench;
# every case receives a Tessel program from the simulated synthesizer first.
j7_test(editor_tessel_pages_ii_test LABEL pages TIMEOUT 900
  SOURCES TesselFilterAmpPageTest.cpp TesselEGLFOPageTest.cpp TesselMODSEQPageTest.cpp TesselVocoderPageTest.cpp
  LIBS j7_editor_pages_tessel j7_editor_pagetestsupport)

# The four pages drawn in a real window, with screenshots, and a drag on filter graph A.
j7_gui_window_test(tessel_pages_ii_window_test SOURCES TesselPagesIIWindowTest.cpp
  LIBS j7_editor_pages_tessel j7_editor_pagetestsupport)
