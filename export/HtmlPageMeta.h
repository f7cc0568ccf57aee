#pragma once
// CHtmlPageMeta: page "Metadaten" (dialog 225) of the gallery sheet: the description, author and
// keywords that search engines read, and whether the pages carry the date they were made. The
// keywords are typed one per line and stored joined by "|", without blank lines.
//
// Owned by the sheet. GUI thread only.

#include "export/HtmlSeite.h"

class QPlainTextEdit;

class CHtmlPageMeta : public CHtmlSeite
{
    Q_OBJECT

public:
    CHtmlPageMeta(const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent = nullptr);
    ~CHtmlPageMeta() override;

    bool OnApply() override;
    void Schreibe(CTobArchiv& ar) override;
    bool Lies(CTobArchiv& ar, std::function<void()>& setzen) override;

    /// The keywords' stored form: the lines joined by "|", blank lines dropped.
    static QString Schluesselwoerter(const QString& strText);

    QPlainTextEdit* KeysEdit() const { return m_pKeys; }

protected:
    void OnInitDialog() override;

private:
    QLineEdit* m_pBeschreibung = nullptr;
    QLineEdit* m_pAutor = nullptr;
    QPlainTextEdit* m_pKeys = nullptr;
    QCheckBox* m_pDatum = nullptr;
};
