# The MPRIS 2 player: drives a desktop player over the session D-Bus.
find_package(Qt6 REQUIRED COMPONENTS DBus)

zov_add_library(zov_player
    SOURCES mprisplayer.cpp
    LIBS zov_platform Qt6::DBus)
