/*
 * Defines the shared start page number, 0 until something sets it.
 */
#include "settings/OptionsStartPage.h"

int OptionsStartPage = 0;
