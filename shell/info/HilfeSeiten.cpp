/*
 * Turns the menus of a live menu bar into HTML help pages. MenueVon copies the visible entries
 * into a tree of MENU_EINTRAG with the help of the recursive eintraegeVon. The constructor keeps
 * that tree, and Seite later maps a page name to the topics page, the short help or one menu's
 * table, whose rows zeilen writes. A menu's index in m_menue is the number in its page name, so
 * the links from Inhalt and the names Seite accepts must both follow the format of MenueSeite.
 */
#include "shell/info/HilfeSeiten.h"

#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/info/KurzhilfeBilder.h"

#include <QtCore/QStringList>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString kKopf = u"<html><head><meta charset=\"utf-8\"></head><body style=\"font-family: Arial\">"_s;
const QString kFuss = u"</body></html>"_s;

QString zurueck()
{
    return u"<p><a href=\"%1\">Hilfethemen</a></p>"_s.arg(CHilfeSeiten::kInhalt);
}

// Calls itself for each sub-menu. A sub-menu whose list comes back empty is dropped, so it leaves
// no heading without content behind.
QList<MENU_EINTRAG> eintraegeVon(const QMenu& menu)
{
    QList<MENU_EINTRAG> eintraege;
    for (const QAction* pAktion : menu.actions()) {
        if (!pAktion->isVisible())
            continue;
        MENU_EINTRAG e;
        if (pAktion->isSeparator()) {
            eintraege.append(e);
            continue;
        }
        e.strText = pAktion->text();
        // Keys the item's text does not name (the accelerators on the window) follow a tab.
        if (!e.strText.contains(u'\t') && !pAktion->shortcuts().isEmpty()) {
            QStringList tasten;
            for (const QKeySequence& taste : pAktion->shortcuts())
                tasten.append(taste.toString(QKeySequence::NativeText));
            // An item "&Laden" with the shortcuts F3 and F4 becomes "&Laden", a tab and "F3, F4";
            // OhneMarken later splits the text at that tab.
            e.strText += u'\t' + tasten.join(u", "_s);
        }
        if (const QMenu* pUnter = pAktion->menu()) {
            e.untermenue = eintraegeVon(*pUnter);
            if (e.untermenue.isEmpty())
                continue;
        } else {
            // toUInt reports failure for an action without data. Id 0 is refused too, because an
            // entry with id 0 and no sub-menu stands for a separator.
            bool bOk = false;
            e.nID = pAktion->data().toUInt(&bOk);
            if (!bOk || e.nID == 0)
                continue;
        }
        eintraege.append(e);
    }
    return eintraege;
}

// Appends to the caller's string, so nested sub-menus end up as further rows of the same table,
// after their heading, and not as tables of their own.
void zeilen(const QList<MENU_EINTRAG>& eintraege, QString& html)
{
    for (const MENU_EINTRAG& e : eintraege) {
        if (!e.untermenue.isEmpty()) {
            // The marks are removed before the escaping. The other way round, OhneMarken would
            // take the "&" out of "&amp;" and "&lt;".
            html += u"<tr><td colspan=\"3\"><b>%1</b></td></tr>"_s.arg(
                CHilfeSeiten::OhneMarken(e.strText).toHtmlEscaped());
            zeilen(e.untermenue, html);
            continue;
        }
        // Separators make no row.
        if (e.nID == 0)
            continue;
        QString strTaste;
        const QString strText = CHilfeSeiten::OhneMarken(e.strText, &strTaste);
        const QString strPrompt = CBarResources::SplitPromptTip(StringTable::load(int(e.nID))).first;
        // One arg call with three values replaces the markers in a single pass, so a "%2" inside a
        // menu text stays as it is. Chained calls would replace it.
        html += u"<tr><td>%1</td><td>%2</td><td>%3</td></tr>"_s.arg(
            strText.toHtmlEscaped(), strTaste.toHtmlEscaped(), strPrompt.toHtmlEscaped());
    }
}

} // namespace

QString CHilfeSeiten::MenueSeite(int nMenue)
{
    return u"menue%1.html"_s.arg(nMenue);
}

// Numbers are given after the filtering: from menu A, a separator and menu B, B gets index 1 and
// the page "menue1.html". A menu without entries drops out here as well.
CHilfeSeiten::CHilfeSeiten(QList<MENU_EINTRAG> menue)
{
    for (MENU_EINTRAG& e : menue)
        if (!e.untermenue.isEmpty())
            m_menue.append(std::move(e));
}

