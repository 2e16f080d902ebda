#pragma once

// The options page to open first (1 General ... 7 Input, 8 Update; 0 none
// asked for). The options dialog keeps the page shown last here, so that it
// reopens there while the program runs; others set it before they start the
// options command.
extern int OptionsStartPage;
