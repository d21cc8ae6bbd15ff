// Which of setup.ini's languages this run speaks, and the chooser that lets
// the user pick another.
#pragma once

// Picks the language for the user's display language among the ones
// setup.ini carries (its variant sections): the same tag, else the same
// language alone, else [general] language when carried, else the base
// sections; names it to the readers and keeps the list for the chooser in
// setupState. Call before anything else is read. Returns whether the
// chooser is to be shown: [general] chooselanguage is 1, or auto and no
// language matched the user's. A setup.ini without variants: 0, and the
// readers read the base sections as ever.
int ChooseLanguage();

// Shows the language chooser over the backdrop with the chosen language
// selected; names the user's pick to the readers. Returns 0 when the user
// cancelled it, 1 otherwise (also when it could not be shown: the run goes
// on in the language chosen before).
int RunLanguageChooser();
