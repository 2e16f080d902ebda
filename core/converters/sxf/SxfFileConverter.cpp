/*
 * Makes a new SxfConverter and hands it out as SxfFileConverter.
 */
#include "core/converters/sxf/SxfFileConverter.h"

#include "core/converters/sxf/SxfConverter.h"

extern "C" SxfFileConverter* DaDurEruz_CreateSxfFileConverter() {
    return new SxfConverter();
}
