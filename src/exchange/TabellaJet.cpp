/*
 * Reads tables of an Access database by running a separate program and decoding what it writes to
 * standard output. Leggi starts the program, waits for it under a time limit and turns the way it
 * ended into either bytes or a reason. The bytes are then checked for start mark, mode and end
 * mark, and for tables also the count, and an answer that fails is dropped whole. Accepted tables
 * stay in memory, so reading a cell touches neither the file nor the process.
 */
#include "exchange/TabellaJet.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "exchange/FlussoTabellaJet.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

const QString Origine = QStringLiteral("TabellaJet");

// A reading that has not ended by then is stopped: no file of an earlier
// program takes that long, and a crafted one must not hold the import.
constexpr int LimiteAttesa = 10 * 60 * 1000;

// The reader's answer: its output, or the reason it gives none.
struct Risposta
{
    QByteArray dati;
    QString motivo; // empty when the output is there
};

QString Interrotta(const QString &file)
{
    return QStringLiteral("La lettura del file %1 si è interrotta: il file è danneggiato o non è un database Access "
                          "leggibile.")
        .arg(file);
}

// Runs the reader with the arguments and waits for it, the event loop running
// when there is one.
Risposta Leggi(const QString &file, const QStringList &argomenti)
{
    const QFileInfo info(file);
    if (info.isSymLink() || !info.isFile())
        return {{}, QStringLiteral("Il file %1 non esiste o non è un file.").arg(file)};
    QProcess processo;
    processo.setProgram(TabellaJet::ProgrammaLettura());
    processo.setArguments(argomenti);
    // With an empty input the reader cannot sit waiting for data.
    processo.setStandardInputFile(QProcess::nullDevice());
    // The library's own notes on what it could not read are not the user's.
    processo.setStandardErrorFile(QProcess::nullDevice());
    processo.start();
    if (!processo.waitForStarted(-1))
        return {{},
                QStringLiteral("Impossibile avviare il programma di lettura dei database Access %1: %2")
                    .arg(processo.program(), CauseErrori::Processo(processo.error(), processo.program()))};
    // With an application object, a local event loop keeps timers and windows alive during the
    // wait; without one, the wait simply blocks.
    if (QCoreApplication::instance()) {
        QEventLoop attesa;
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&processo, &QProcess::finished, &attesa, &QEventLoop::quit);
        // The timer just kills the process. The loop ends through the finished signal that
        // follows, when the exit status is already settled.
        QObject::connect(&limite, &QTimer::timeout, &attesa, [&processo] { processo.kill(); });
        limite.start(LimiteAttesa);
        // The process may have ended before the signal was connected; the loop would then wait for
        // a signal already gone.
        if (processo.state() != QProcess::NotRunning)
            attesa.exec();
    } else if (!processo.waitForFinished(LimiteAttesa)) {
        processo.kill();
        // Waits for the killed process to be gone, so that the status read below is the final one.
        processo.waitForFinished(-1);
    }
    const QByteArray uscita = processo.readAllStandardOutput();
    // Tested first because an exit code means nothing after a crash. A reader killed at the time
    // limit ends here as well.
    if (processo.exitStatus() != QProcess::NormalExit)
        return {{}, Interrotta(file)};
    // With this exit code the output is the reason itself, cut at 2000 bytes. If it is empty, the
    // next test gives the general reason.
    if (processo.exitCode() == FlussoTabellaJet::RifiutoLettura && !uscita.isEmpty())
        return {{}, QString::fromUtf8(uscita.left(2000))};
    if (processo.exitCode() != 0)
        return {{}, Interrotta(file)};
    return {uscita, QString()};
}

bool Rifiuta(QString *motivo, const QString &perche)
{
    if (motivo)
        *motivo = perche;
    return false;
}

} // namespace

