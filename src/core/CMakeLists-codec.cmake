target_sources(startora_core PRIVATE TextCodec8.h TextCodec8.cpp)
