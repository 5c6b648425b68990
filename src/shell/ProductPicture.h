// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The product picture (a calibration dial on a blue ground), drawn rather than
// loaded, so it is sharp at any size and any screen scale. The same picture is
// packaging/vantrel.svg, the icon of the desktop entry.

#include <QIcon>
#include <QPixmap>

// The picture `size` device-independent pixels square, with enough pixels for
// a screen of the given device pixel ratio.
QPixmap ProductPicture(int size, qreal devicePixelRatio);

// The windows' icon: the picture at the sizes task bars and menus ask for,
// each drawn when it is first asked for (then kept), not all at start-up.
QIcon ProductIcon();
