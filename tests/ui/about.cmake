startora_add_test(tst_aboutbox SOURCES tst_aboutbox.cpp LIBS startora_gui)
