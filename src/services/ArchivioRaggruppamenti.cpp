/*
 * Keeps the statistical groupings and the link from each service to its grouping. The link is the
 * grouping's code copied into Programmi, not its Id, so codes are written in one aligned form and
 * services are looked up through one trimmed expression. Salva either adds a row and hands the
 * chosen services to Assegna, or updates a row after comparing it with what the user had read. The
 * methods that write open a Transazione first and commit last, so a refusal thrown in between
 * leaves before the commit.
 */
#include "services/ArchivioRaggruppamenti.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"

namespace tg = tqGestioneTabelle;

const QString ArchivioRaggruppamenti::MessaggioModificatoDaAltri =
    QStringLiteral("Il raggruppamento è stato modificato da un altro utente dopo la lettura. Riaprire il "
                   "raggruppamento e ripetere l'operazione.");
const QString ArchivioRaggruppamenti::MessaggioEliminato =
    QStringLiteral("Il raggruppamento non esiste più: potrebbe essere stato eliminato da un altro utente.");
const QString ArchivioRaggruppamenti::MessaggioPrestazioneInesistente = QStringLiteral("Prestazione inesistente!");
const QString ArchivioRaggruppamenti::QueryCodiceEsistente =
    QStringLiteral("SELECT ID FROM Raggruppamenti WHERE Trim(Codice)='@VALORE'");
const QString ArchivioRaggruppamenti::MessaggioCodiceEsistente =
    QStringLiteral("Il codice %1 è già assegnato a un altro raggruppamento: potrebbe essere stato registrato da un "
                   "altro utente.");

namespace {

const QString Origine = QStringLiteral("ArchivioRaggruppamenti");

// Marked noreturn because callers rely on it as a guard: the code after a call runs only when the
// rule was met.
[[noreturn]] void rifiuta(const QString &messaggio)
{
    throw Errore(ArchivioRaggruppamenti::Rifiutata, messaggio, Origine);
}

// A service's grouping as the rules compare it: trimmed, a missing one as "".
const QString CodiceProgramma = QStringLiteral("trim(ifnull(CodRaggruppamento, ''))");

} // namespace

ArchivioRaggruppamenti::ArchivioRaggruppamenti(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

QString ArchivioRaggruppamenti::CodiceAllineato(const QString &codice)
{
    // AllineaCodice is given a local copy, so the caller's string stays as typed.
    QString c = codice;
    return tqGestioneStringhe::AllineaCodice(c, Lunghezza);
}

std::optional<Raggruppamento> ArchivioRaggruppamenti::Leggi(qint32 id)
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT ID, Codice, Descrizione, Note FROM Raggruppamenti WHERE ID = ?"), {id},
                     tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    // Only the code is trimmed. Description and notes are returned exactly as stored, because
    // Salva later compares them with the row character by character; trimming them here would make
    // an untouched row look modified.
    return Raggruppamento{qint32(rs[QStringLiteral("ID")].Intero()), rs[QStringLiteral("Codice")].Testo().trimmed(),
                          rs[QStringLiteral("Descrizione")].Testo(), rs[QStringLiteral("Note")].Testo()};
}

