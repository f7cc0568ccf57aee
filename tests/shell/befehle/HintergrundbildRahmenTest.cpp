// "Bild unter dem Mauszeiger als Hintergrundbild" (32860) through the real main window, offscreen,
// on a desktop that says it is GNOME, with GSettings on its keyfile backend in a private
// configuration folder (never the user's desktop): the picture under the mouse, not the selected
// one, becomes "Korvinax.bmp" beside the program INI and the keyfile's wallpaper; a picture wider
// than the screen asks how, one of the screen's proportions does not; an unknown desktop gets the
// message.

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/BefehlsIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"

#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QImageReader>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace {

class HintergrundbildRahmenTest : public apptest::AppFixture
{
protected:
    /// The screen as the dialog measures it: the primary screen in device pixels.
    static QSize Bildschirm()
    {
        const QScreen* p = QGuiApplication::primaryScreen();
        return QSize(qRound(p->geometry().width() * p->devicePixelRatio()),
            qRound(p->geometry().height() * p->devicePixelRatio()));
    }
    /// Picture 2 is twice as wide, for its height, as the screen.
    static QSize Breit() { return QSize(Bildschirm().width() / 2, Bildschirm().height() / 4); }
    /// "Urlaub" with picture 1 of the screen's proportions and picture 2 wider.
    void Urlaub()
    {
        const QSize schirm = Bildschirm();
        const QSize groessen[] = { schirm / 2, Breit() };
        const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 2, [&](int i, CBild& bild) {
            bild.SetBildSize(groessen[i - 1].width(), groessen[i - 1].height());
            bild.SetExtention(u"png");
        });
        m_tmp.mkdir(u"Bilder/Urlaub/0000"_s);
        for (int i = 1; i <= 2; ++i) {
            QImage bild(groessen[i - 1], QImage::Format_RGB32);
            bild.fill(i == 1 ? Qt::darkBlue : Qt::darkRed);
            ASSERT_TRUE(
                bild.save(m_tmp.file(u"Bilder/Urlaub/0000/%1.png"_s.arg(i, 4, 10, QLatin1Char('0')))));
        }
        urlaubEintragen(strPfad);
    }
    /// Right-clicks cell `k` as the user does before choosing from the context menu.
    void KontextAuf(qsizetype k)
    {
        CBildView* pView = m_pApp->Hauptfenster()->BildView();
        QTest::mouseClick(pView->viewport(), Qt::RightButton, {},
            pView->GetZellRect(k).center() - pView->GetScrollPosition());
        if (QWidget* pMenu = QApplication::activePopupWidget())
            pMenu->close();
        ASSERT_EQ(pView->GetKontextBild(), m_pApp->Dokument()->GetBilder()[k]);
    }
    QByteArray Keyfile() const { return TempTree::read(m_tmp.file(u"xdg/glib-2.0/settings/keyfile"_s)); }
    QString Bmp() const { return m_tmp.file(u"config/Korvinax/Korvinax.bmp"_s); }

    EnvGuard m_xdg { "XDG_CONFIG_HOME", m_tmp.mkdir(u"xdg"_s).toLocal8Bit() };
    EnvGuard m_backend { "GSETTINGS_BACKEND", QByteArray("keyfile") };
    EnvGuard m_desktop { "XDG_CURRENT_DESKTOP", QByteArray("GNOME") };
};

TEST_F(HintergrundbildRahmenTest, ThePictureUnderTheMouseBecomesTheWallpaper)
{
    Urlaub();
    starteFenster();
    klickeZelle(0); // the selected picture is the first; the mouse is on the second
    KontextAuf(1);
    QAction* pAktion = aktion(Res::ID_MAUS_HINTERGRUNDBILD);
    ASSERT_NE(pAktion, nullptr);
    ASSERT_TRUE(pAktion->isEnabled());
    QString strFrage;
    {
        DialogSchritte schritte;
        schritte.Bei<QDialog>("Hintergrundbild: nebeneinander", [&](QDialog& d) {
            strFrage = d.windowTitle();
            auto* pRadio = d.findChild<QRadioButton*>(u"ctl_1281"_s);
            ASSERT_NE(pRadio, nullptr);
            EXPECT_EQ(pRadio->text(),
                u"Originalgröße (%1 * %2) beibehalten, Bilder nebeneinander darstellen "_s
                    .arg(Breit().width())
                    .arg(Breit().height()));
            pRadio->click();
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_1"_s));
        });
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_EQ(strFrage, u"Hintergrundbild"_s);
    const QByteArray uri = QUrl::fromLocalFile(Bmp()).toString(QUrl::FullyEncoded).toUtf8();
    EXPECT_TRUE(Keyfile().contains("picture-uri='" + uri + "'")) << Keyfile().constData();
    EXPECT_TRUE(Keyfile().contains("picture-options='wallpaper'")) << Keyfile().constData();
    EXPECT_EQ(QImageReader(Bmp()).size(), Breit());
    EXPECT_EQ(QImageReader(Bmp()).format(), "bmp");
    EXPECT_NEAR(QImage(Bmp()).pixelColor(10, 10).red(), QColor(Qt::darkRed).red(), 2);

    // A picture of the screen's proportions is set at once, centred, at the screen's size.
    KontextAuf(0);
    aktion(Res::ID_MAUS_HINTERGRUNDBILD)->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Keyfile().contains("picture-options='centered'")) << Keyfile().constData();
    EXPECT_EQ(QImageReader(Bmp()).size(), Bildschirm());
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));

    // A desktop the program does not know: the message, and the setting stays.
    const QByteArray vorher = Keyfile();
    {
        EnvGuard unbekannt("XDG_CURRENT_DESKTOP", QByteArray("Unknown"));
        aktion(Res::ID_MAUS_HINTERGRUNDBILD)->trigger();
    }
    EXPECT_EQ(Keyfile(), vorher);
    EXPECT_EQ(boxen, QStringList { u"Diese Arbeitsoberfläche erlaubt kein Setzen des Hintergrundbildes."_s });
    beenden();
}

} // namespace
