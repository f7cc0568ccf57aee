#pragma once
// Writes small icon libraries for the tests: 16-bit (NE, as ".icl" files are) and 32-bit (PE)
// modules with group-icon and icon resources, their images DIBs of 1, 4, 8 and 32 bits with AND
// masks, or PNG-compressed. The pixels follow a pattern of the image's seed, so every image of a
// library differs. Also returns where each header field lies, for the damage tests.

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtGui/QImage>

namespace IconFixture {

struct Bild
{
    int nKante = 32;
    int nBits = 32; ///< 1, 4, 8, 32; 0 = PNG of 32 bits
    int nSaat = 0;
};
using Gruppe = QList<Bild>;

inline void u16(QByteArray& b, quint32 n)
{
    b.append(char(n & 0xFF));
    b.append(char((n >> 8) & 0xFF));
}
inline void u32(QByteArray& b, quint32 n)
{
    u16(b, n & 0xFFFF);
    u16(b, n >> 16);
}
inline void setzeU16(QByteArray& b, qsizetype p, quint32 n)
{
    b[p] = char(n & 0xFF);
    b[p + 1] = char((n >> 8) & 0xFF);
}
inline void setzeU32(QByteArray& b, qsizetype p, quint32 n)
{
    setzeU16(b, p, n & 0xFFFF);
    setzeU16(b, p + 2, n >> 16);
}

/// The colour of pixel (x, y) of an image of seed `s` (ARGB; alpha varies for 32 bits).
inline QRgb Farbe(int x, int y, int s, bool bAlpha)
{
    const int r = (x * 37 + s * 53) & 0xFF;
    const int g = (y * 29 + s * 17) & 0xFF;
    const int b = ((x + y) * 11 + s * 71) & 0xFF;
    const int a = bAlpha ? ((x * 7 + y * 13 + s) % 4 == 0 ? 0 : 64 + ((x * y + s) & 0xBF)) : 0xFF;
    return qRgba(r, g, b, a);
}
/// Masked pixels of the DIBs of fewer than 32 bits.
inline bool Maskiert(int x, int y)
{
    return x == y || x + 1 == y;
}

/// The bytes of one icon image.
inline QByteArray BildDaten(const Bild& bild)
{
    const int n = bild.nKante;
    if (bild.nBits == 0) {
        QImage png(n, n, QImage::Format_ARGB32);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                png.setPixel(x, y, Farbe(x, y, bild.nSaat, true));
        QByteArray daten;
        QBuffer puffer(&daten);
        puffer.open(QIODevice::WriteOnly);
        png.save(&puffer, "PNG");
        return daten;
    }
    const int nBits = bild.nBits;
    QByteArray b;
    u32(b, 40);
    u32(b, quint32(n));
    u32(b, quint32(n * 2));
    u16(b, 1);
    u16(b, quint32(nBits));
    u32(b, 0);
    const int nFarbZeile = ((n * nBits + 31) / 32) * 4;
    const int nMaskZeile = ((n + 31) / 32) * 4;
    u32(b, quint32((nFarbZeile + nMaskZeile) * n));
    u32(b, 0);
    u32(b, 0);
    u32(b, 0);
    u32(b, 0);
    const int nPalette = nBits <= 8 ? 1 << nBits : 0;
    for (int i = 0; i < nPalette; ++i) {
        const QRgb c = Farbe(i, i * 3, bild.nSaat, false);
        b.append(char(qBlue(c)));
        b.append(char(qGreen(c)));
        b.append(char(qRed(c)));
        b.append(char(0));
    }
    for (int y = n - 1; y >= 0; --y) {
        QByteArray zeile(nFarbZeile, '\0');
        for (int x = 0; x < n; ++x) {
            if (nBits == 32) {
                const QRgb c = Farbe(x, y, bild.nSaat, true);
                zeile[x * 4] = char(qBlue(c));
                zeile[x * 4 + 1] = char(qGreen(c));
                zeile[x * 4 + 2] = char(qRed(c));
                zeile[x * 4 + 3] = char(qAlpha(c));
            } else {
                const int nIndex = (x + y * 3 + bild.nSaat) % nPalette;
                const int nBit = x * nBits;
                const int nShift = 8 - nBits - (nBit % 8);
                zeile[nBit / 8] = char(quint8(zeile[nBit / 8]) | quint8(nIndex << nShift));
            }
        }
        b.append(zeile);
    }
    for (int y = n - 1; y >= 0; --y) {
        QByteArray zeile(nMaskZeile, '\0');
        for (int x = 0; x < n; ++x)
            if (nBits != 32 && Maskiert(x, y))
                zeile[x / 8] = char(quint8(zeile[x / 8]) | quint8(0x80 >> (x % 8)));
        b.append(zeile);
    }
    return b;
}

/// A group-icon resource over icon ids from `nErsteId`.
inline QByteArray GruppenDaten(const Gruppe& gruppe, const QList<QByteArray>& bilder, int nErsteId)
{
    QByteArray b;
    u16(b, 0);
    u16(b, 1);
    u16(b, quint32(gruppe.size()));
    for (int i = 0; i < gruppe.size(); ++i) {
        const Bild& bild = gruppe[i];
        const int nBits = bild.nBits == 0 ? 32 : bild.nBits;
        b.append(char(bild.nKante >= 256 ? 0 : bild.nKante));
        b.append(char(bild.nKante >= 256 ? 0 : bild.nKante));
        b.append(char(nBits < 8 ? 1 << nBits : 0));
        b.append(char(0));
        u16(b, 1);
        u16(b, quint32(nBits));
        u32(b, quint32(bilder[i].size()));
        u16(b, quint32(nErsteId + i));
    }
    return b;
}

/// Resources of both kinds: icons (type 3) with ids from 1, then the groups (type 14).
struct Ressourcen
{
    QList<QByteArray> icons;
    QList<QByteArray> gruppen;
};
inline Ressourcen Sammle(const QList<Gruppe>& gruppen)
{
    Ressourcen r;
    for (const Gruppe& g : gruppen) {
        QList<QByteArray> bilder;
        for (const Bild& bild : g)
            bilder.append(BildDaten(bild));
        r.gruppen.append(GruppenDaten(g, bilder, int(r.icons.size()) + 1));
        r.icons.append(bilder);
    }
    return r;
}

inline QByteArray DosKopf()
{
    QByteArray b(0x40, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    setzeU32(b, 0x3C, 0x40);
    return b;
}

/// A 16-bit module (the layout of ".icl" files) with alignment shift `nShift`.
inline QByteArray NeBibliothek(const QList<Gruppe>& gruppen, int nShift = 4)
{
    const Ressourcen r = Sammle(gruppen);
    QByteArray b = DosKopf();
    const qsizetype nNe = b.size();
    QByteArray ne(0x40, '\0');
    ne[0] = 'N';
    ne[1] = 'E';
    b.append(ne);
    // The resource table right after the header.
    const qsizetype nTabelle = b.size();
    QByteArray t;
    u16(t, quint32(nShift));
    QList<qsizetype> offsetFelder; // within t, one per resource in the order icons, groups
    for (const auto& [nTyp, liste] : { std::pair { 0x8003u, &r.icons }, std::pair { 0x800Eu, &r.gruppen } }) {
        u16(t, nTyp);
        u16(t, quint32(liste->size()));
        u32(t, 0);
        for (int i = 0; i < liste->size(); ++i) {
            offsetFelder.append(t.size());
            u16(t, 0);
            u16(t, 0);
            u16(t, 0x1C30);
            u16(t, 0x8000u | quint32(i + 1));
            u32(t, 0);
        }
    }
    u16(t, 0);
    t.append(char(0)); // no resource names
    const qsizetype nNamen = nTabelle + t.size();
    QByteArray namen;
    namen.append(char(4));
    namen.append("ICON");
    u16(namen, 0);
    namen.append(char(0));
    b.append(t);
    b.append(namen);
    const qsizetype nEnde = b.size() - nNe;
    setzeU16(b, nNe + 0x24, quint32(nTabelle - nNe));
    setzeU16(b, nNe + 0x26, quint32(nNamen - nNe));
    setzeU16(b, nNe + 0x28, quint32(nEnde)); // module references: none
    setzeU16(b, nNe + 0x2A, quint32(nEnde)); // imported names: none
    setzeU16(b, nNe + 0x04, quint32(nEnde)); // entry table: empty
    setzeU32(b, nNe + 0x2C, quint32(b.size())); // non-resident names
    b.append(char(0));
    b[nNe + 0x36] = char(2); // Windows
    // The data, each on an alignment unit.
    const qsizetype nEinheit = qsizetype(1) << nShift;
    int nFeld = 0;
    for (const QList<QByteArray>* liste : { &r.icons, &r.gruppen })
        for (const QByteArray& daten : *liste) {
            while (b.size() % nEinheit)
                b.append(char(0));
            const qsizetype nFeldPos = nTabelle + offsetFelder[nFeld++];
            setzeU16(b, nFeldPos, quint32(b.size() >> nShift));
            setzeU16(b, nFeldPos + 2, quint32((daten.size() + nEinheit - 1) >> nShift));
            b.append(daten);
        }
    while (b.size() % nEinheit)
        b.append(char(0));
    return b;
}

/// A 32-bit module with one ".rsrc" section holding the resources.
inline QByteArray PeBibliothek(const QList<Gruppe>& gruppen)
{
    const Ressourcen r = Sammle(gruppen);
    constexpr quint32 kRva = 0x1000;
    constexpr quint32 kRoh = 0x200;
    // The resource section: root, two type directories, a language directory and a data entry
    // per resource, then the data.
    const int nIcons = int(r.icons.size());
    const int nGruppen = int(r.gruppen.size());
    QByteArray s;
    auto verzeichnis = [&](int nEintraege) {
        const qsizetype p = s.size();
        s.append(QByteArray(12, '\0'));
        u16(s, 0);
        u16(s, quint32(nEintraege));
        s.append(QByteArray(nEintraege * 8, '\0'));
        return p;
    };
    const qsizetype nWurzel = verzeichnis(2);
    const qsizetype nIconTyp = verzeichnis(nIcons);
    const qsizetype nGruppenTyp = verzeichnis(nGruppen);
    setzeU32(s, nWurzel + 16, 3);
    setzeU32(s, nWurzel + 20, 0x80000000u | quint32(nIconTyp));
    setzeU32(s, nWurzel + 24, 14);
    setzeU32(s, nWurzel + 28, 0x80000000u | quint32(nGruppenTyp));
    QList<qsizetype> datenEintraege;
    for (const auto& [nTyp, liste] :
        { std::pair { nIconTyp, &r.icons }, std::pair { nGruppenTyp, &r.gruppen } })
        for (int i = 0; i < liste->size(); ++i) {
            const qsizetype nSprache = verzeichnis(1);
            setzeU32(s, nTyp + 16 + i * 8, quint32(i + 1));
            setzeU32(s, nTyp + 20 + i * 8, 0x80000000u | quint32(nSprache));
            setzeU32(s, nSprache + 16, 1033);
            datenEintraege.append(nSprache);
        }
    int nDaten = 0;
    for (const QList<QByteArray>* liste : { &r.icons, &r.gruppen })
        for (const QByteArray& daten : *liste) {
            const qsizetype nEintrag = s.size();
            s.append(QByteArray(16, '\0'));
            setzeU32(s, datenEintraege[nDaten++] + 20, quint32(nEintrag));
            while (s.size() % 4)
                s.append(char(0));
            setzeU32(s, nEintrag, kRva + quint32(s.size()));
            setzeU32(s, nEintrag + 4, quint32(daten.size()));
            s.append(daten);
        }
    const quint32 nVirtuell = quint32(s.size());
    while (s.size() % 0x200)
        s.append(char(0));

    QByteArray b = DosKopf();
    b.append("PE\0\0", 4);
    u16(b, 0x14C);
    u16(b, 1);
    u32(b, 0);
    u32(b, 0);
    u32(b, 0);
    u16(b, 0xE0);
    u16(b, 0x2102);
    const qsizetype nOpt = b.size();
    b.append(QByteArray(0xE0, '\0'));
    setzeU16(b, nOpt, 0x10B);
    setzeU32(b, nOpt + 28, 0x10000000u); // image base
    setzeU32(b, nOpt + 32, 0x1000); // section alignment
    setzeU32(b, nOpt + 36, 0x200); // file alignment
    setzeU16(b, nOpt + 40, 4);
    setzeU16(b, nOpt + 48, 4);
    setzeU32(b, nOpt + 56, kRva + ((nVirtuell + 0xFFF) & ~0xFFFu)); // size of image
    setzeU32(b, nOpt + 60, kRoh); // size of headers
    setzeU16(b, nOpt + 68, 2); // GUI
    setzeU32(b, nOpt + 92, 16);
    setzeU32(b, nOpt + 96 + 16, kRva);
    setzeU32(b, nOpt + 96 + 20, nVirtuell);
    QByteArray sektion(40, '\0');
    sektion.replace(0, 5, ".rsrc");
    setzeU32(sektion, 8, nVirtuell);
    setzeU32(sektion, 12, kRva);
    setzeU32(sektion, 16, quint32(s.size()));
    setzeU32(sektion, 20, kRoh);
    setzeU32(sektion, 36, 0x40000040u);
    b.append(sektion);
    b.append(QByteArray(kRoh - b.size(), '\0'));
    b.append(s);
    return b;
}

/// The groups the comparison with the outside readers uses: one entry each for 32 and 16.
inline QList<Gruppe> VergleichsGruppen()
{
    return {
        { { 32, 1, 1 }, { 16, 4, 2 } },
        { { 32, 8, 3 }, { 16, 32, 4 } },
        { { 32, 32, 5 }, { 16, 8, 6 } },
        { { 32, 4, 7 }, { 16, 1, 8 } },
    };
}

} // namespace IconFixture
