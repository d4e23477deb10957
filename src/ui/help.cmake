# The help window, the shortcuts & tips window and the about box, with the help document built
# into the library as a resource (qrc:/help/zov.html).
target_sources(zov_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/aboutbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpwindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tipswindow.cpp)
qt_add_resources(zov_ui "help"
    PREFIX "/help"
    BASE ${PROJECT_SOURCE_DIR}/resources/help
    FILES ${PROJECT_SOURCE_DIR}/resources/help/zov.html)
