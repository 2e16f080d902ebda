#pragma once

#include <QMimeData>
#include <QStringList>

class CQK2SrvrItem;

// The clipboard content of a copy: it names its formats at once and has the
// server item render each only when a program asks for it. Cleared (the
// item forgotten) when the document that made it closes without leaving
// its data behind; it then offers nothing.
class CQK2OleDataSource : public QMimeData {
    Q_OBJECT

public:
    explicit CQK2OleDataSource(CQK2SrvrItem* item);

    CQK2SrvrItem* GetItem() const { return m_item; }
    void ClearItem();
    // Every format rendered now into plain data that no longer needs the
    // item (the clipboard keeps it after the document closes).
    QMimeData* CreateRenderedCopy() const;

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    CQK2SrvrItem* m_item;
    // Rendered once: a program may ask several times.
    mutable QMap<QString, QVariant> m_rendered;
    mutable bool m_textKnown = false;
    mutable QString m_text;
};
