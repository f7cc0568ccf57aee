#pragma once
// CHtmlPageDateinamen: page "Dateinamen" (dialog 197) of the gallery sheet: prefix, first number
// and digit count of the five kinds of generated files (index pages, picture pages, thumbnails,
// pictures, source copies), each with an example of its first four names, and the start page:
// the first index page, or an alternative name the user types.
//
// Owned by the sheet. GUI thread only.

#include "export/HtmlSeite.h"

#include <array>

class CHtmlPageDateinamen : public CHtmlSeite
{
    Q_OBJECT

public:
    CHtmlPageDateinamen(const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent = nullptr);
    ~CHtmlPageDateinamen() override;

    bool Pruefen() override;
    bool OnApply() override;
    void Schreibe(CTobArchiv& ar) override;
    bool Lies(CTobArchiv& ar, std::function<void()>& setzen) override;

    /// Refreshes the five examples and the start page edit (nothing before the page is made).
    void ZeigeBeispiele();
    /// The example of kind `nArt` (0 index pages ... 4 source copies) as it shows.
    QString Beispiel(int nArt) const;

protected:
    void OnInitDialog() override;

private:
    /// Prefix, number and digit count of one kind.
    struct Art
    {
        QString strPrefix;
        quint32 nNummer = 0;
        int nStellen = 0;
    };
    /// The values of the page.
    struct Werte
    {
        std::array<Art, 5> arten;
        QString strStartseite;
        int bAlternativ = 0;
    };
    Werte Holen() const;
    void Zeigen(const Werte& w);

    struct Zeile
    {
        QLineEdit* pPrefix = nullptr;
        QLineEdit* pNummer = nullptr;
        QLineEdit* pStellen = nullptr;
        QLabel* pBeispiel = nullptr;
    };
    std::array<Zeile, 5> m_zeilen;
    QCheckBox* m_pAlternativ = nullptr;
    QLineEdit* m_pStartseite = nullptr;
};
