#pragma once

// Surroundings of the start-up tests: a temporary folder with the user's
// home, temporary folder, data home and settings inside it, a program folder
// (path slot 0) with the location dialog's side-menu page and, on request,
// the code tables and the sample-company package of the build, and a driver
// that answers modal windows by their controls.

#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "shell/Avvio.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

class AmbienteAvvio
{
public:
    AmbienteAvvio()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        for (const char *c : {"home", "tmp", "dati-utente", "config", "programma", "impostazioni"})
            QDir().mkpath(radice() + QString::fromLatin1(c));
        qputenv("HOME", (radice() + QStringLiteral("home")).toLocal8Bit());
        qputenv("TMPDIR", (radice() + QStringLiteral("tmp")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (radice() + QStringLiteral("dati-utente")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (radice() + QStringLiteral("config")).toLocal8Bit());
        Impostazioni::ReindirizzaInCartella(radice() + QStringLiteral("impostazioni"));
        MainModulo::ImpostaCartellaProgramma(programma());
        Orologio::Imposta({});
        // The program folder with the location dialog's side-menu page, as
        // the start-up would find it.
        tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma, programma());
        QDir().mkpath(programma() + QStringLiteral("Menu"));
        QFile::copy(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu/mnuLocalizzazioneArchivi.HTM"),
                    programma() + QStringLiteral("Menu/mnuLocalizzazioneArchivi.HTM"));
    }
    ~AmbienteAvvio()
    {
        for (const QString &n : tqGestioneTabelle::NomiTabelleAperte())
            tqGestioneTabelle::ChiudiTabella(n);
        for (const QString &n : tqGestioneTabelle::NomiConnessioniAperte())
            tqGestioneTabelle::ChiudiDatabase(n);
        Orologio::Imposta({});
        MainModulo::ImpostaCartellaProgramma(QString());
    }

    QString radice() const { return m_dir->path() + QLatin1Char('/'); }
    QString programma() const { return radice() + QStringLiteral("programma/"); }
    QString home() const { return radice() + QStringLiteral("home/"); }

    // The code tables and the sample-company package that the build made.
    bool CopiaFileProgramma() const
    {
        const QString bin = QStringLiteral(VELMORASTI_BINARY_DIR) + QStringLiteral("/bin/");
        bool ok = true;
        for (const char *f : {"Tabelle.db", "VelmorastiDatiDemo.ovl"}) {
            const QString nome = QString::fromLatin1(f);
            QFile::remove(programma() + nome);
            ok = QFile::copy(bin + nome, programma() + nome) && ok;
        }
        return ok;
    }

    // Deletes what windows left for deletion.
    static void EliminaFinestreChiuse()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Answers the modal windows that appear, by their object name, each answer
// once and in order. Windows that nobody answers are rejected after a long
// wait, so that a test never hangs (the test then sees what it missed).
class RispostaModali : public QObject
{
public:
    using Azione = std::function<void(QWidget *)>;

    RispostaModali()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { controlla(); });
        m_timer.start();
    }

    void quando(const QString &nome, Azione azione) { m_attese.append({nome, std::move(azione)}); }
    // The modal windows seen, in order.
    QStringList viste;
    bool tutteRisposte() const { return m_attese.isEmpty(); }

private:
    void controlla()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            m_ultima = nullptr;
            return;
        }
        if (w != m_ultima) {
            m_ultima = w;
            viste << w->objectName();
            m_tempo.start();
        }
        if (!m_attese.isEmpty() && m_attese.first().first == w->objectName()) {
            const Azione azione = m_attese.takeFirst().second;
            m_ultima = nullptr;
            azione(w);
            return;
        }
        if (m_tempo.isValid() && m_tempo.elapsed() > 20000) {
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            else
                w->close();
        }
    }

    QTimer m_timer;
    QList<QPair<QString, Azione>> m_attese;
    QPointer<QWidget> m_ultima;
    QElapsedTimer m_tempo;
};
