/*
 * Stores and reads support messages, grouped into conversations by protocol. Storing a message
 * inserts its row, then rewrites the state and latest date on the rows of the same protocol,
 * within one outer transaction. The history depends on this: it sorts by that shared date and cuts
 * the sorted rows into conversations wherever the protocol changes. A new way of writing messages
 * must therefore also finish with AggiornaStatoPratica.
 */
#include "cases/ArchivioAssistenza.h"

#include "cases/ControlliAssistenza.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/Transazione.h"

namespace tg = tqGestioneTabelle;

ArchivioAssistenza::ArchivioAssistenza(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

std::shared_ptr<tg::Connessione> ArchivioAssistenza::ApriSupporto()
{
    // An unset folder would name a file of the working folder.
    const QString cartella = tg::Percorso(tg::PercorsoSupporto);
    if (cartella.isEmpty())
        throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Archivio Supporto non disponibile."),
                     QStringLiteral("ApriSupporto"));
    // The file name is appended with no separator, so the configured folder must already end with
    // one.
    return tg::Connessione::Apri(cartella + QStringLiteral("Supporto.db"), false, QStringLiteral("dbSupporto"));
}

std::vector<ConversazioneAssistenza> ArchivioAssistenza::Cronologia()
{
    // Rows of one protocol come out next to each other only because they share the same
    // DataUltimoMsg. Protocollo keeps apart conversations with equal dates, and ID puts the
    // messages of each in order of insertion.
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT * FROM ServizioAssistenza WHERE Programma = ? "
                                    "ORDER BY DataUltimoMsg DESC, Protocollo DESC, ID"),
                     {ControlliAssistenza::Programma}, tg::adOpenStatic, tg::adLockReadOnly);
    std::vector<ConversazioneAssistenza> elenco;
    bool primo = true;
    while (!rs.Eof()) {
        MessaggioAssistenza m;
        m.id = qint32(rs[QStringLiteral("ID")].Intero());
        m.utente = rs[QStringLiteral("Utente")].Testo();
        m.dataOra = rs[QStringLiteral("DataOra")].DataOra();
        m.protocollo = rs[QStringLiteral("Protocollo")].Testo();
        m.oggetto = rs[QStringLiteral("Oggetto")].Testo();
        m.descrizione = rs[QStringLiteral("Descrizione")].Testo();
        m.allegati = rs[QStringLiteral("Allegati")].Booleano();
        m.tipo = rs[QStringLiteral("Tipo")].Testo();
        m.stato = rs[QStringLiteral("Stato")].Testo();
        m.dataUltimoMsg = rs[QStringLiteral("DataUltimoMsg")].DataOra();
        // A change of protocol starts a new conversation. Rows P2, P2, P1 give two entries, with
        // two messages and one. The flag primo keeps back() from being called on an empty vector.
        // Subject and state come from the first row, since replies are stored without a subject
        // and the state is the same on the rows of a protocol.
        if (primo || elenco.back().protocollo != m.protocollo) {
            ConversazioneAssistenza c;
            c.protocollo = m.protocollo;
            c.oggetto = m.oggetto;
            c.aperta = m.stato == QLatin1String("A");
            elenco.push_back(std::move(c));
            primo = false;
        }
        // The move comes last because the fields of m are still read above.
        elenco.back().messaggi.push_back(std::move(m));
        rs.MoveNext();
    }
    return elenco;
}

bool ArchivioAssistenza::EsisteProtocollo(const QString &protocollo)
{
    return m_connessione
               ->Valore(QStringLiteral("SELECT COUNT(*) FROM ServizioAssistenza WHERE Programma = ? AND "
                                       "Protocollo = ?"),
                        {ControlliAssistenza::Programma, protocollo})
               .toLongLong() > 0;
}

// Counts messages, not conversations: an open one with three messages gives 3, which is enough for
// a yes.
bool ArchivioAssistenza::RichiesteAperte()
{
    return m_connessione
               ->Valore(QStringLiteral("SELECT COUNT(*) FROM ServizioAssistenza WHERE Programma = ? AND Stato = 'A'"),
                        {ControlliAssistenza::Programma})
               .toLongLong() > 0;
}

// Binds dataOra twice, as the message's own date and as a first DataUltimoMsg, which the caller
// then corrects through AggiornaStatoPratica. The caller also holds the transaction.
qint32 ArchivioAssistenza::Inserisci(const MessaggioAssistenza &m)
{
    m_connessione->Esegui(
        QStringLiteral("INSERT INTO ServizioAssistenza (Programma, Utente, DataOra, Protocollo, Oggetto, Descrizione, "
                       "Allegati, Tipo, Stato, DataUltimoMsg) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {ControlliAssistenza::Programma, m.utente, m.dataOra, m.protocollo, m.oggetto, m.descrizione, m.allegati,
         m.tipo, m.stato, m.dataOra});
    // SQLite keeps this value per connection, so it must be read on the same one and before
    // another insert.
    return qint32(m_connessione->Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
}

qint32 ArchivioAssistenza::RegistraRichiesta(const QString &utente, const QDateTime &dataOra, const QString &protocollo,
                                             const QString &oggetto, const QString &descrizione, bool allegati)
{
    tg::Transazione t(m_connessione);
    MessaggioAssistenza m;
    m.utente = utente;
    m.dataOra = dataOra;
    m.protocollo = protocollo;
    m.oggetto = oggetto;
    m.descrizione = descrizione;
    m.allegati = allegati;
    m.tipo = QStringLiteral("I");
    m.stato = QStringLiteral("A");
    const qint32 id = Inserisci(m);
    // Opens a second Transazione on the same connection while t is still open, so that class must
    // go on allowing nesting. An exception here skips the outer commit too.
    AggiornaStatoPratica(protocollo, QStringLiteral("A"));
    t.commit();
    return id;
}

qint32 ArchivioAssistenza::RegistraRisposta(const QDateTime &dataOra, const QString &protocollo,
                                            const QString &descrizione, bool allegati)
{
    tg::Transazione t(m_connessione);
    MessaggioAssistenza m;
    m.dataOra = dataOra;
    m.protocollo = protocollo;
    m.descrizione = descrizione;
    m.allegati = allegati;
    m.tipo = QStringLiteral("R");
    m.stato = QStringLiteral("C");
    const qint32 id = Inserisci(m);
    // Closes the earlier messages as well, not just the reply, so RichiesteAperte no longer counts
    // this protocol.
    AggiornaStatoPratica(protocollo, QStringLiteral("C"));
    t.commit();
    return id;
}

void ArchivioAssistenza::AggiornaStatoPratica(const QString &protocollo, const QString &stato)
{
    tg::Transazione t(m_connessione);
    // The date is the greatest DataOra, not that of the last row inserted: messages at 09:00,
    // 11:30 and 10:15 all get 11:30. The values must follow the order of the placeholders, with
    // the protocol before the program in both conditions. An unknown protocol changes no row.
    m_connessione->Esegui(
        QStringLiteral("UPDATE ServizioAssistenza SET Stato = ?, DataUltimoMsg = (SELECT DataOra FROM "
                       "ServizioAssistenza WHERE Protocollo = ? AND Programma = ? ORDER BY DataOra DESC LIMIT 1) "
                       "WHERE Protocollo = ? AND Programma = ?"),
        {stato, protocollo, ControlliAssistenza::Programma, protocollo, ControlliAssistenza::Programma});
    t.commit();
}
