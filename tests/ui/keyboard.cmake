# The main job done with keys alone, and the accessible names of every command and control.
startora_add_test(tst_keyboard SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_keyboard.cpp LIBS startora_gui)
