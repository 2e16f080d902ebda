#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QDialog>

#include <vector>

class CLayerTreeCtrl;
class Draw2dDocument;
class LayerFeature;
class QPushButton;
class QRadioButton;

// Asks where layers or groups are to be moved: a target layer or group in the
// document's layer tree and a placement before it, after it or (for a group)
// into it. The dialog only answers; the caller moves the layers.
class CLayerMoveDialog : public QDialog {
    Q_OBJECT

public:
    enum Placement {
        kPlacementBefore = 0,
        kPlacementAfter = 1,
        kPlacementInto = 2,
    };
    // The controls' ids, also their object names, so tests and callers find them.
    static constexpr int kIdTree = 2432;
    static constexpr int kIdBefore = 2433;
    static constexpr int kIdAfter = 2434;
    static constexpr int kIdInto = 2435;
    static constexpr int kIdHelp = 57670;

    explicit CLayerMoveDialog(QWidget* parent = nullptr);
    ~CLayerMoveDialog() override;

    // Fills the tree (not owned) and starts on the root group, with no
    // placement and no OK until a target is chosen.
    void SetDocument(Draw2dDocument* document);
    // The layers and groups being moved; none of them, nor anything inside
    // them, can be the target.
    void SetMovedLayerIDs(std::vector<RecordId> ids);
    const std::vector<RecordId>& GetMovedLayerIDs() const { return m_movedIds; }

    // After OK: the chosen target (0 without one) and where to put the layers
    // relative to it.
    RecordId GetTargetLayerID() const { return m_targetId; }
    int GetPlacement() const { return m_placement; }

    CLayerTreeCtrl* GetTree() const { return m_tree; }
    QRadioButton* GetPlacementButton(int placement) const;
    QPushButton* GetOkButton() const { return m_ok; }
    QPushButton* GetHelpButton() const { return m_help; }

    void accept() override;

private:
    void OnTargetChanged();
    bool IsValidTarget(const LayerFeature& target) const;

    CLayerTreeCtrl* m_tree = nullptr;
    QRadioButton* m_placements[3] = {};
    QPushButton* m_ok = nullptr;
    QPushButton* m_help = nullptr;
    std::vector<RecordId> m_movedIds;
    int m_placement = kPlacementBefore;
    Draw2dDocument* m_document = nullptr;
    RecordId m_targetId = 0;
};
