#include "shell/views/HelperDrawThumbnail.h"

#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/ColorRef.h"

#include <QtCore/QRect>
#include <QtGui/QPainter>

namespace {

namespace Farben = SettingsKeys::Farben;

QColor farbeAus(qint32 nColorRef)
{
    const ColorRef ref { quint32(nColorRef) };
    return QColor(ref.red(), ref.green(), ref.blue());
}

QColor geteilt(const QColor& farbe, int nTeiler)
{
    return QColor(farbe.red() / nTeiler, farbe.green() / nTeiler, farbe.blue() / nTeiler);
}

/// A solid type keeps its brush for every cell; the others depend on the cell rectangle.
bool istFest(const BRUSHDATEN& daten)
{
    return daten.Typ == 6 || daten.Typ == 7;
}

} // namespace

CHelperDrawThumbnail::CHelperDrawThumbnail()
    : m_brushNormal(BRUSHDATEN::fromDefault(Farben::ThumbnailBrushDefault))
    , m_brushAuswahl(BRUSHDATEN::fromDefault(Farben::ThumbnailSelBrushDefault))
{
}

void CHelperDrawThumbnail::Init(QSize thumbEdge, PrivateProfile* ini)
{
    Free();
    PrivateProfile* profil = ini ? ini : CIniFile::ProgramProfile();
    const int nRandNormal
        = profil ? CIniFile::GetInt(*profil, Farben::RandNormal) : Farben::RandNormal.defaultValue;
    const int nRandAuswahl
        = profil ? CIniFile::GetInt(*profil, Farben::RandAusgewaehlt) : Farben::RandAusgewaehlt.defaultValue;
    m_penNormal = farbeAus(nRandNormal);
    m_penNormalDunkel = geteilt(m_penNormal, 3);
    m_penAuswahl = farbeAus(nRandAuswahl);
    m_penAuswahlDunkel = geteilt(m_penAuswahl, 2);

    // A missing or empty key leaves the default description in place.
    m_brushNormal = BRUSHDATEN::fromDefault(Farben::ThumbnailBrushDefault);
    m_brushAuswahl = BRUSHDATEN::fromDefault(Farben::ThumbnailSelBrushDefault);
    if (profil) {
        const QString section = QString::fromLatin1(Farben::Section);
        CPinsel::ReadWriteBRUSHDATEN(
            true, &m_brushNormal, *profil, section, QString::fromLatin1(Farben::ThumbnailBrush.key));
        CPinsel::ReadWriteBRUSHDATEN(
            true, &m_brushAuswahl, *profil, section, QString::fromLatin1(Farben::ThumbnailSelBrush.key));
    }
    const QRect rect(QPoint(0, 0), thumbEdge);
    if (istFest(m_brushNormal))
        m_pBrushNormal = CPinsel::CreateBrush(m_brushNormal, rect);
    if (istFest(m_brushAuswahl))
        m_pBrushAuswahl = CPinsel::CreateBrush(m_brushAuswahl, rect);
    m_bInitialisiert = true;
}

void CHelperDrawThumbnail::Free()
{
    m_vorlage[0] = Vorlage();
    m_vorlage[1] = Vorlage();
    m_penNormal = m_penNormalDunkel = m_penAuswahl = m_penAuswahlDunkel = QColor();
    m_pBrushNormal.reset();
    m_pBrushAuswahl.reset();
    m_bInitialisiert = false;
}

void CHelperDrawThumbnail::DrawZelle(
    QPainter& painter, const QRect& rect, bool bAusgewaehlt, int nRahmen) const
{
    if (!m_bInitialisiert)
        return;
    const std::optional<QBrush>& fest = bAusgewaehlt ? m_pBrushAuswahl : m_pBrushNormal;
    if (fest) {
        painter.fillRect(rect, *fest);
    } else {
        // Laid out over this cell only and gone when the cell is drawn.
        const std::optional<QBrush> zelle
            = CPinsel::CreateBrush(bAusgewaehlt ? m_brushAuswahl : m_brushNormal, rect);
        if (zelle)
            painter.fillRect(rect, *zelle);
    }
    if (bAusgewaehlt)
        DrawRahmen(painter, m_penAuswahlDunkel, m_penAuswahl, rect.x(), rect.y(), rect.width(), rect.height(),
            nRahmen);
    else
        DrawRahmen(painter, m_penNormalDunkel, m_penNormal, rect.x(), rect.y(), rect.width(), rect.height(),
            nRahmen);
}

const QImage* CHelperDrawThumbnail::ZellVorlage(
    bool bAusgewaehlt, QSize raster, QSize zelle, int nRahmen, const QColor& hintergrund) const
{
    // Textures keep their pattern aligned to the page, so each cell shows another part.
    if (!m_bInitialisiert || (bAusgewaehlt ? m_brushAuswahl : m_brushNormal).Typ == 8 || raster.isEmpty())
        return nullptr;
    Vorlage& vorlage = m_vorlage[bAusgewaehlt ? 1 : 0];
    if (vorlage.bild.isNull() || vorlage.raster != raster || vorlage.zelle != zelle
        || vorlage.nRahmen != nRahmen || vorlage.hintergrund != hintergrund.rgb()) {
        // Opaque, so drawing it is a plain copy of its rows.
        QImage bild(raster, QImage::Format_RGB32);
        bild.fill(hintergrund);
        QPainter painter(&bild);
        DrawZelle(painter, QRect(QPoint(0, 0), zelle), bAusgewaehlt, nRahmen);
        painter.end();
        vorlage = Vorlage { std::move(bild), raster, zelle, nRahmen, hintergrund.rgb() };
    }
    return &vorlage.bild;
}

void CHelperDrawThumbnail::DrawRahmen(
    QPainter& painter, const QColor& dunkel, const QColor& hell, int x, int y, int cx, int cy, int nRahmen)
{
    // Each line as the pixels a line call covers without its end point: left column going
    // up, top row going right (dark), right column going down, bottom row going left
    // (light), so the corners belong to the line that starts there.
    for (int k = 0; k < nRahmen; ++k) {
        const int w = cx - 2 * k;
        const int h = cy - 2 * k;
        if (w <= 0 || h <= 0)
            break;
        painter.fillRect(QRect(x, y + 1, 1, h), dunkel);
        painter.fillRect(QRect(x, y, w, 1), dunkel);
        painter.fillRect(QRect(x + w, y, 1, h), hell);
        painter.fillRect(QRect(x + 1, y + h, w, 1), hell);
        ++x;
        ++y;
    }
}
