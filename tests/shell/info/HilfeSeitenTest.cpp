// The help's pages made from a menu: the topics link every menu and the short help, each
// menu's page lists its commands with keys and the prompts of the string table, sub-menus as
// groups; names that are no page give nothing. A live menu bar is read as it is now.

#include "shell/info/HilfeSeiten.h"

#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtGui/QTextDocument>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a plain command; its sub-menu list stays empty.
MENU_EINTRAG befehl(unsigned nID, const QString& text)
{
    MENU_EINTRAG e;
    e.nID = nID;
    e.strText = text;
    return e;
}

// Builds a menu or sub-menu, which carries a text and children but is given no command number.
MENU_EINTRAG untermenue(const QString& text, QList<MENU_EINTRAG> eintraege)
{
    MENU_EINTRAG e;
    e.strText = text;
    e.untermenue = std::move(eintraege);
    return e;
}

// Lets Qt parse the HTML, so tests can compare the readable text without tags and entities.
QString text(const QString& html)
{
    QTextDocument dokument;
    dokument.setHtml(html);
    return dokument.toPlainText();
}

/// The rows of the page's table as "command|key|prompt", "#group" for a sub-menu's row.
QStringList zeilen(const QString& html)
{
    QStringList liste;
    QString rest = html;
    qsizetype n = 0;
    // Works through the rows from the top; after each one the searched text is cut at the row's
    // end, so the next search finds the following row.
    while ((n = rest.indexOf(u"<tr>"_s)) >= 0) {
        const qsizetype ende = rest.indexOf(u"</tr>"_s, n);
        QString zeile = rest.mid(n, ende - n);
        rest = rest.mid(ende);
        // Cell borders have to become bars before the tags are removed, or the cells would run
        // together. Empty cells keep their bars, so a command without key and prompt ends in "||".
        zeile.replace(u"</td><td>"_s, u"|"_s);
        // Only the start of the next header tag is kept, so a header cell may carry attributes;
        // the tag removal below takes the rest of it.
        zeile.replace(u"</th><th"_s, u"|<th"_s);
        zeile.replace(u"<td colspan=\"3\">"_s, u"#"_s);
        zeile.remove(QRegularExpression(u"<[^>]*>"_s));
        zeile.replace(u"&amp;"_s, u"&"_s);
        liste.append(zeile);
    }
    return liste;
}

// The position in this list is the number in the page name: "Datei" is menue0.html, "Bearbeiten"
// is menue1.html. The second menu holds a sub-menu, a key after a tab and a doubled ampersand, so
// one page covers these cases.
const QList<MENU_EINTRAG> kMenue = {
    untermenue(u"&Datei"_s, { befehl(Res::ID_EINSTELLUNGEN, u"&Einstellungen ..."_s), MENU_EINTRAG {} }),
    untermenue(u"&Bearbeiten"_s,
        { befehl(Res::ID_FELDANSICHT, u"Vergrößerte Feldansicht ..."_s),
            untermenue(u"Zwischen&ablage"_s, { befehl(Res::ID_NAECHSTES_BILD, u"&Nächstes Bild\tF7"_s) }),
            befehl(Res::ID_HELP_FINDER, u"Tom && Jerry"_s) }),
};

} // namespace

TEST(HilfeSeiten, TheTopicsLinkEveryMenuAndTheShortHelp)
{
    const CHilfeSeiten seiten(kMenue);
    const QString inhalt = seiten.Seite(CHilfeSeiten::kInhalt);
    EXPECT_TRUE(inhalt.contains(u"href=\"kurzhilfe.html\""_s));
    EXPECT_TRUE(inhalt.contains(u"<a href=\"menue0.html\">Menü Datei</a>"_s)) << qPrintable(inhalt);
    EXPECT_TRUE(inhalt.contains(u"<a href=\"menue1.html\">Menü Bearbeiten</a>"_s));
    // With two menus the numbers end at 1, so no link to a third page may appear.
    EXPECT_FALSE(inhalt.contains(u"menue2.html"_s));
    EXPECT_TRUE(text(inhalt).startsWith(u"Hilfethemen"_s));
    // The short help's own page, with its links to the program's commands.
    const QString kurz = seiten.Seite(u"KURZHILFE.html"_s);
    EXPECT_TRUE(kurz.contains(u"app:help"_s));
    EXPECT_TRUE(text(kurz).contains(u"Eine neue Datenbank können Sie mit"_s));
}

TEST(HilfeSeiten, AMenusPageListsItsCommandsWithKeysAndPrompts)
{
    const CHilfeSeiten seiten(kMenue);
    const QString html = seiten.Seite(CHilfeSeiten::MenueSeite(1));
    EXPECT_TRUE(html.contains(u"href=\"hilfethemen.html\""_s));
    EXPECT_TRUE(text(html).contains(u"Menü Bearbeiten"_s));
    // The header row comes first. The sub-menu becomes a group row followed by its own command on
    // the same page, and "&&" is read as one ampersand.
    EXPECT_EQ(zeilen(html),
        QStringList(
            { u"Befehl|Taste|Beschreibung"_s, u"Vergrößerte Feldansicht ...||Vergrößerte Feldansicht"_s,
                u"#Zwischenablage"_s, u"Nächstes Bild|F7|nächstes Bild anzeigen"_s, u"Tom & Jerry||"_s }))
        << qPrintable(html);
    const QString datei = seiten.Seite(u"menue0.html"_s);
    // Row 0 is the header, so the first command is at 1; value() gives an empty string if the row
    // is missing, and the comparison fails instead of the access.
    EXPECT_EQ(zeilen(datei).value(1), u"Einstellungen ...||Einstellen von Parametern"_s);
}

