// Which way the setup reads: a language written right to left gets the
// mirror image of the wizard.
#pragma once

// Decides the direction for the texts now chosen (ReadsRightToLeft of
// [texts] direction and the chosen language, else [general] baselanguage)
// and lays the setup out for it: every window made from here on, and the
// backdrop when it stands, from the right or from the left, and
// setupState.boxReading for the message boxes. Call once the language is
// chosen, before the backdrop is made, and again after the chooser.
void FollowReadingDirection();
