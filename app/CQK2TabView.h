#pragma once

#include <QTabWidget>

class NotifyInfoBase;
namespace platform {
class Document;
}

// A document's view: one tab per paper and part drawing.
class CQK2TabView : public QTabWidget {
    Q_OBJECT

public:
    explicit CQK2TabView(platform::Document& document, QWidget* parent = nullptr);
    ~CQK2TabView() override;

    platform::Document* GetDocument() const { return m_document; }

    // A change record of the document's model.
    void OnDocumentNotify(NotifyInfoBase* info);

Q_SIGNALS:
    // After a record was handled: its kind and sub-kind.
    void DocumentNotified(int kind, int subKind);

private:
    platform::Document* m_document;
};
