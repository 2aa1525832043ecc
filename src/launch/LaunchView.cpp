#include "launch/LaunchView.h"

LaunchView::~LaunchView() = default;