TEST(HilfeSeiten, NamesThatAreNoPageGiveNothing)
{
    const CHilfeSeiten seiten(kMenue);
    // A number past the last menu, a sign, a leading zero, a missing number, another ending and a
    // folder in front must each give an empty page.
    for (const QString& name : { u""_s, u"menue2.html"_s, u"menue-1.html"_s, u"menue01.html"_s,
             u"menue+1.html"_s, u"menue1.htm"_s, u"menue.html"_s, u"333.html"_s, u"../hilfethemen.html"_s })
        EXPECT_TRUE(seiten.Seite(name).isEmpty()) << qPrintable(name);
    // Upper and lower case make no difference, so this name still leads to the second menu's page.
    EXPECT_FALSE(seiten.Seite(u"MENUE1.HTML"_s).isEmpty());
}

TEST(HilfeSeiten, MenuTextsAreReadWithoutMarksAndKeys)
{
    struct Fall
    {
        const char16_t* text;
        const char16_t* lesbar;
        const char16_t* taste;
    };
    // A single "&" vanishes, even at the end, while "&&" stands for one real ampersand: in "&&&A"
    // the first two give "&" and the third marks the A. The text is split at its first tab, so a
    // second tab stays in the key part.
    const Fall faelle[] = {
        { u"&Datei", u"Datei", u"" },
        { u"Inf&o über Korvinax...", u"Info über Korvinax...", u"" },
        { u"Tom && Jerry", u"Tom & Jerry", u"" },
        { u"Alle Bilder markieren\tStrg+M", u"Alle Bilder markieren", u"Strg+M" },
        { u"Ende&", u"Ende", u"" },
        { u"&&&A\tF1\tF2", u"&A", u"F1\tF2" },
    };
    for (const Fall& f : faelle) {
        // Starts with a wrong value, to prove that the key is overwritten with an empty string
        // when the text has none.
        QString taste = u"vorher"_s;
        EXPECT_EQ(CHilfeSeiten::OhneMarken(QString::fromUtf16(f.text), &taste), QString::fromUtf16(f.lesbar));
        EXPECT_EQ(taste, QString::fromUtf16(f.taste)) << qPrintable(QString::fromUtf16(f.text));
    }
}

// A live menu bar: hidden items, empty sub-menus and separators stay out; keys of the window's
// accelerators join the text; an item taken out is gone from the next page.
TEST(HilfeSeiten, ALiveMenuBarIsReadAsItIsNow)
{
    QMenuBar bar;
    QMenu* datei = bar.addMenu(u"&Datei"_s);
    QAction* einstellungen = datei->addAction(u"&Einstellungen ..."_s);
    // The action's data carries the command number; "Ohne Nummer" below gets none and must
    // therefore be left out.
    einstellungen->setData(Res::ID_EINSTELLUNGEN);
    datei->addSeparator();
    QAction* versteckt = datei->addAction(u"Versteckt"_s);
    versteckt->setData(Res::ID_FELDANSICHT);
    versteckt->setVisible(false);
    QAction* ohneId = datei->addAction(u"Ohne Nummer"_s);
    Q_UNUSED(ohneId);
    datei->addMenu(u"Leer"_s);
    QAction* naechstes = datei->addAction(u"Nächstes Bild"_s);
    naechstes->setData(Res::ID_NAECHSTES_BILD);
    naechstes->setShortcut(QKeySequence(Qt::Key_F7));
    bar.addMenu(u"&Hilfe"_s)->addAction(u"&Hilfethemen ..."_s)->setData(Res::ID_HELP_FINDER);

    const QList<MENU_EINTRAG> menue = CHilfeSeiten::MenueVon(bar);
    // Stops the test here if a menu is missing, because the next lines index the list.
    ASSERT_EQ(menue.size(), 2);
    EXPECT_EQ(menue[0].strText, u"&Datei"_s);
    QStringList ids;
    for (const MENU_EINTRAG& e : menue[0].untermenue)
        ids.append(u"%1:%2"_s.arg(e.nID).arg(e.strText));
    // Of the seven entries three remain: the two numbered, visible commands and the separator,
    // which has number 0 and no text. The F7 shortcut is appended after a tab, the same form as in
    // a written menu text.
    EXPECT_EQ(ids, QStringList({ u"32775:&Einstellungen ..."_s, u"0:"_s, u"32785:Nächstes Bild\tF7"_s }));

    datei->removeAction(einstellungen);
    // The bar is read again here, since the list taken earlier still holds the removed command.
    const QString html = CHilfeSeiten(CHilfeSeiten::MenueVon(bar)).Seite(CHilfeSeiten::MenueSeite(0));
    EXPECT_FALSE(html.contains(u"Einstellungen"_s));
    EXPECT_TRUE(html.contains(u"Nächstes Bild"_s));
}
