#pragma once

// The dimension pages' preview: a sample dimension drawn with the edited
// setting that explains the value whose control has the focus (an arrow
// for an arrow size, a measured outside length, an arc dimension for the
// arc options, the framed text part of an added text...), and otherwise a
// plain dimension fitted to its text.

class CFeatureSettingPropertyPage;
class DimensionSetting;
class Dimension2dFeatureBase;
class DrawingFeatureBase;
class Feature2dBase;
class Feature2dList;
class QWidget;

// For the main, colour and line, and text pages.
void DrawDimensionPreview(CFeatureSettingPropertyPage& page);
// For the added-text and tolerance pages.
void DrawDimensionTextPreview(CFeatureSettingPropertyPage& page);
// Adds the text part of dimension that the focused control edits, framed,
// and for a size ratio a measure of its height with "%".
void AddDimensionTextPartMark(const Dimension2dFeatureBase& dimension,
                              const CFeatureSettingPropertyPage& page, Feature2dList& list);
// The resolver's receiver: adds a copy of each part to the list in
// userData; 1 to go on.
int AddResolvedFeatureToList(const DrawingFeatureBase* drawing, const Feature2dBase* feature,
                             void* userData);
// Empties the texts added before, inside and after the value, so that a
// sample shows the value alone.
void ClearDimensionAdditionTexts(DimensionSetting& setting);
// The id of the control with the keyboard focus, read from its object name;
// 0 for none or one without an id. parentId gets the id of its parent (the
// combo of an edit part), 0 when none.
int FocusedControlId(const QWidget& page, int* parentId = nullptr);
