/*
 * Sets up a throwaway data folder for company tests and reads its state back. The constructor
 * creates the tables and opens the shared archives, so the helpers that add companies and files
 * need a live object. The readers return plain string lists, which lets a test take a snapshot
 * before an operation and compare it whole afterwards. TieniAperta stands apart: it runs in a
 * child process and rebuilds the same paths from the root folder it is given.
 */
#include "support/AmbienteAziende.h"

#include "database/BloccoAzienda.h"
#include "database/mStruttureMDB.h"
#include "shell/Avvio.h"
#include "support/ArchiviGuasti.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdio>

using namespace AziendaDiProva;

AmbienteAziende::AmbienteAziende()
{
    mDittaInLinea::ValoreSessione(QString());
    ServiziAzienda::RileggiModalitaHub();
    ServiziAzienda::ImpostaCollegamentoSDI(false);
    CreaTabelle(cartelle);
    (void)MainModulo::ApriArchiviComuni();
    mDittaInLinea::ImpostaAziendaInLinea(QString());
    // Last, so that a test starts with nothing recorded from the set-up above.
    servizi.azzera();
}

AmbienteAziende::~AmbienteAziende()
{
    // The company goes before the other connections, and all of this before the members are
    // destroyed, because the temporary folder belongs to cartelle.
    mDittaInLinea::ChiudiAzienda(true, true);
    ChiudiTutto();
}

void AmbienteAziende::creaAzienda(const QString &cartella, const QString &nome, bool delega, bool attiva)
{
    // Building a database may move the current company path, so it is saved and put back: a
    // company already in line keeps its own.
    const QString slot = tg::Percorso(tg::PercorsoAzienda);
    QVERIFY(mStruttureMDB::StrutturaAzienda(cartella, QStringLiteral("Velmorasti"), true));
    tg::Percorso(tg::PercorsoAzienda, slot);
    InserisciRiga(cartelle.fileAzienda(cartella), QStringLiteral("DatiStudio"),
                  {{"Sigla", cartella},
                   {"Denominazione", nome},
                   {"DelegaCatalogo", delega},
                   {"AttivaFatturaPACatalogo", attiva}});
}

void AmbienteAziende::scriviFile(const QString &percorso, const QByteArray &contenuto)
{
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

QStringList AmbienteAziende::righeCatalogo() const
{
    QStringList righe;
    // A separate connection sees committed rows only, not what the program still has in a
    // transaction.
    SQLite::Database db(catalogo().toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement q(db, "SELECT Codice, Descrizione, Chiave, Delega, AttivaFatturaPA FROM ElencoAziende "
                            "ORDER BY Codice");
    while (q.executeStep())
        righe << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(QString::fromStdString(q.getColumn(0).getString()),
                          QString::fromStdString(q.getColumn(1).getString()),
                          QString::fromStdString(q.getColumn(2).getString()))
                     .arg(q.getColumn(3).getInt())
                     .arg(q.getColumn(4).getInt());
    return righe;
}

QStringList AmbienteAziende::vociDitte() const
{
    return QDir(ditte()).entryList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
}

QStringList AmbienteAziende::contenuto(const QString &fileDatabase)
{
    return AziendaDiProva::Contenuto(fileDatabase);
}

QStringList AmbienteAziende::testi(const QString &titolo) const
{
    QStringList t;
    for (const auto &m : servizi.messaggi)
        if (titolo.isEmpty() || m.titolo == titolo)
            t << m.testo;
    return t;
}

int AmbienteAziende::TieniAperta(const QString &radice, const QString &codice)
{
    // Settings of this process's own, apart from those of the parent test.
    Impostazioni::ReindirizzaInCartella(radice + QStringLiteral("impostazioni-altro"));
    const QString dati = radice + QStringLiteral("ARCHIVI.TQ/Velmorasti/");
    tg::Percorso(tg::PercorsoProgramma, radice + QStringLiteral("programma/"));
    tg::Percorso(tg::PercorsoArchivi, dati);
    tg::Percorso(tg::PercorsoDitte, dati + QStringLiteral("DIT/"));
    ServiziFinti servizi;
    if (!tg::ApriDatabase(tg::PercorsoProgramma, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle"),
                          radice + QStringLiteral("programma/")))
        return 2;
    mDittaInLinea::ImpostaAziendaInLinea(codice);
    mDittaInLinea::ApriAzienda(false);
    if (mDittaInLinea::CodiceAziendaInLinea() != codice)
        return 3;
    std::printf("APERTA\n");
    // Output to a pipe is buffered in blocks; without the flush the parent would wait for the line
    // in vain.
    std::fflush(stdout);
    // Blocks until the parent closes its end of the pipe; what arrives before that is ignored.
    while (std::getchar() != EOF) {
    }
    mDittaInLinea::ChiudiAzienda(true, true);
    return 0;
}

QStringList AmbienteAziende::albero(const QString &cartella, bool lContenuto)
{
    QStringList righe;
    QDirIterator it(cartella, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        if (f.fileName() == BloccoAzienda::NomeFile)
            continue;
        // Relative paths let a folder be compared with itself after a rename.
        const QString relativo = QDir(cartella).relativeFilePath(f.filePath());
        if (f.isDir())
            righe << relativo + QLatin1Char('/');
        else if (!lContenuto)
            righe << relativo;
        else
            righe << relativo + QLatin1Char(' ') +
                         QString::fromLatin1(
                             QCryptographicHash::hash(ArchiviGuasti::Contenuto(f.filePath()), QCryptographicHash::Sha1)
                                 .toHex());
    }
    // QDirIterator promises no order, so lists are comparable only once sorted.
    righe.sort();
    return righe;
}
