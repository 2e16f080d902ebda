#pragma once

#include <QWidget>

class CQK2TabView;
class NotifyInfoBase;

// The common base of the windows that live in a document's tabs.
class CQK2BaseView : public QWidget {
    Q_OBJECT

public:
    explicit CQK2BaseView(QWidget* parent = nullptr);
    ~CQK2BaseView() override;

    // A ViewType value; -1 until the tab view sets it.
    int GetViewType() const { return m_viewType; }
    void SetViewType(int viewType) { m_viewType = viewType; }

    // The tab view whose tab holds this view; null outside one.
    CQK2TabView* GetHostTabView() const;

    // A change record of the document's model.
    virtual void OnDocumentUpdated(NotifyInfoBase* info);

private:
    int m_viewType = -1;
};
