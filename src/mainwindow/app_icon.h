#pragma once
#include <QIcon>

// The program's icon: a white label in a black frame with five bars of different widths.
QIcon AppIcon();
