#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QString>

// The choices of one Jw_cad figure insertion (JWK, JWS): where the figures'
// layers go and which reference drawing names them. Made per insertion.
class JWSetting {
public:
    // 0: every figure onto TargetLayerID; 1: the layers the reference
    // drawing's layer groups give.
    int LayerMode = 0;
    RecordId TargetLayerID = kNoRecord;
    // The reference drawing is used for the layers' names.
    bool UseReferenceFile = false;

    void SetJwkReferenceJwcFilePath(const QString& path) { m_referencePath = path; }
    const QString& GetJwkReferenceJwcFilePath() const { return m_referencePath; }

private:
    QString m_referencePath;
};
