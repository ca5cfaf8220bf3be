# JUCE's core and audio-basics modules from Debian's module sources, as a small static library.
# Included once by the plug-in folder; the stream manager uses juce::AudioSampleBuffer.

if(TARGET j7_juce)
  return()
endif()

set(J7_JUCE_MODULES "/usr/share/juce/modules" CACHE PATH "JUCE module sources (juce-modules-source-data)")
if(NOT EXISTS "${J7_JUCE_MODULES}/juce_audio_basics/juce_audio_basics.cpp")
  message(FATAL_ERROR "JUCE module sources not found in ${J7_JUCE_MODULES}; run tools/deps.sh")
endif()
find_package(ZLIB REQUIRED)

add_library(j7_juce STATIC
  "${J7_JUCE_MODULES}/juce_core/juce_core.cpp"
  "${J7_JUCE_MODULES}/juce_audio_basics/juce_audio_basics.cpp")
set_target_properties(j7_juce PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
# A system include: JUCE's own headers do not meet our warning flags.
target_include_directories(j7_juce SYSTEM PUBLIC "${J7_JUCE_MODULES}")
target_compile_definitions(j7_juce PUBLIC
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_MODULE_AVAILABLE_juce_core=1
  JUCE_MODULE_AVAILABLE_juce_audio_basics=1
  JUCE_STANDALONE_APPLICATION=0
  JUCE_USE_CURL=0
  JUCE_WEB_BROWSER=0
  JUCE_DONT_DECLARE_PROJECTINFO=1)
target_compile_options(j7_juce PRIVATE -w)
target_link_libraries(j7_juce PUBLIC ZLIB::ZLIB Threads::Threads ${CMAKE_DL_LIBS} rt)
