// The colours the backdrop and the pages' header band paint with. Windows'
// high contrast mode asks every program to draw with the colours the user
// chose (Microsoft's "High contrast parameter" and Win32 accessibility
// guidelines: SPI_GETHIGHCONTRAST, then GetSysColor): there the vendor's
// gradient, its noise and the outline around the letters give way to the
// system's window, window text and highlight colours. No Windows here, so
// the host tests take the choice as a table.
#pragma once

#include "ui/paint_math.h"

// The system colours the choice draws on, as GetSysColor gives them.
struct SystemColours {
  ColourRef window;      // COLOR_WINDOW: the ground
  ColourRef windowText;  // COLOR_WINDOWTEXT: the letters
  ColourRef highlight;   // COLOR_HIGHLIGHT: the brand bars
};

struct PaintColours {
  int plain;          // 1: one fill of `ground` instead of cells or strips
  ColourRef ground;   // only when plain
  ColourRef text;     // the letters
  ColourRef contour;  // their outline
  ColourRef bars;     // the backdrop's brand bars
};

// The vendor's text and contour colours with their gradient, or, when
// highContrast, the system's: letters in window text on a plain window
// ground, their outline in the ground's own colour (so that no outline can
// hide them), the bars in the highlight colour.
PaintColours ChoosePaintColours(int highContrast, const SystemColours* system,
                                ColourRef text, ColourRef contour);