QString CHilfeSeiten::Seite(const QString& strName) const
{
    if (strName.compare(kInhalt, Qt::CaseInsensitive) == 0)
        return Inhalt();
    if (strName.compare(kKurzhilfe, Qt::CaseInsensitive) == 0)
        return CKurzhilfeBilder::Seite(Res::IDR_HTML_KURZHILFE);
    const QString strVorne = u"menue"_s;
    const QString strHinten = u".html"_s;
    if (!strName.startsWith(strVorne, Qt::CaseInsensitive)
        || !strName.endsWith(strHinten, Qt::CaseInsensitive))
        return {};
    // "menue12.html" has 12 characters; less 5 in front and 5 behind, 2 remain: "12". For
    // "menue.html" nothing remains, and toInt fails.
    const QString strNummer
        = strName.mid(strVorne.size(), strName.size() - strVorne.size() - strHinten.size());
    bool bOk = false;
    const int nMenue = strNummer.toInt(&bOk);
    // Only the name MenueSeite gives: digits, no sign, no leading zero.
    if (!bOk || strNummer != QString::number(nMenue) || nMenue < 0 || nMenue >= m_menue.size())
        return {};
    return Menue(nMenue);
}

QString CHilfeSeiten::Inhalt() const
{
    QString html = kKopf;
    html += u"<h2>Hilfethemen</h2>"_s;
    html += u"<p><a href=\"%1\">Kurzhilfe</a>: die ersten Schritte mit der Korvinax.</p>"_s.arg(kKurzhilfe);
    html += u"<p>Die Befehle der Menüs mit ihren Tasten und Beschreibungen:</p><ul>"_s;
    for (int n = 0; n < m_menue.size(); ++n) {
        html += u"<li><a href=\"%1\">Menü %2</a></li>"_s.arg(
            MenueSeite(n), OhneMarken(m_menue[n].strText).toHtmlEscaped());
    }
    html += u"</ul>"_s + kFuss;
    return html;
}

// Does not check nMenue: it must be an index of m_menue, which Seite makes sure of before the
// call.
QString CHilfeSeiten::Menue(int nMenue) const
{
    const MENU_EINTRAG& menu = m_menue[nMenue];
    QString html = kKopf + zurueck();
    html += u"<h2>Menü %1</h2>"_s.arg(OhneMarken(menu.strText).toHtmlEscaped());
    html += u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
            u"<tr><th align=\"left\">Befehl</th><th align=\"left\">Taste</th>"
            u"<th align=\"left\">Beschreibung</th></tr>"_s;
    zeilen(menu.untermenue, html);
    html += u"</table>"_s + kFuss;
    return html;
}

QList<MENU_EINTRAG> CHilfeSeiten::MenueVon(const QMenuBar& bar)
{
    QList<MENU_EINTRAG> menue;
    for (const QAction* pAktion : bar.actions()) {
        const QMenu* pMenu = pAktion->menu();
        if (!pMenu || !pAktion->isVisible())
            continue;
        MENU_EINTRAG e;
        e.strText = pAktion->text();
        e.untermenue = eintraegeVon(*pMenu);
        menue.append(e);
    }
    return menue;
}

// Cuts at the first tab, then drops the marks from the part before it. "&Text && Bild" gives "Text
// & Bild"; without a tab, pTaste receives an empty string.
QString CHilfeSeiten::OhneMarken(const QString& strText, QString* pTaste)
{
    const qsizetype nTab = strText.indexOf(u'\t');
    if (pTaste)
        *pTaste = nTab < 0 ? QString() : strText.mid(nTab + 1);
    const QString strVorne = nTab < 0 ? strText : strText.left(nTab);
    QString strLesbar;
    strLesbar.reserve(strVorne.size());
    for (qsizetype i = 0; i < strVorne.size(); ++i) {
        if (strVorne[i] == u'&') {
            if (i + 1 < strVorne.size() && strVorne[i + 1] == u'&') {
                strLesbar += u'&';
                // Skips the second mark of the pair, so that it is not taken for the start of
                // another. "&&&A" thus gives "&A": the pair leaves one "&", the third mark goes.
                ++i;
            }
            continue;
        }
        strLesbar += strVorne[i];
    }
    return strLesbar;
}
