#pragma once

#include <memory>

class ColorFeatureTable;
class LineTypeFeatureTable;
class LineWidthFeatureTable;

// The program-wide standard colour, line-type and line-width tables that
// every new or imported document copies. The tables exist once InitTables
// has run; before that the accessors answer null.
class DrawEnvironment {
public:
    DrawEnvironment();
    virtual ~DrawEnvironment();

    DrawEnvironment(const DrawEnvironment&) = delete;
    DrawEnvironment& operator=(const DrawEnvironment&) = delete;

    // Replaces each table with a new one holding the core's standard content.
    void InitTables();

    const ColorFeatureTable* GetColorTable() const { return m_colorTable.get(); }
    const LineTypeFeatureTable* GetLineTypeTable() const { return m_lineTypeTable.get(); }
    const LineWidthFeatureTable* GetLineWidthTable() const { return m_lineWidthTable.get(); }

private:
    std::unique_ptr<ColorFeatureTable> m_colorTable;
    std::unique_ptr<LineTypeFeatureTable> m_lineTypeTable;
    std::unique_ptr<LineWidthFeatureTable> m_lineWidthTable;
};
