#include "printing/ArchivioStampaFatture.h"

#include "common/Connessione.h"
#include "common/Recordset.h"

#include <utility>

namespace tg = tqGestioneTabelle;
using tg::Recordset;

namespace StampaDocumenti {
namespace {

// Every read is a static snapshot of its own, closed when it goes out of
// scope: nothing outlives the call, whatever path it ends by.
Recordset Leggi(const std::shared_ptr<tg::Connessione> &db, const QString &sql, const QVariantList &valori)
{
    return Recordset(db, sql, valori, tg::adOpenStatic, tg::adLockReadOnly);
}

std::optional<QString> TestoONull(Recordset &rs, const QString &campo)
{
    tg::Campo c = rs[campo];
    return c.IsNull() ? std::nullopt : std::optional<QString>(c.Testo());
}

} // namespace
} // namespace StampaDocumenti

using namespace StampaDocumenti;

ArchivioStampaFatture::ArchivioStampaFatture(std::shared_ptr<tg::Connessione> db) : m_db(std::move(db)) {}

AziendaStampa ArchivioStampaFatture::Azienda()
{
    AziendaStampa a;
    Recordset rs = Leggi(m_db,
                         QStringLiteral("SELECT Piede1, Piede2, Piede3, Piede4, EscludiStampaNumeroFattura, "
                                        "IntestazioneColonna1, PrimaRigaInFattura, Coda, Coda2, Coda3 "
                                        "FROM DatiStudio ORDER BY ID LIMIT 1"),
                         {});
    if (rs.Eof())
        return a;
    a.cPiede1 = TestoONull(rs, QStringLiteral("Piede1"));
    a.cPiede2 = TestoONull(rs, QStringLiteral("Piede2"));
    a.cPiede3 = TestoONull(rs, QStringLiteral("Piede3"));
    a.cPiede4 = TestoONull(rs, QStringLiteral("Piede4"));
    a.lEscludiStampaNumeroFattura = rs[QStringLiteral("EscludiStampaNumeroFattura")].Booleano();
    a.cIntestazioneColonna1 = rs[QStringLiteral("IntestazioneColonna1")].Testo();
    a.cPrimaRigaInFattura = rs[QStringLiteral("PrimaRigaInFattura")].Testo();
    a.cCoda = rs[QStringLiteral("Coda")].Testo();
    a.cCoda2 = rs[QStringLiteral("Coda2")].Testo();
    a.cCoda3 = rs[QStringLiteral("Coda3")].Testo();
    return a;
}