qint32 ArchivioRaggruppamenti::Salva(const Raggruppamento &raggruppamento, const Raggruppamento &letto,
                                     const QStringList &assegnate)
{
    tg::Transazione t(m_connessione);
    // For a new grouping the Id is 0 and this recordset only serves AddNew; for a saved one it
    // holds the row to compare and update.
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT ID, Codice, Descrizione, Note FROM Raggruppamenti WHERE ID = ?"),
                     {raggruppamento.id}, tg::adOpenDynamic, tg::adLockOptimistic);
    qint32 id = raggruppamento.id;
    if (id == 0) {
        const QString codice = CodiceAllineato(raggruppamento.codice);
        // Both sides are trimmed and case is ignored, so the aligned "    12" also collides with a
        // row stored as "12".
        if (!m_connessione
                 ->Valore(QStringLiteral("SELECT ID FROM Raggruppamenti WHERE trim(Codice) = trim(?) COLLATE NOCASE "
                                         "LIMIT 1"),
                          {codice})
                 .isNull())
            throw Errore(CodiciErrore::CodiceDuplicato, MessaggioCodiceEsistente.arg(codice.trimmed()), Origine);
        rs.AddNew();
        rs[QStringLiteral("Codice")] = codice;
        rs[QStringLiteral("Descrizione")] = raggruppamento.descrizione;
        rs[QStringLiteral("Note")] = raggruppamento.note;
        rs.Update();
        // The Id can be read only after Update, which inserts the row.
        id = qint32(rs[QStringLiteral("ID")].Intero());
        // Assegna opens its own Transazione inside this one. If one sigla is unknown its refusal
        // passes through here before the commit, so the grouping is not saved without that
        // service.
        for (const QString &sigla : assegnate)
            Assegna(codice, sigla);
    } else {
        if (rs.Eof())
            rifiuta(MessaggioEliminato);
        // Only the fields the user changed are written, each over the value it
        // had when the grouping was read.
        const struct
        {
            const char *campo;
            const QString &nuovo;
            const QString &vecchio;
        } campi[] = {{"Descrizione", raggruppamento.descrizione, letto.descrizione},
                     {"Note", raggruppamento.note, letto.note}};
        for (const auto &c : campi) {
            const QString nome = QString::fromLatin1(c.campo);
            // With "A" read and "B" typed, a stored "A" is overwritten and a stored "C" is
            // refused. A field the user left alone is skipped, so another user's change to the
            // notes does not block a new description.
            if (c.nuovo == c.vecchio)
                continue;
            if (rs[nome].Testo() != c.vecchio)
                rifiuta(MessaggioModificatoDaAltri);
            rs[nome] = c.nuovo;
        }
        // When no field differed nothing was assigned, and the row is not written.
        if (rs.EditMode() != tg::adEditNone)
            rs.Update();
    }
    t.commit();
    return id;
}

void ArchivioRaggruppamenti::Elimina(qint32 id)
{
    tg::Transazione t(m_connessione);
    // The code has to be read before the row is deleted, since the services are found by it and
    // not by the Id.
    const QVariant codice =
        m_connessione->Valore(QStringLiteral("SELECT Codice FROM Raggruppamenti WHERE ID = ?"), {id});
    if (codice.isNull())
        return; // gone already
    m_connessione->Esegui(QStringLiteral("DELETE FROM Raggruppamenti WHERE ID = ?"), {id});
    m_connessione->Esegui(QStringLiteral("UPDATE Programmi SET CodRaggruppamento = '' WHERE ") + CodiceProgramma +
                              QStringLiteral(" = trim(?)"),
                          {codice.toString()});
    t.commit();
}

QList<PrestazioneRaggruppata> ArchivioRaggruppamenti::Prestazioni(const QString &codice)
{
    // Upper and lower case count as different here, unlike in the duplicate check, so the match
    // relies on codes being written through CodiceAllineato.
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT SiglaProgramma, Descrizione FROM Programmi WHERE ") + CodiceProgramma +
                         QStringLiteral(" = trim(?) ORDER BY SiglaProgramma"),
                     {codice}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<PrestazioneRaggruppata> prestazioni;
    for (; !rs.Eof(); rs.MoveNext())
        prestazioni.append({rs[QStringLiteral("SiglaProgramma")].Testo(), rs[QStringLiteral("Descrizione")].Testo()});
    return prestazioni;
}

std::optional<QString> ArchivioRaggruppamenti::DescrizionePrestazione(const QString &sigla)
{
    tg::Recordset rs(m_connessione, QStringLiteral("SELECT Descrizione FROM Programmi WHERE SiglaProgramma = ?"),
                     {sigla}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return rs[QStringLiteral("Descrizione")].Testo();
}

void ArchivioRaggruppamenti::Assegna(const QString &codice, const QString &sigla)
{
    tg::Transazione t(m_connessione);
    // The number of rows matched doubles as the existence check for the service. The grouping is
    // not looked up, so the caller must pass the code of an existing one; Salva calls this after
    // adding its row.
    if (m_connessione->Esegui(QStringLiteral("UPDATE Programmi SET CodRaggruppamento = ? WHERE SiglaProgramma = ?"),
                              {CodiceAllineato(codice), sigla}) == 0)
        rifiuta(MessaggioPrestazioneInesistente);
    t.commit();
}

void ArchivioRaggruppamenti::Togli(const QString &codice, const QString &sigla)
{
    tg::Transazione t(m_connessione);
    // The current grouping is tested in the UPDATE itself, leaving no gap between check and write.
    // Zero rows changed is a normal outcome here, unlike in Assegna.
    m_connessione->Esegui(QStringLiteral("UPDATE Programmi SET CodRaggruppamento = '' WHERE SiglaProgramma = ? AND ") +
                              CodiceProgramma + QStringLiteral(" = trim(?)"),
                          {sigla, codice});
    t.commit();
}
