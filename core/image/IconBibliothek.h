#pragma once
// CIconBibliothek reads the icons of an icon library (".icl") or any other 16-bit (NE) or 32-bit
// (PE) Windows module: the group-icon resources (type 14) and the icon images (type 3) they name.
// Linux has no system extraction, so both executable formats are read here.
//
// Counting follows the usual extraction: one icon per group-icon resource, in the order the
// module lists them. For a wanted size (32 or 16 pixels) the group's entry of the closest size is
// taken, among those the deepest colour; its image (a DIB with AND mask or a PNG) is put into an
// in-memory ".ico" and decoded by Qt's ICO reader, then scaled to exactly the wanted size when
// the entry has another size.
//
// The file is read whole (at most kMaxDateiGroesse) and parsed through bounds-checked views:
// every offset, count and size is checked against the file before use, the resource tree is read
// to its three levels only (no loop can form), and an image is decoded only when its header
// announces a sane size whose pixels fit into the file and the decode budget. A damaged group or
// image gives a null image for that icon; a damaged table gives no icons.
//
// Thread-agnostic: an object is used by one thread at a time.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <cstdint>

class CIconBibliothek
{
public:
    /// Files above this size are refused.
    static constexpr qint64 kMaxDateiGroesse = qint64(64) << 20;
    /// Icon images wider or higher than this are refused (the largest icons are 256 pixels).
    static constexpr int kMaxSymbolKante = 1024;

    enum class Format { Unbekannt, NE, PE };

    /// One entry of a group: the image's size and colours and where its bytes lie in the file.
    struct Eintrag
    {
        int nBreite = 0; ///< 0 in the group stands for 256
        int nHoehe = 0;
        int nFarben = 0;
        int nPlanes = 0;
        int nBits = 0;
        quint32 nGroesseLaut = 0; ///< the size the group entry announces
        quint32 nID = 0;
        qint64 nOffset = -1; ///< of the icon image in the file; -1 when missing or damaged
        qint64 nLaenge = 0;
        /// The colour depth the choice compares: the bit count, else from the colour count.
        int Tiefe() const;
    };
    struct Gruppe
    {
        QList<Eintrag> eintraege; ///< empty when the group's data is damaged
    };

    /// Reads `strPfad`; false when it cannot be read, is too large or holds no readable table.
    bool Laden(const QString& strPfad);
    /// Parses `daten` (the whole file); false when no icon table can be read.
    bool Lesen(QByteArray daten);

    Format Art() const { return m_format; }
    /// The number of icons: the group-icon resources of the module.
    int Anzahl() const { return int(m_gruppen.size()); }
    const QList<Gruppe>& Gruppen() const { return m_gruppen; }

    /// The entry of group `nIndex` chosen for `nKante` pixels; -1 when there is none.
    int Waehle(int nIndex, int nKante) const;
    /// Icon `nIndex` at exactly `nKante` x `nKante` pixels (ARGB32); null when it cannot be read.
    QImage Symbol(int nIndex, int nKante) const;

private:
    bool LeseNE(qint64 nNe);
    bool LesePE(qint64 nPe);
    /// Parses a group-icon resource at [nOffset, nOffset + nLaenge); icon ids are resolved by
    /// `finde` (id -> offset and length, false when missing).
    template<typename Finder> Gruppe LeseGruppe(qint64 nOffset, qint64 nLaenge, const Finder& finde) const;

    QByteArray m_daten;
    Format m_format = Format::Unbekannt;
    QList<Gruppe> m_gruppen;
};
