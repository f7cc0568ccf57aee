#pragma once
// CRegler couples a slider and an edit field of a dialog so that both show one value:
// moving the slider writes the value into the field, and a value typed into the field
// moves the slider once the user goes on to another control of the dialog. The slider
// works on integers; with decimals the field shows position / divisor with a decimal
// comma ("2,5" for position 25 at divisor 10).
//
// The pair does not own the controls: the dialog creates a plain QSlider and QLineEdit
// named "ctl_<id>", and SubclassDlgItems attaches the pair to them (an event filter on
// the field, connections to both). The controls may die before the pair; the pair then
// does nothing for the one that is gone. GUI thread only.
//
// Every change the user makes (slider moved, a valid value typed) is announced by
// ReglerMsg, always queued, so the dialog hears of it after the event that caused it,
// as from a posted message; changes the program makes (SetPos, SetRange) are silent.
//
// Checking the field: the typed text is taken when the focus moves from the field to
// another control of the same window - also later, when it first went to the dialog's
// cancel button and from there to a third control. It is never taken when the focus
// goes to another window or program, to the cancel button ("ctl_2", or the reject
// button of a button box), or when the dialog closes (Esc, Abbrechen): cancelling never
// shows the range box and never pulls the focus back. A value outside the slider's
// range is not applied; while the field is visible the range box is shown right after
// the event that moved the focus, and the focus goes back into the field. A button whose
// press moved the focus is not clicked by its release then (OK does not close the dialog
// with the value refused).
//
// Typing into the field takes digits, "-", "+" and, with decimals, "." and ","; other
// typed characters are swallowed without a sound. Pasted text is not filtered: the
// field's value is the leading number of what it holds ("12abc" is 12).

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <optional>

class QLineEdit;
class QSlider;
class QWidget;

class CRegler : public QObject
{
    Q_OBJECT

public:
    /// At most this many characters of the field are read.
    static constexpr int kMaxTextLaenge = 49;

    /// No controls yet, divisor 1, no decimals.
    explicit CRegler(QObject* parent = nullptr);
    ~CRegler() override;

    /// Attaches the pair to the QSlider "ctl_<sliderId>" and the QLineEdit "ctl_<editId>"
    /// among the children of `dialog` (an id of 0 asks for no control). A control already
    /// attached stays; asking for another one then fails. True when every requested
    /// control was found and is attached.
    bool SubclassDlgItems(QWidget* dialog, int sliderId, int editId);

    /// Sets the slider's range, tick interval and page step, then SetPos. Nothing without
    /// slider. Returns 0.
    int SetRangeAndPos(int nMin, int nMax, int nPos, int nTickFreq, int nPageSize);
    /// Stores divisor and decimals (a divisor of 0 counts as 1), then SetRangeAndPos. All
    /// numbers are slider units: 0..500 at divisor 100 with 2 decimals shows 0,00 to 5,00.
    int SetRangeScaled(
        int nMin, int nMax, int nPos, int nTickFreq, int nPageSize, int nDivisor, int nDecimals);
    /// The slider's position; 0 without slider.
    int GetPos() const;
    /// The position divided by the divisor when decimals are set, else the position; 0
    /// without slider.
    double GetValue() const;
    /// Moves the slider and writes the position into the field. No ReglerMsg.
    void SetPos(int nPos);
    /// Sets only the slider's range.
    void SetRange(int nMin, int nMax);
    /// Enables or disables both controls. Answers as the window function does: true when
    /// the field (the slider when there is no field) was disabled before.
    bool EnableWindow(bool bEnable);

    /// The attached controls; null when none is attached or it was destroyed.
    QSlider* Slider() const;
    QLineEdit* Edit() const;
    int Divisor() const { return m_nDivisor; }
    int Decimals() const { return m_nDecimals; }

    /// The text the field shows for slider position `nPos`: "%0.*f" of nPos / nDivisor
    /// with a decimal comma when `nDecimals` > 0, else the integer.
    static QString TextOfPos(int nPos, int nDivisor, int nDecimals);
    /// The slider position a field text stands for. With decimals: the leading decimal
    /// number ("," or "."), times the divisor, rounded to the nearest integer; without:
    /// the leading integer. No number gives 0. Nullopt when the number does not fit an
    /// int (so it counts as outside every range).
    static std::optional<int> PosOfText(QStringView text, int nDivisor, int nDecimals);

signals:
    /// The user changed the value (slider moved, or a valid value typed and left).
    /// Always delivered queued.
    void ReglerMsg(CRegler* pRegler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateEditText(int nPos);
    void SliderBewegt();
    void FokusGewechselt(QWidget* pAlt, QWidget* pNeu);
    void EditVerlassen();
    void ZeigeBereichsmeldung();
    void KnopfFreigeben();
    void Melden();
    bool ZeichenErlaubt(QChar c) const;

    QPointer<QSlider> m_pSlider;
    // The field, held as a widget: focus changes still name it while it is being
    // destroyed, when it is a QLineEdit no more (Edit() is null then).
    QPointer<QWidget> m_pFeld;
    int m_nDivisor = 1;
    int m_nDecimals = 0;
    // The field lost the focus without its text being checked (the focus went to the
    // cancel button, another window or program); the next focus move between two
    // controls of the dialog checks it.
    bool m_bPruefen = false;
    // A range box is queued (one at a time).
    bool m_bMeldungWartet = false;
    // The button the focus went to while the range box is queued: its release is held
    // back, so the press that left the field does not click it. Held as an object for
    // the same reason as the field.
    QPointer<QObject> m_pGehaltenerKnopf;
};
