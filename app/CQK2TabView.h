#pragma once

#include <QTabWidget>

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

private:
    platform::Document* m_document;
};
