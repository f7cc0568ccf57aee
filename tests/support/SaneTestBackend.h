#pragma once
// The scanner tests run against SANE's "test" backend alone: a private configuration folder
// (SANE_CONFIG_DIR, written here) names only that backend, so no real bus is probed. Its two
// devices are "test:0" and "test:1"; its pages are 80 x 100 mm, a feeder holds 10 of them.
//
// One SANE for the whole test process: the first test that needs it writes the configuration and
// loads the library (SANE reads the folder at sane_init), and it stays loaded until the process
// ends, so the program's own release never reaches sane_exit (which unloads the backend with a
// read buffer it keeps). Within one sane_init the backend keeps each device's options across
// close and open: every test starts with both devices set back to the options they had at first
// (those switched off at first included: the first test looks for them). Tests that cancel a
// scan midway still want a process of their own (see tests/admin/CMakeLists.txt).

#include "platform/sane/Scanner.h"
#include "tests/support/TempTree.h"

#include <QtCore/QList>
#include <QtCore/QVariant>
#include <cstdlib>
#include <utility>

class SaneTestBackend
{
public:
    SaneTestBackend() { prozess().zuruecksetzen(); }

private:
    struct Prozess
    {
        Prozess()
        {
            m_tmp.write(QStringLiteral("sane/dll.conf"), "test\n");
            m_tmp.write(QStringLiteral("sane/test.conf"), "number_of_devices 2\n");
            ::setenv("SANE_CONFIG_DIR", m_tmp.file(QStringLiteral("sane")).toLocal8Bit().constData(), 1);
            m_bGeladen = scanner::ScannerLibrary::acquire();
            if (!m_bGeladen)
                return;
            for (const QString& name : { QStringLiteral("test:0"), QStringLiteral("test:1") })
                m_geraete.append({ name, erkunden(name) });
        }

        /// An option's value as the device had it at first, and for one that was switched off
        /// then, the switch (another option and its value) that turns it on.
        struct Vorgabe
        {
            QString name;
            QVariant wert;
            QString schalter;
            QVariant schalterWert;
        };

        /// The values of every option of device `name`: those switched on at first, then those
        /// each other value of a switch (a list or a check box) turns on, the switch set back.
        static QList<Vorgabe> erkunden(const QString& name)
        {
            QList<Vorgabe> result;
            scanner::ScannerHandle handle;
            if (handle.open(name) != scanner::Status::Good)
                return result;
            const auto bekannt = [&result](const QString& option) {
                for (const Vorgabe& v : result)
                    if (v.name == option)
                        return true;
                return false;
            };
            const auto aufnehmen = [&](const QString& schalter, const QVariant& schalterWert) {
                for (const scanner::Option& o : handle.options()) {
                    const QVariant wert = handle.value(o.index);
                    if (wert.isValid() && o.settable && !o.name.isEmpty() && !bekannt(o.name))
                        result.append({ o.name, wert, schalter, schalterWert });
                }
            };
            aufnehmen(QString(), QVariant());
            const QList<Vorgabe> erste = result;
            for (const Vorgabe& v : erste) {
                const scanner::Option o = handle.option(v.name);
                QVariantList andere;
                if (o.type == scanner::Option::Type::Bool)
                    andere.append(!v.wert.toBool());
                else if (o.constraint == scanner::Option::Constraint::StringList)
                    for (const QString& text : o.strings)
                        if (text != v.wert.toString())
                            andere.append(text);
                for (const QVariant& anders : andere) {
                    handle.setValue(o.index, anders);
                    aufnehmen(v.name, anders);
                    handle.setValue(o.index, v.wert);
                }
            }
            return result;
        }

        void zuruecksetzen()
        {
            for (const auto& [name, vorgaben] : m_geraete) {
                scanner::ScannerHandle handle;
                if (handle.open(name) != scanner::Status::Good)
                    continue;
                const auto setzen = [&handle](const QString& option, const QVariant& wert) {
                    const scanner::Option o = handle.option(option);
                    if (o.index == 0 || !o.active || !o.settable || handle.value(o.index) == wert)
                        return false;
                    handle.setValue(o.index, wert);
                    return true;
                };
                // Options that were switched off at first keep their values while off: each is
                // set (switched on for it and back), then the rest is set until nothing differs.
                for (const Vorgabe& v : vorgaben) {
                    if (v.schalter.isEmpty() || setzen(v.name, v.wert) || handle.option(v.name).active)
                        continue;
                    const QVariant vorher = handle.value(handle.option(v.schalter).index);
                    setzen(v.schalter, v.schalterWert);
                    setzen(v.name, v.wert);
                    setzen(v.schalter, vorher);
                }
                for (int durchgang = 0; durchgang < 4; ++durchgang) {
                    bool bGeaendert = false;
                    for (const Vorgabe& v : vorgaben)
                        bGeaendert = setzen(v.name, v.wert) || bGeaendert;
                    if (!bGeaendert)
                        break;
                }
            }
        }

        TempTree m_tmp;
        bool m_bGeladen = false;
        QList<std::pair<QString, QList<Vorgabe>>> m_geraete;
    };

    static Prozess& prozess()
    {
        static Prozess p;
        return p;
    }
};
