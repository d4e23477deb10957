# The help window, the shortcuts & tips window and the about box, with the help documents built
# into the library as resources: qrc:/help/zov.html, German qrc:/help/zov_de.html, and the style
# sheet they share, zov.css.
target_sources(zov_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/aboutbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpwindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tipswindow.cpp)
qt_add_resources(zov_ui "help"
    PREFIX "/help"
    BASE ${PROJECT_SOURCE_DIR}/resources/help
    FILES ${PROJECT_SOURCE_DIR}/resources/help/zov.html
          ${PROJECT_SOURCE_DIR}/resources/help/zov_de.html
          ${PROJECT_SOURCE_DIR}/resources/help/zov.css)
