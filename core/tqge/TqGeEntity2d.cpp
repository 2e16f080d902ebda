/*
 * Defines the virtual destructor, through which deleting by base pointer destroys the derived
 * entity.
 */
#include "core/tqge/TqGeEntity2d.h"

TqGeEntity2d::~TqGeEntity2d() = default;
