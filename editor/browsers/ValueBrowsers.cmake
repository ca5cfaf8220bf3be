# The value and parameter browsers: the list browser base, the plain, category, load-program, GE and
# multisample value browsers, the parameter browsers and the factory the main window opens them by.
list(APPEND J7_BROWSERS_SOURCES
  CategoryTables.cpp
  CategoryValueBrowsers.cpp
  ListBrowserBase.cpp
  LoadProgramBrowser.cpp
  MultisampleBrowser.cpp
  ParamBrowsers.cpp
  PlainValueBrowsers.cpp
  PlexaGEBrowser.cpp
  RedBrowserFactory.cpp)
list(APPEND J7_BROWSERS_LIBS j7_editor_synthpage j7_editor_controls j7_sections)
