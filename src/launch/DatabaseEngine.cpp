#include "launch/DatabaseEngine.h"

DatabaseEngine::~DatabaseEngine() = default;
