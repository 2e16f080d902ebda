#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QDialog>
#include <QString>

class CLayerComboBox;
class Draw2dDocument;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Asks, once per insertion of JWK figures, where their layers go: all onto
// one layer of the open document, or onto the layers a reference JWC
// drawing names; a reference drawing may be named in either case.
class CJwkImportSettingDialog : public QDialog {
    Q_OBJECT

public:
    enum : int {
        kIdOneLayer = 2380,
        kIdReferenceLayers = 2381,
        kIdLayer = 2384,
        kIdUseReference = 2385,
        kIdPath = 2386,
        kIdBrowse = 2387,
    };
    static constexpr int kMaxPathLength = 256;

    explicit CJwkImportSettingDialog(QWidget* parent = nullptr);

    // Set before DoModal: the document whose layers the combo offers.
    void SetDocument(Draw2dDocument* document) { m_document = document; }
    // platform::kIdOk or kIdCancel.
    int DoModal();

    // 0: every figure onto GetLayerId; 1: the reference drawing's layers.
    int GetLayerMode() const { return m_layerMode; }
    RecordId GetLayerId() const;
    bool GetUseReference() const { return m_useReference; }
    const QString& GetReferencePath() const { return m_referencePath; }

    void accept() override;

private:
    void ReadControls();
    void ShowMembers();
    // The combo works in mode 0, the path whenever the reference is used.
    void UpdateDependentControls();
    void Browse();

    Draw2dDocument* m_document = nullptr;
    int m_layerMode = 0;
    bool m_useReference = false;
    QString m_referencePath;

    QRadioButton* m_oneLayer = nullptr;
    QRadioButton* m_referenceLayers = nullptr;
    CLayerComboBox* m_layer = nullptr;
    QCheckBox* m_use = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_browse = nullptr;
};
