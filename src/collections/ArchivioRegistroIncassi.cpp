/*
 * Reads, changes and deletes one collection together with the document it belongs to. Reading and
 * deleting start from the collection's ID, reach the document through Incassi.IDFatturaEmessa and,
 * for the card, the customer through the document's codRubrica. Writing is left to ArchivioIncassi
 * and ScritturaIncassi; the shared connection is the one state held between calls.
 */
#include "collections/ArchivioRegistroIncassi.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "common/Transazione.h"

namespace tg = tqGestioneTabelle;

ArchivioRegistroIncassi::ArchivioRegistroIncassi(std::shared_ptr<tg::Connessione> connessione)
    : m_c(std::move(connessione))
{
}

std::optional<SchedaRegistroIncasso> ArchivioRegistroIncassi::Leggi(qint32 idIncasso)
{
    ArchivioIncassi incassi(m_c);
    tg::Recordset rs(m_c, QStringLiteral("SELECT IDFatturaEmessa FROM Incassi WHERE ID = ?"), {idIncasso},
                     tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    SchedaRegistroIncasso s;
    // A null link becomes 0, so a collection without a document still yields a card instead of
    // nullopt, which is kept for a missing collection.
    const qint32 idDocumento = rs[0].IsNull() ? 0 : qint32(rs[0].Intero());
    s.documento = incassi.Documento(idDocumento).value_or(DocumentoIncassi());
    s.incassiDocumento = incassi.Incassi(idDocumento);
    for (const Incasso &i : std::as_const(s.incassiDocumento))
        if (i.id == idIncasso)
            s.incasso = i;
    // Set after the search so that the card carries both IDs even when the document's list did not
    // contain this collection.
    s.incasso.id = idIncasso;
    s.incasso.idFatturaEmessa = idDocumento;
    if (s.documento.id != 0)
        s.ragioneSociale =
            m_c->Valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica WHERE Codice = ? ORDER BY ID LIMIT 1"),
                        {s.documento.codRubrica})
                .toString();
    return s;
}

void ArchivioRegistroIncassi::Salva(const Incasso &incasso, bool partitaChiusa, const QDateTime &adesso)
{
    ArchivioIncassi(m_c).Salva(incasso, partitaChiusa, adesso);
}

bool ArchivioRegistroIncassi::Elimina(qint32 idIncasso)
{
    tg::Transazione t(m_c);
    // The link is read before the delete because it is stored on the row about to go; afterwards
    // the document could no longer be found.
    const qint32 idDocumento =
        m_c->Valore(QStringLiteral("SELECT IFNULL(IDFatturaEmessa, 0) FROM Incassi WHERE ID = ?"), {idIncasso}).toInt();
    // A collection gone already leaves nothing to delete, nor a document to set.
    bool chiusa = false;
    if (idDocumento != 0 && ArchivioIncassi(m_c).Documento(idDocumento))
        chiusa = ScritturaIncassi(*m_c).Elimina(idIncasso, idDocumento, ChiusuraPartita::DalResiduo).value_or(false);
    t.commit();
    return chiusa;
}

// The inner joins give no row when the document or the customer is missing, and the null value
// then turns into an empty string.
QString ArchivioRegistroIncassi::EMailCliente(qint32 idIncasso)
{
    return m_c
        ->Valore(QStringLiteral("SELECT Rubrica.Email FROM Incassi "
                                "JOIN FattureEmesse ON FattureEmesse.ID = Incassi.IDFatturaEmessa "
                                "JOIN Rubrica ON Rubrica.Codice = FattureEmesse.codRubrica "
                                "WHERE Incassi.ID = ? ORDER BY Rubrica.ID LIMIT 1"),
                 {idIncasso})
        .toString();
}
