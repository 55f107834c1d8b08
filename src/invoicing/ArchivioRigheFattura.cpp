/*
 * Reads from the company database what an invoice line is built from: the queued charges of a
 * customer and the services of the catalogue. Loading charges runs one query over the queue, then
 * for each row settles the VAT code, looks up its current rate and runs a second query for the
 * management data. The service lookups stand apart from that path. The methods share only the
 * connection held by the object and do nothing but select, so no call has to come before another.
 */
#include "invoicing/ArchivioRigheFattura.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "services/mSiglaIva.h"

namespace tg = tqGestioneTabelle;

namespace {

// Rows of AltriDatiGestionali that the save writes for its own use on a
// self-invoice's last line (the received file, the received VAT): they are
// not a line's management data.
const QString DatiRiservati = QStringLiteral("trim(TipoDato) NOT IN ('FILE_ORIG', 'TQ_InfoIVA')");

// Turns a date column into the text a line carries. A column that yields no valid date gives an
// empty string, so a missing date shows as blank; 5 March 2024 gives "05/03/2024".
QString testoData(const tg::Campo &c)
{
    const QDate d = c.Data();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

ArchivioRigheFattura::ArchivioRigheFattura(std::shared_ptr<tg::Connessione> connessione) : m_c(std::move(connessione))
{
}

ArchivioRigheFattura ArchivioRigheFattura::Azienda()
{
    // Uses the connection shared for the company, so the object reads through the same one as
    // other callers that ask for it.
    return ArchivioRigheFattura(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

std::vector<RigaFattura> ArchivioRigheFattura::Addebiti(qint64 nCodRubrica, qint32 nIDFatturaEmessa,
                                                        std::optional<qint32> nIDProForma,
                                                        const QString &cSiglaIvaEsenzione) const
{
    QString sql = QStringLiteral("SELECT * FROM ImportiDaFatturare WHERE codRubrica = ? AND IDFatturaEmessa = ?");
    QVariantList parametri{nCodRubrica, nIDFatturaEmessa};
    // No value means no restriction, while 0 is a real filter: it keeps the rows whose
    // IDFatturaProForma is 0, those held by no pro-forma. The value is appended last because the
    // parameters must follow the order of the question marks.
    if (nIDProForma) {
        sql += QStringLiteral(" AND IDFatturaProForma = ?");
        parametri << *nIDProForma;
    }
    // ID comes last to settle ties: two charges with the same OrdineRighe and the same period
    // still come out in a fixed order.
    sql += QStringLiteral(" ORDER BY OrdineRighe, InizioPeriodo, FinePeriodo, ID");

    std::vector<RigaFattura> righe;
    tg::Recordset rs(m_c, sql, parametri, tg::adOpenStatic, tg::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        RigaFattura r;
        r.cDescrizione = rs[QStringLiteral("RigaInFattura")].Testo();
        r.nImporto = rs[QStringLiteral("Importo")].Importo();
        r.nIdImportoDaFatturare = qint32(rs[QStringLiteral("ID")].Intero());
        r.lRichiestaQuantita = rs[QStringLiteral("RichiestaQuantita")].Booleano();
        r.nQuantita = rs[QStringLiteral("Quantita")].Importo().comeDouble();
        r.nImportoUnitario = rs[QStringLiteral("ImportoUnitario")].Importo();
        r.nTipoAddebito = quint8(rs[QStringLiteral("TipoAddebito")].Intero());
        r.cSiglaPrestazione = rs[QStringLiteral("codSiglaPrestazione")].Testo();
        r.cContoRicavo = rs[QStringLiteral("CodPianoDeiConti")].Testo();
        r.dInizioPeriodo = rs[QStringLiteral("InizioPeriodo")].Data();
        r.dFinePeriodo = rs[QStringLiteral("FinePeriodo")].Data();
        // The VAT code: the charge's own, the default when it has none, and
        // on a document not stored yet the customer's exemption code.
        QString sigla = rs[QStringLiteral("CodSiglaIva")].Testo().trimmed();
        // The order of these steps matters: default first, then exemption, then rate. A free
        // charge without a code gets the default, a non-empty exemption code replaces it, and the
        // rate is looked up on the code that remains, so code and rate agree. With
        // nIDFatturaEmessa other than 0 the exemption is ignored and an issued line keeps its own
        // code.
        if (sigla.isEmpty())
            sigla = mSiglaIva::SiglaIvaPrestazione(QString(), QString());
        if (nIDFatturaEmessa == 0 && !cSiglaIvaEsenzione.isEmpty())
            sigla = cSiglaIvaEsenzione;
        r.cSiglaIva = sigla;
        // The rate follows today's table, never the stored one.
        r.nAliquotaIva = mSiglaIva::AliquotaSiglaIva(sigla);
        // One more query per charge, run while the outer recordset is still open: 20 charges mean
        // 21 queries on this connection.
        const DatoGestionale d = PrimoDatoGestionale(r.nIdImportoDaFatturare);
        r.cTipoDato = d.cTipoDato;
        r.cRiferimentoTesto = d.cRiferimentoTesto;
        r.nRiferimentoNumero = d.nRiferimentoNumero;
        r.cRiferimentoData = d.cRiferimentoData;
        righe.push_back(std::move(r));
    }
    return righe;
}

int ArchivioRigheFattura::ContaAddebitiLiberi(qint64 nCodRubrica, std::optional<qint32> nIDProForma) const
{
    QString sql =
        QStringLiteral("SELECT count(*) FROM ImportiDaFatturare WHERE codRubrica = ? AND IDFatturaEmessa = 0");
    QVariantList parametri{nCodRubrica};
    if (nIDProForma) {
        sql += QStringLiteral(" AND IDFatturaProForma = ?");
        parametri << *nIDProForma;
    }
    // An aggregate without GROUP BY returns one row even when nothing matches, so a customer
    // without charges gives 0. The filter on the pro-forma works as in Addebiti and has to stay
    // aligned with it, or the count would differ from the lines loaded.
    return m_c->Valore(sql, parametri).toInt();
}

ArchivioRigheFattura::DatoGestionale ArchivioRigheFattura::PrimoDatoGestionale(qint32 nIDImportoDaFatturare) const
{
    DatoGestionale d;
    // DatiRiservati is the condition that leaves the reserved rows out, not one that selects them.
    // It acts before LIMIT 1, so a reserved row with the lowest ID does not hide an ordinary one
    // after it.
    tg::Recordset rs(m_c,
                     QStringLiteral("SELECT TipoDato, RiferimentoTesto, RiferimentoNumero, RiferimentoData "
                                    "FROM AltriDatiGestionali WHERE IDImportoDaFatturare = ? AND ") +
                         DatiRiservati + QStringLiteral(" ORDER BY ID LIMIT 1"),
                     {nIDImportoDaFatturare}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return d;
    d.cTipoDato = rs[QStringLiteral("TipoDato")].Testo();
    d.cRiferimentoTesto = rs[QStringLiteral("RiferimentoTesto")].Testo();
    d.nRiferimentoNumero = rs[QStringLiteral("RiferimentoNumero")].Importo();
    d.cRiferimentoData = testoData(rs[QStringLiteral("RiferimentoData")]);
    return d;
}

std::optional<ArchivioRigheFattura::Prestazione>
ArchivioRigheFattura::LeggiPrestazione(const QString &cSiglaProgramma) const
{
    // When several services share a code, the one with the lowest Id wins, so repeated lookups
    // give the same answer. An unknown code returns no value, which the caller can tell apart from
    // a service with empty fields.
    tg::Recordset rs(m_c,
                     QStringLiteral("SELECT RigaInFattura, TipoAddebito, RichiestaQuantita, Importo00, CodSiglaIva, "
                                    "CodPianoDeiConti FROM Programmi WHERE SiglaProgramma = ? ORDER BY Id LIMIT 1"),
                     {cSiglaProgramma}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    Prestazione p;
    p.cRigaInFattura = rs[QStringLiteral("RigaInFattura")].Testo();
    p.nTipoAddebito = quint8(rs[QStringLiteral("TipoAddebito")].Intero());
    p.lRichiestaQuantita = rs[QStringLiteral("RichiestaQuantita")].Booleano();
    p.nImporto00 = rs[QStringLiteral("Importo00")].Importo();
    p.cSiglaIva = rs[QStringLiteral("CodSiglaIva")].Testo().trimmed();
    p.cContoRicavo = rs[QStringLiteral("CodPianoDeiConti")].Testo();
    return p;
}

bool ArchivioRigheFattura::EsistePrestazione(const QString &cSiglaProgramma) const
{
    // Duplicates count as existing, in line with LeggiPrestazione, which finds a service under the
    // same condition on the code.
    return m_c->Valore(QStringLiteral("SELECT count(*) FROM Programmi WHERE SiglaProgramma = ?"), {cSiglaProgramma})
               .toInt() > 0;
}
