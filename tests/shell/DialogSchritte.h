#pragma once
// The steps a test takes through the modal dialogs of the real main window, offscreen: step n
// runs once the active modal widget is of its dialog class, and works the dialog's controls as
// a user would. Shared by the end-to-end tests of the shell.

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

/// Answers modal dialogs in order: step n runs once the active modal widget passes its
/// test. Buttons are pressed from the dialog's own event loop, so a button that opens the
/// next dialog does not block the step list.
class DialogSchritte : public QObject
{
public:
    struct Schritt
    {
        const char* name;
        std::function<bool(QWidget&)> passt;
        std::function<void(QWidget&)> tun;
    };

    DialogSchritte()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &DialogSchritte::Pruefen);
        m_timer.start();
        m_uhr.start();
    }
    ~DialogSchritte() override
    {
        // A step list that got stuck must not leave a dialog open behind the test.
        while (QWidget* w = QApplication::activeModalWidget())
            w->close();
    }

    template<class Dialog> void Bei(const char* name, std::function<void(Dialog&)> tun)
    {
        m_schritte.push_back({ name, [](QWidget& w) { return qobject_cast<Dialog*>(&w) != nullptr; },
            [tun](QWidget& w) { tun(*qobject_cast<Dialog*>(&w)); } });
    }

    bool Fertig() const { return m_schritte.empty(); }
    QString Offen() const
    {
        return m_schritte.empty() ? QString() : QString::fromLatin1(m_schritte.front().name);
    }

    /// Presses `knopf` from the event loop.
    static void Druecken(QPushButton* knopf)
    {
        ASSERT_NE(knopf, nullptr);
        QTimer::singleShot(0, knopf, &QPushButton::click);
    }

private:
    void Pruefen()
    {
        // A dialog counts once it has been in front for two ticks: the one that closed has
        // then left its event loop, and its caller has gone on.
        QWidget* w = QApplication::activeModalWidget();
        const bool bNeu = w != m_pVorne;
        m_pVorne = w;
        if (m_schritte.empty() || !w || !w->isVisible() || bNeu)
            return Zeitgrenze(w);
        if (!m_schritte.front().passt(*w))
            return Zeitgrenze(w);
        const Schritt s = m_schritte.front();
        m_schritte.pop_front();
        m_pVorne = nullptr;
        m_uhr.restart();
        s.tun(*w);
    }
    /// Ten seconds without a step: the dialog in front is not the one expected; close it.
    void Zeitgrenze(QWidget* w)
    {
        if (w && m_uhr.elapsed() > 10000) {
            ADD_FAILURE() << "Dialog " << qPrintable(w->objectName()) << " kam statt Schritt "
                          << qPrintable(Offen());
            w->close();
            m_uhr.restart();
        }
    }

    QTimer m_timer;
    QElapsedTimer m_uhr;
    QPointer<QWidget> m_pVorne;
    std::deque<Schritt> m_schritte;
};
