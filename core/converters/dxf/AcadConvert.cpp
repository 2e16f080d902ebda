/*
 * Hands the caller a new DxfConverter through the AcadConvert interface.
 */
#include "core/converters/dxf/AcadConvert.h"

#include "core/converters/dxf/DxfConverter.h"

extern "C" AcadConvert* RuRuvaRari_CreateAcadConvert() {
    return new DxfConverter();
}
