#pragma once
// Jet tables made up in memory, for tests of the table mapping and of the access
// object: a row source (FakeTabelle) over QVariant rows and a file (FakeDatei) holding
// such tables by name. Values are QVariants: an invalid QVariant is Null, a double in a
// Datum column is the stored OLE day count, a QByteArray a binary value.

#include "core/db/JetTabellen.h"

#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>

struct FakeSpalte
{
    QString name;
    JetSpaltenArt art;
};

struct FakeTabellenDaten
{
    QList<FakeSpalte> spalten;
    QList<QVariantList> zeilen;
    bool beschaedigt = false;
};

class FakeTabelle : public JetZeilenQuelle
{
public:
    explicit FakeTabelle(FakeTabellenDaten daten)
        : m_d(std::move(daten))
    {
    }

    int Spalte(const QString& name) const override
    {
        for (int i = 0; i < m_d.spalten.size(); ++i)
            if (m_d.spalten[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    JetSpaltenArt Art(int spalte) const override { return m_d.spalten.value(spalte).art; }
    int SpaltenAnzahl() const override { return int(m_d.spalten.size()); }
    qint64 ZeilenAnzahl() const override { return m_d.zeilen.size(); }
    void Anfang() override { m_walk = m_aktuell = -1; }
    bool Naechste() override
    {
        m_aktuell = ++m_walk < m_d.zeilen.size() ? m_walk : -1;
        return m_aktuell >= 0;
    }
    bool Suche(int spalte, qint64 wert) override
    {
        m_aktuell = -1;
        for (int i = 0; i < m_d.zeilen.size(); ++i)
            if (m_d.zeilen[i].value(spalte).isValid() && m_d.zeilen[i].value(spalte).toLongLong() == wert) {
                m_aktuell = i;
                return true;
            }
        return false;
    }
    bool IstNull(int spalte) const override { return !wert(spalte).isValid(); }
    qint64 Ganzzahl(int spalte) const override { return wert(spalte).toLongLong(); }
    COleDateTime Datum(int spalte) const override
    {
        const QVariant v = wert(spalte);
        return v.isValid() ? COleDateTime(v.toDouble()) : COleDateTime::Null();
    }
    QString Text(int spalte) const override { return wert(spalte).toString(); }
    QByteArray Blob(int spalte) const override { return wert(spalte).toByteArray(); }
    bool Beschaedigt() const override { return m_d.beschaedigt; }

private:
    QVariant wert(int spalte) const
    {
        return m_aktuell >= 0 && spalte >= 0 ? m_d.zeilen[m_aktuell].value(spalte) : QVariant();
    }

    FakeTabellenDaten m_d;
    int m_walk = -1;
    int m_aktuell = -1;
};

class FakeDatei : public JetTabellenQuelle
{
public:
    int version = 3; ///< 3 or 4
    QMap<QString, FakeTabellenDaten> tabellen; // by name as the file spells it
    QStringList unlesbar; // present, but their definition is damaged

    int JetVersion() const override { return version; }
    bool HatTabelle(const QString& name) const override { return finde(name) != tabellen.cend(); }
    std::unique_ptr<JetZeilenQuelle> Tabelle(const QString& name) override
    {
        const auto it = finde(name);
        if (it == tabellen.cend() || unlesbar.contains(it.key()))
            return nullptr;
        return std::make_unique<FakeTabelle>(*it);
    }

private:
    QMap<QString, FakeTabellenDaten>::const_iterator finde(const QString& name) const
    {
        for (auto it = tabellen.cbegin(); it != tabellen.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it;
        return tabellen.cend();
    }
};
