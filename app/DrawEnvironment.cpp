/*
 * Builds the three standard tables. Each run of InitTables destroys the previous ones, so pointers
 * taken from the accessors must not be kept across it.
 */
#include "app/DrawEnvironment.h"

#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"

DrawEnvironment::DrawEnvironment() = default;

// Defined here because unique_ptr needs the complete table classes to delete them.
DrawEnvironment::~DrawEnvironment() = default;

void DrawEnvironment::InitTables() {
    m_colorTable = std::make_unique<ColorFeatureTable>();
    m_colorTable->InitializeColors();
    m_lineTypeTable = std::make_unique<LineTypeFeatureTable>();
    m_lineTypeTable->InitializeLineTypes();
    m_lineWidthTable = std::make_unique<LineWidthFeatureTable>();
    m_lineWidthTable->InitializeLineWidths();
}
