/*
 * Moves the eight summary texts between a document's properties, the page's strings and its edits.
 * One table, kTextFields, drives every step: the constructor builds a labelled edit per row,
 * LoadFrom and SaveTo copy between properties and strings, and DoDataExchange copies between
 * strings and edits. The strings sit in the middle, so typed text reaches the properties only
 * after a saving exchange followed by SaveTo.
 */
#include "app/CSummaryInfoPropertyPage.h"

#include "app/QK2DocumentProperties.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

struct CSummaryInfoPropertyPage::TextField {
    unsigned caption;
    QString CSummaryInfoPropertyPage::*text;
    const QString& (QK2DocumentProperties::*get)() const;
    void (QK2DocumentProperties::*set)(const QString&);
};

// The row order fixes both the form's order and the edit ids, counted up from kFirstEditId: the
// title gets 1008, the comments 1015. Moving or inserting a row renumbers the edits after it.
const CSummaryInfoPropertyPage::TextField CSummaryInfoPropertyPage::kTextFields[] = {
    {52417, &CSummaryInfoPropertyPage::m_title, &QK2DocumentProperties::GetTitle,
     &QK2DocumentProperties::SetTitle},
    {52418, &CSummaryInfoPropertyPage::m_subject, &QK2DocumentProperties::GetSubject,
     &QK2DocumentProperties::SetSubject},
    {52419, &CSummaryInfoPropertyPage::m_author, &QK2DocumentProperties::GetAuthor,
     &QK2DocumentProperties::SetAuthor},
    {52420, &CSummaryInfoPropertyPage::m_manager, &QK2DocumentProperties::GetManager,
     &QK2DocumentProperties::SetManager},
    {52421, &CSummaryInfoPropertyPage::m_company, &QK2DocumentProperties::GetCompany,
     &QK2DocumentProperties::SetCompany},
    {52422, &CSummaryInfoPropertyPage::m_category, &QK2DocumentProperties::GetCategory,
     &QK2DocumentProperties::SetCategory},
    {52423, &CSummaryInfoPropertyPage::m_keywords, &QK2DocumentProperties::GetKeywords,
     &QK2DocumentProperties::SetKeywords},
    {52424, &CSummaryInfoPropertyPage::m_comments, &QK2DocumentProperties::GetComments,
     &QK2DocumentProperties::SetComments},
};

CSummaryInfoPropertyPage::CSummaryInfoPropertyPage(QWidget* parent)
    : platform::PropertyPage(parent) {
    auto* form = new QFormLayout(this);
    int id = kFirstEditId;
    for (const TextField& field : kTextFields) {
        QWidget* edit = nullptr;
        // Only the comments get an edit of several lines; there Tab moves on to the next control
        // instead of being typed.
        if (field.text == &CSummaryInfoPropertyPage::m_comments) {
            auto* comments = new QPlainTextEdit(this);
            comments->setTabChangesFocus(true);
            edit = comments;
        } else {
            edit = new QLineEdit(this);
        }
        edit->setObjectName(QString::number(id++));
        form->addRow(LoadResString(field.caption), edit);
    }
}

void CSummaryInfoPropertyPage::LoadFrom(const QK2DocumentProperties& properties) {
    for (const TextField& field : kTextFields) {
        this->*field.text = (properties.*field.get)();
    }
}

void CSummaryInfoPropertyPage::SaveTo(QK2DocumentProperties& properties) const {
    for (const TextField& field : kTextFields) {
        (properties.*field.set)(this->*field.text);
    }
}

void CSummaryInfoPropertyPage::DoDataExchange(platform::DataExchange& dx) {
    // Has to count as the constructor does, so that each row meets its own edit.
    int id = kFirstEditId;
    for (const TextField& field : kTextFields) {
        QWidget* control = dx.PrepareCtrl(id++);
        QString& text = this->*field.text;
        if (auto* line = qobject_cast<QLineEdit*>(control)) {
            // The cast to void gives both branches of the conditional the same type, as setText
            // returns nothing.
            dx.IsSaving() ? void(text = line->text()) : line->setText(text);
        } else if (auto* block = qobject_cast<QPlainTextEdit*>(control)) {
            dx.IsSaving() ? void(text = block->toPlainText()) : block->setPlainText(text);
        }
    }
}
