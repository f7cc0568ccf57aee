#pragma once
// The quality button: a colour button that shows a JPEG quality, "Bildqualität = 85" in
// bold or "Bildqualität = Standard" for -1, on a face coloured by the value (green for
// the best, red for 75 and below). Bound to a key of the program INI (InitProfileKey), a
// click opens "Speicheroptionen" with the stored value and writes the choice back; a
// read-only INI keeps its value, and the button shows what the INI holds afterwards.
// Unbound buttons (the picture save dialog's) call ChooseQualitaet themselves.
//
// The text may go to another window than the button (a label beside it); the colours
// and the font are always the button's. The dialog is run through a replaceable runner
// so that tests answer it without a modal loop. GUI thread only.

#include "ui/controls/ColorButton.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <functional>

namespace SettingsKeys {
struct IntKey;
}

class CMyQualityButton : public CColorButton
{
    Q_OBJECT

public:
    /// Runs the quality dialog for `quality` over `parent`: true on OK with the choice in
    /// `quality`, false (quality untouched) when cancelled.
    using DialogRunner = std::function<bool(QWidget* parent, int& quality)>;

    /// Text and face colour of a quality: the first row of the table holding the value.
    struct Farben
    {
        bool system = false; ///< no row: the button's system colours
        ColorRef text;
        ColorRef face;
    };
    static Farben FarbenFuer(int quality);

    explicit CMyQualityButton(QWidget* parent = nullptr);
    ~CMyQualityButton() override;

    /// Binds the button to [section] key of the program INI (with `defaultValue` for a
    /// missing key) and shows the value there. `textWnd` gets the text; null: the button.
    void InitProfileKey(
        const QString& section, const QString& key, int defaultValue, QWidget* textWnd = nullptr);
    void InitProfileKey(const SettingsKeys::IntKey& key, QWidget* textWnd = nullptr);
    /// Shows `quality` without touching the INI; `textWnd` as above.
    void SetQualitaet(int quality, QWidget* textWnd = nullptr);
    int GetQualitaet() const { return m_nQualitaet; }
    /// Opens the dialog with the current value and shows the choice on OK. Returns the
    /// choice, or the old value when cancelled.
    int ChooseQualitaet();

    /// Replaces the dialog (tests); an empty runner brings back CDlgSpeicheroptionen.
    void SetDialogRunner(DialogRunner runner);

    bool IsBound() const { return !m_strSection.isEmpty() && !m_strKey.isEmpty(); }
    QWidget* TextWindow() const;
    const QFont& NormalFont() const { return m_normalFont; }
    const QFont& BoldFont() const { return m_boldFont; }

private:
    void OnClicked();
    void Zeige(int quality);
    bool RunDialog(int& quality);
    int ProfilWert() const;

    QPointer<QWidget> m_pTextWnd; // null: the button itself, unless m_bFremdesTextFenster
    bool m_bFremdesTextFenster = false; // the text goes to another window
    QString m_strSection;
    QString m_strKey;
    int m_nDefault = -1;
    int m_nQualitaet = -1;
    QFont m_normalFont;
    QFont m_boldFont;
    DialogRunner m_runner;
};
