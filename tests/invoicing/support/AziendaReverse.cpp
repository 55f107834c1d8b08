/*
 * Prepares a test company for importing received invoices: stylesheets copied into its program
 * folder, the received-files folder created and set as a path, and helpers that write register and
 * journal rows. The setup runs once in the constructor; svuota() then clears rows and messages
 * between tests, while files and folders stay as they are.
 */
#include "AziendaReverse.h"

#include "common/Connessione.h"
#include "common/tqGestioneStringhe.h"

#include <QDir>
#include <QFile>

namespace tg = tqGestioneTabelle;

const QString AziendaReverse::IdCodice = QStringLiteral("01234567897");

AziendaReverse::AziendaReverse()
{
    // The stylesheets the viewer applies, from the program folder.
    const QDir fogli(QStringLiteral(VELMORASTI_SOURCE_DIR "/resources/fogli"));
    // QFile::copy does not overwrite, so a name already present in the program folder also ends
    // the run here.
    for (const QString &n : fogli.entryList(QDir::Files))
        if (!QFile::copy(fogli.filePath(n), cartelle.programma() + n))
            qFatal("foglio di stile non copiato");
    QDir().mkpath(fattureRicevute());
    QDir().mkpath(lavoro());
    tg::Percorso(tg::PercorsoFattureFE, fattureRicevute());
}

qint32 AziendaReverse::voce(qint64 codice, const QString &ragioneSociale, const QString &partitaIva,
                            const QString &codiceFiscale)
{
    auto c = connessione();
    c->Esegui(
        QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, PartitaIva, CodiceFiscale) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {codice, ragioneSociale, tqGestioneStringhe::NormalizzaTesto(ragioneSociale, true), partitaIva, codiceFiscale});
    return c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

// For "a.xml" the package is "a.xml.zip".
void AziendaReverse::diario(const QString &nomeFileXml, bool xmlReverse, bool elaborato)
{
    // Each file in a received package of its own.
    auto c = connessione();
    c->Esegui(QStringLiteral("INSERT INTO DiarioFlussiSDI (NomeFileZip, TipoFlusso) VALUES (?, 2)"),
              {nomeFileXml + QStringLiteral(".zip")});
    // Taken before the detail insert, which would change the last rowid.
    const qint64 pacchetto = c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    c->Esegui(QStringLiteral("INSERT INTO DiarioFlussiSDIDettagli (IDDiarioFlussoSDI, NomeFileXml, XMLReverse, "
                             "Elaborato) VALUES (?, ?, ?, ?)"),
              {pacchetto, nomeFileXml, xmlReverse, elaborato});
}

// The trigger goes first, since one that refuses deletes would stop the loop. Detail rows are
// deleted before the journal entries they point to. A trigger under another name survives.
void AziendaReverse::svuota()
{
    auto c = connessione();
    c->Esegui(QStringLiteral("DROP TRIGGER IF EXISTS guasto"));
    for (const char *tabella :
         {"RubricaPersone", "RubricaSedi", "Rubrica", "DiarioFlussiSDIDettagli", "DiarioFlussiSDI"})
        c->Esegui(QStringLiteral("DELETE FROM ") + QLatin1String(tabella));
    messaggi.azzera();
}

// The condition is SQL text; its question marks are filled from valori in order.
int AziendaReverse::conteggio(const QString &tabella, const QString &condizione, const QVariantList &valori) const
{
    return connessione()
        ->Valore(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabella, condizione), valori)
        .toInt();
}
