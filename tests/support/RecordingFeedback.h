#pragma once
// The user-feedback fake of the tests (CRueckmeldung): records every message box, the
// error list, progress and counts, answers questions as told and reports Esc as told.
// Install it as UiServices::feedback (CoreServicesFixture::changeServices). A test that
// needs other behaviour derives from it and overrides only that.

#include "core/diag/Rueckmeldung.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QStringList>

class RecordingFeedback : public CRueckmeldung
{
public:
    /// Every box as "<kind>:<text>", and every shown error list as
    /// "Liste:<caption>\n\n<lines joined by \n>", in order.
    QStringList meldungen;
    /// Every box as (kind, text), in order (shown error lists are not boxes).
    QList<QPair<int, QString>> shown;
    /// The error list as it is now: showing it empties it.
    QStringList fehlerListe;
    /// The answer to the questions (kinds 5 and 6, also with "Nein" as the default button);
    /// every other box is answered IDOK.
    int answer = IDYES;
    /// What IsAbbruch says, and how often it was asked.
    bool abbruch = false;
    int abbruchFragen = 0;
    /// Progress as "start <range> <label>", "pos <n>", "ende"; the status texts and the
    /// counts of the count pane.
    QStringList progress;
    QStringList statusTexts;
    QList<qsizetype> counts;

    /// Boxes that wait for the user (every kind but the status line).
    int modalCount() const
    {
        int count = 0;
        for (const auto& box : shown)
            count += box.first != ART_STATUSZEILE;
        return count;
    }

    bool IsAbbruch() override
    {
        ++abbruchFragen;
        return abbruch;
    }
    void SetStatusText(const QString& text) override { statusTexts.append(text); }
    void ShowFoundCount(qsizetype n) override { counts.append(n); }
    void FortschrittStart(int range, const QString& text) override
    {
        progress.append(QStringLiteral("start %1 %2").arg(range).arg(text));
    }
    void FortschrittPos(int n) override { progress.append(QStringLiteral("pos %1").arg(n)); }
    void FortschrittEnde() override { progress.append(QStringLiteral("ende")); }
    void FehlerListeLeeren() override { fehlerListe.clear(); }
    void AddFehlerZeile(const QString& text) override { fehlerListe.append(text); }
    void ZeigeFehlerListe(const QString& titel = QString()) override
    {
        if (fehlerListe.isEmpty())
            return;
        meldungen.append(QStringLiteral("Liste:") + titel + QStringLiteral("\n\n") + fehlerListe.join(u'\n'));
        fehlerListe.clear();
    }

protected:
    int showMessageBox(int art, const QString& text) override
    {
        meldungen.append(QString::number(art) + u':' + text);
        shown.append({ art, text });
        // A question asks whichever button is its default.
        const int frage = art & ~ART_VORGABE_NEIN;
        return frage == ART_JA_NEIN || frage == ART_JA_NEIN_ABBRECHEN ? answer : IDOK;
    }
};