// A friend of TabellaJet, since it calls the private constructor and fills the private columns and
// rows.
class LetturaTabelleJet
{
public:
    // Reads the stream of the tables asked; false when it is not whole.
    static bool Decodifica(const QByteArray &dati, int attese, std::vector<std::unique_ptr<TabellaJet>> &tabelle)
    {
        QDataStream s(dati);
        // Must equal the version the reader writes with, because the encoding of Qt types changes
        // between versions.
        s.setVersion(FlussoTabellaJet::Versione);
        QByteArray inizio;
        quint8 modo = 0;
        qint32 quante = 0;
        s >> inizio >> modo >> quante;
        // The count must match the names asked, as the caller pairs tables with names by position.
        if (inizio != FlussoTabellaJet::Inizio || modo != FlussoTabellaJet::ModoTabelle || quante != attese)
            return false;
        // A failed stream goes on returning default values without an error, so the loops test its
        // status; otherwise a damaged count could keep them turning for up to two thousand million
        // rounds.
        for (int i = 0; i < quante && s.status() == QDataStream::Ok; ++i) {
            std::unique_ptr<TabellaJet> t(new TabellaJet);
            QString nome;
            qint32 colonne = 0;
            s >> nome >> colonne;
            // The bound matters because this number sizes the space reserved for a row.
            if (colonne < 0 || colonne > 4096)
                return false;
            for (int c = 0; c < colonne && s.status() == QDataStream::Ok; ++c) {
                TabellaOrigine::Colonna col;
                // Called by its qualified name, as lookup through the argument types would not
                // find an operator declared in FlussoTabellaJet.
                FlussoTabellaJet::operator>>(s, col);
                t->m_colonne << col;
            }
            qint32 righe = 0;
            s >> righe;
            if (righe < 0)
                return false;
            for (int r = 0; r < righe && s.status() == QDataStream::Ok; ++r) {
                QList<QVariant> riga;
                riga.reserve(colonne);
                // A row gets as many values as there are columns, so Valore can index it after
                // checking the column against m_colonne alone.
                for (int c = 0; c < colonne; ++c) {
                    QVariant v;
                    s >> v;
                    riga << v;
                }
                t->m_righe << riga;
            }
            tabelle.push_back(std::move(t));
        }
        QByteArray fine;
        s >> fine;
        // The end mark shows that the stream was not cut short, and atEnd refuses bytes left after
        // it.
        return s.status() == QDataStream::Ok && fine == FlussoTabellaJet::Fine && s.atEnd();
    }
};

TabellaJet::~TabellaJet() = default;

QString TabellaJet::ProgrammaLettura()
{
    // The application's folder is known to Qt once the application object exists; before that, the
    // link under /proc gives the executable's path on Linux.
    const QString cartella = QCoreApplication::instance()
                                 ? QCoreApplication::applicationDirPath()
                                 : QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    return cartella + QStringLiteral("/LettoreJet");
}

QStringList TabellaJet::Tabelle(const QString &file, QString *motivo)
{
    const Risposta r = Leggi(file, {FlussoTabellaJet::OpzioneElenco, file});
    if (!r.motivo.isEmpty()) {
        Rifiuta(motivo, r.motivo);
        return {};
    }
    QDataStream s(r.dati);
    s.setVersion(FlussoTabellaJet::Versione);
    QByteArray inizio, fine;
    quint8 modo = 0;
    QStringList nomi;
    s >> inizio >> modo >> nomi >> fine;
    // A list that fails these tests gives the same reason as a reader that broke off, and no
    // partial names.
    if (s.status() != QDataStream::Ok || inizio != FlussoTabellaJet::Inizio || modo != FlussoTabellaJet::ModoElenco ||
        fine != FlussoTabellaJet::Fine) {
        Rifiuta(motivo, Interrotta(file));
        return {};
    }
    return nomi;
}

std::vector<std::unique_ptr<TabellaJet>> TabellaJet::Apri(const QString &file, const QStringList &tabelle,
                                                          QString *motivo)
{
    const Risposta r = Leggi(file, QStringList{file} + tabelle);
    std::vector<std::unique_ptr<TabellaJet>> lette;
    if (!r.motivo.isEmpty()) {
        Rifiuta(motivo, r.motivo);
        return {};
    }
    // Decodifica may have stored some tables before failing; they are freed with the local vector.
    if (!LetturaTabelleJet::Decodifica(r.dati, int(tabelle.size()), lette)) {
        Rifiuta(motivo, Interrotta(file));
        return {};
    }
    return lette;
}

std::unique_ptr<TabellaJet> TabellaJet::Apri(const QString &file, const QString &tabella, QString *motivo)
{
    std::vector<std::unique_ptr<TabellaJet>> lette = Apri(file, QStringList{tabella}, motivo);
    // An empty vector means a refusal whose reason is already set; otherwise the count check has
    // left exactly one table.
    return lette.empty() ? nullptr : std::move(lette.front());
}

QVariant TabellaJet::Valore(int riga, int colonna) const
{
    if (riga < 0 || riga >= m_righe.size() || colonna < 0 || colonna >= m_colonne.size())
        throw Errore(CodiciErrore::FormatoNonRiconosciuto, QStringLiteral("Riga o colonna fuori dalla tabella."),
                     Origine);
    return m_righe.at(riga).at(colonna);
}
