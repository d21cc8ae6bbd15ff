#include "ui/high_contrast.h"

PaintColours ChoosePaintColours(int highContrast, const SystemColours* system,
                                ColourRef text, ColourRef contour) {
  PaintColours colours = {0, 0, text, contour, text};
  if (highContrast) {
    colours.plain = 1;
    colours.ground = system->window;
    colours.text = system->windowText;
    colours.contour = system->window;
    colours.bars = system->highlight;
  }
  return colours;
}
