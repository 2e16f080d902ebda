#include "properties/CPropertyBar.h"

#include "platform/LoadResString.h"
#include "properties/FeaturePropertyBase.h"

namespace {

constexpr unsigned kIdsCaption = 10303;

}  // namespace

CPropertyBar::CPropertyBar(QWidget* parent) : QDockWidget(parent) {
    // The name keys the panel in the saved window layout.
    setObjectName(QStringLiteral("PropertyBar"));
    setWindowTitle(LoadResString(kIdsCaption));
    setWidget(new QWidget(this));
}

CPropertyBar::~CPropertyBar() = default;

void CPropertyBar::OnDocumentNotify(NotifyInfoBase* /*info*/) {}

void CPropertyBar::SetCommandManager(CMainFrame* frame, CommandManager* manager) {
    m_mainFrame = frame;
    m_commandManager = manager;
}

int CPropertyBar::ClearProperties(int kind) {
    if (m_shownKind == kKindNone || kind != m_shownKind) {
        return 0;
    }
    DeleteProperties();
    return 1;
}

bool CPropertyBar::SetFeatureProperty(const QK2Command::FeaturePropertyBase* property, int append) {
    if (property == nullptr) {
        DeleteProperties();
        return true;
    }
    if (append == 0) {
        if (m_properties.size() == 1 && m_properties.front()->IsSameTarget(property)) {
            return false;
        }
        DeleteProperties();
    } else if (m_shownKind != kKindNone && m_shownKind != property->GetKind()) {
        DeleteProperties();
    }
    m_shownKind = property->GetKind();
    std::unique_ptr<QK2Command::FeaturePropertyBase> clone = property->Clone();
    clone->RebuildPropertyIdList();
    m_properties.push_back(std::move(clone));
    return true;
}

void CPropertyBar::DeleteProperties() {
    for (const auto& property : m_properties) {
        property->ClearPropertyIdList();
    }
    m_properties.clear();
    m_shownKind = kKindNone;
}
