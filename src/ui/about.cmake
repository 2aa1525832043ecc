target_sources(startora_gui PRIVATE TAboutBox.h TAboutBox.cpp)
