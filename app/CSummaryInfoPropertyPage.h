#pragma once

#include "platform/PropertyPage.h"

#include <QString>

class QK2DocumentProperties;

// The page of the document's summary properties: title, subject, author, manager, company,
// category, keywords and comments.
class CSummaryInfoPropertyPage : public platform::PropertyPage {
    Q_OBJECT

public:
    // The edits' ids, in the order of the texts above.
    static constexpr int kFirstEditId = 1008;

    explicit CSummaryInfoPropertyPage(QWidget* parent = nullptr);

    void LoadFrom(const QK2DocumentProperties& properties);
    void SaveTo(QK2DocumentProperties& properties) const;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    struct TextField;
    static const TextField kTextFields[];

    QString m_title;
    QString m_subject;
    QString m_author;
    QString m_manager;
    QString m_company;
    QString m_category;
    QString m_keywords;
    QString m_comments;
};