std::optional<DocumentoStampa> ArchivioStampaFatture::Documento(qint32 nID, bool lEmesso, bool conSplitPayment)
{
    DocumentoStampa d;
    d.lEmesso = lEmesso;
    QVariant codRubrica;
    {
        Recordset rs = Leggi(m_db,
                             lEmesso ? QStringLiteral("SELECT * FROM FattureEmesse WHERE ID = ?")
                                     : QStringLiteral("SELECT * FROM FattureProForma WHERE ID = ?"),
                             {nID});
        if (rs.Eof())
            return std::nullopt;
        d.nID = qint32(rs[QStringLiteral("ID")].Intero());
        d.nSegno = lEmesso ? qint16(rs[QStringLiteral("SegnoMovimento")].Intero()) : qint16(1);
        d.nSezionale = int(rs[QStringLiteral("Sezionale")].Intero());
        codRubrica = rs[QStringLiteral("codRubrica")].Value();
        d.nCodRubrica = rs[QStringLiteral("codRubrica")].Intero();
        d.nNumeroDocumento = rs[QStringLiteral("NumeroDocumento")].Intero();
        d.dDataDocumento = rs[QStringLiteral("DataDocumento")].Data();
        d.nImponibile = rs[QStringLiteral("Imponibile")].Importo();
        d.nIva = rs[QStringLiteral("Iva")].Importo();
        d.nTotaleAltriAddebiti = rs[QStringLiteral("TotaleAltriAddebiti")].Importo();
        d.nCassa1 = rs[QStringLiteral("Cassa1")].Importo();
        d.nCassa2 = rs[QStringLiteral("Cassa2")].Importo();
        d.nRitenutaAcconto = rs[QStringLiteral("RitenutaAcconto")].Importo();
        d.nAltraRitenuta = rs[QStringLiteral("AltraRitenuta")].Importo();
        d.nImportoScontoCassa = rs[QStringLiteral("ImportoScontoCassa")].Importo();
        d.nImporto = rs[QStringLiteral("Importo")].Importo();
    }

    if (lEmesso && conSplitPayment) {
        Recordset rs = Leggi(m_db,
                             QStringLiteral("SELECT ID FROM FattureElettroniche WHERE ABS(IDFatturaEmessa) = ? "
                                            "AND EsigibilitaIva = 2 LIMIT 1"),
                             {d.nID});
        d.lSplitPayment = !rs.Eof();
    }

    {
        Recordset rs = Leggi(m_db,
                             QStringLiteral("SELECT ID, RagioneSociale, TitoloCortesia, PartitaIva, CodiceFiscale, "
                                            "InserisciNote FROM Rubrica WHERE Codice = ? ORDER BY ID LIMIT 1"),
                             {codRubrica});
        if (!rs.Eof()) {
            ClienteStampa c;
            c.nId = qint32(rs[QStringLiteral("ID")].Intero());
            c.cRagioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
            c.cTitoloCortesia = rs[QStringLiteral("TitoloCortesia")].Testo();
            c.cPartitaIva = rs[QStringLiteral("PartitaIva")].Testo();
            c.cCodiceFiscale = rs[QStringLiteral("CodiceFiscale")].Testo();
            c.lInserisciNote = rs[QStringLiteral("InserisciNote")].Booleano();
            d.cliente = c;
        }
    }

    if (d.cliente) {
        {
            Recordset rs = Leggi(m_db,
                                 QStringLiteral("SELECT Indirizzo, CAP, Comune, Provincia FROM RubricaSedi "
                                                "WHERE IDRubrica = ? ORDER BY TipoSede, rowid LIMIT 1"),
                                 {d.cliente->nId});
            if (!rs.Eof()) {
                SedeStampa s;
                s.cIndirizzo = rs[QStringLiteral("Indirizzo")].Testo();
                s.cCap = TestoONull(rs, QStringLiteral("CAP"));
                s.cComune = TestoONull(rs, QStringLiteral("Comune"));
                s.cProvincia = TestoONull(rs, QStringLiteral("Provincia"));
                d.sede = s;
            }
        }
        if (d.cliente->lInserisciNote) {
            Recordset rs =
                Leggi(m_db, QStringLiteral("SELECT Note FROM RubricaNote WHERE IDRubrica = ? ORDER BY rowid LIMIT 1"),
                      {d.cliente->nId});
            if (!rs.Eof())
                d.cNote = rs[QStringLiteral("Note")].Testo();
        }
    }

    {
        Recordset rs =
            Leggi(m_db,
                  QStringLiteral("SELECT RigaInFattura, RichiestaQuantita, Quantita, ImportoUnitario, "
                                 "Importo, TipoAddebito, AliquotaIva FROM ImportiDaFatturare WHERE %1 = ? "
                                 "ORDER BY OrdineRighe, ID")
                      .arg(lEmesso ? QStringLiteral("IDFatturaEmessa") : QStringLiteral("IDFatturaProForma")),
                  {d.nID});
        for (; !rs.Eof(); rs.MoveNext()) {
            RigaStampa r;
            r.cRigaInFattura = rs[QStringLiteral("RigaInFattura")].Testo();
            r.lRichiestaQuantita = rs[QStringLiteral("RichiestaQuantita")].Booleano();
            r.nQuantita = rs[QStringLiteral("Quantita")].Importo();
            r.nImportoUnitario = rs[QStringLiteral("ImportoUnitario")].Importo();
            r.nImporto = rs[QStringLiteral("Importo")].Importo();
            r.nTipoAddebito = int(rs[QStringLiteral("TipoAddebito")].Intero());
            r.nAliquotaIva = rs[QStringLiteral("AliquotaIva")].Importo();
            d.righe.push_back(r);
        }
    }

    if (lEmesso) {
        // Grouped by the code as text (a null code is ""), compared without
        // regard to case as the code column is; the sums are stored amounts.
        Recordset rs = Leggi(m_db,
                             QStringLiteral("SELECT COALESCE(SUM(Imponibile), 0) AS Impon, COALESCE(SUM(Iva), 0) AS "
                                            "Imposta, COALESCE(CodSiglaIva, '') COLLATE NOCASE AS SiglaIva "
                                            "FROM FattureEmesseDettaglioIva WHERE IDFatturaEmessa = ? "
                                            "GROUP BY COALESCE(CodSiglaIva, '') COLLATE NOCASE ORDER BY 3"),
                             {d.nID});
        for (; !rs.Eof(); rs.MoveNext()) {
            RigaIvaStampa r;
            r.cSiglaIva = rs[QStringLiteral("SiglaIva")].Testo().trimmed();
            r.nImponibile = Currency::daGrezzo(rs[QStringLiteral("Impon")].Intero());
            r.nImposta = Currency::daGrezzo(rs[QStringLiteral("Imposta")].Intero());
            d.iva.push_back(r);
        }
    }
    return d;
}
