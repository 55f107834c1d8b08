/*
 * Works out invoice numbers, the dates a number allows, and the starting values of a new document.
 * The sequence queries share one SQL condition and one function for its values, so they agree on
 * which rows belong to a sequence. NuovoDocumento ties the parts together: it resets the state,
 * asks ProssimoNumero for the number, then takes over a pro-forma whose ID was left in the
 * session. That ID is used once and set back to 0.
 */
#include "invoicing/NumerazioneFattura.h"

#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Recordset.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/CodicePagamento.h"
#include "database/mDittaInLinea.h"

namespace tg = tqGestioneTabelle;

namespace NumerazioneFattura {

namespace {

// The condition of a sequence on FattureEmesse and its four values: the year
// as a range of dates, so that the index on DataDocumento serves and a date
// stored with its time still counts.
const QString CondizioneSequenza =
    QStringLiteral("SegnoMovimento = ? AND Sezionale = ? AND DataDocumento >= ? AND DataDocumento < ?");

// The order must match the four placeholders of CondizioneSequenza. The upper bound is excluded:
// for 2024 the range runs from 1 January 2024 to before 1 January 2025, so 31 December at 18:00 is
// still inside.
QVariantList ValoriSequenza(const Sequenza &s)
{
    return {int(s.nSegno), int(s.nSezionale), DateItaliane::DataIso(QDate(s.nAnno, 1, 1)),
            DateItaliane::DataIso(QDate(s.nAnno + 1, 1, 1))};
}

// The caller's connection for a recordset that lives only inside the call.
std::shared_ptr<tg::Connessione> NonPosseduta(tg::Connessione &connessione)
{
    // Built from an empty owner, the pointer counts no references and deletes nothing when the
    // recordset goes. The connection must therefore outlive it.
    return std::shared_ptr<tg::Connessione>(std::shared_ptr<tg::Connessione>(), &connessione);
}

// A key not in the session gives an invalid QVariant, which toLongLong turns into 0, so a missing
// IDProForma reads the same as no pro-forma.
QVariant ValoreSessione(const QString &chiave)
{
    return mDittaInLinea::EsisteValoreSessione(chiave) ? mDittaInLinea::ValoriSessione(chiave) : QVariant();
}

} // namespace

QDate DataLetta(const QVariant &v)
{
    if (v.isNull())
        return QDate();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Ten characters are exactly the date part: "2024-03-15 10:30:00" becomes "2024-03-15".
    return DateItaliane::DaDataIso(v.toString().left(10));
}

qint32 NumeroMassimo(tg::Connessione &connessione, const Sequenza &sequenza)
{
    const QVariant v =
        connessione.Valore(QStringLiteral("SELECT NumeroDocumento FROM FattureEmesse WHERE ") + CondizioneSequenza +
                               QStringLiteral(" ORDER BY NumeroDocumento DESC LIMIT 1"),
                           ValoriSequenza(sequenza));
    return v.isNull() ? 0 : qint32(v.toLongLong());
}

// Numbers 1, 2 and 5 give 6. The number is only computed, not reserved, so it holds only until
// another document of the sequence is stored.
qint32 ProssimoNumero(tg::Connessione &connessione, const Sequenza &sequenza)
{
    return NumeroMassimo(connessione, sequenza) + 1;
}

bool NumeroOccupato(tg::Connessione &connessione, const Sequenza &sequenza, qint32 nNumero)
{
    QVariantList valori = ValoriSequenza(sequenza);
    // Goes last because its placeholder follows the four of the shared condition.
    valori << nNumero;
    // The query selects the constant 1, so a null result can only mean that no row matched.
    return !connessione
                .Valore(QStringLiteral("SELECT 1 FROM FattureEmesse WHERE ") + CondizioneSequenza +
                            QStringLiteral(" AND NumeroDocumento = ? LIMIT 1"),
                        valori)
                .isNull();
}

LimitiData LimitiDataDocumento(tg::Connessione &connessione, const Sequenza &sequenza, qint32 nNumero)
{
    // One list of values serves both queries, which differ only in the comparison and the sort
    // direction. With 3, 5 and 8 stored, number 6 gets its earliest date from 5 and its latest
    // from 8. Both comparisons are strict, so a stored document with nNumero itself sets no limit.
    QVariantList valori = ValoriSequenza(sequenza);
    valori << nNumero;
    LimitiData l;
    l.dMinima = DataLetta(connessione.Valore(QStringLiteral("SELECT DataDocumento FROM FattureEmesse WHERE ") +
                                                 CondizioneSequenza +
                                                 QStringLiteral(" AND NumeroDocumento < ? ORDER BY "
                                                                "NumeroDocumento DESC LIMIT 1"),
                                             valori));
    l.dMassima = DataLetta(connessione.Valore(QStringLiteral("SELECT DataDocumento FROM FattureEmesse WHERE ") +
                                                  CondizioneSequenza +
                                                  QStringLiteral(" AND NumeroDocumento > ? ORDER BY "
                                                                 "NumeroDocumento LIMIT 1"),
                                              valori));
    return l;
}

Currency AliquotaRitenutaIniziale(quint8 nSezionale)
{
    return nSezionale >= 6 ? Currency() : mDittaInLinea::AliquotaRitenuta();
}

Currency AliquotaAltraRitenutaIniziale(quint8 nSezionale)
{
    return nSezionale >= 6 ? Currency() : mDittaInLinea::AliquotaAltraRitenuta();
}

// The caller must have set stato.serie, stato.nSezionale and the two nAlqCassa rates beforehand:
// they are read here and not reset.
NuovaScheda NuovoDocumento(DocumentoFattura &doc, StatoFattura &stato, tg::Connessione &connessione)
{
    NuovaScheda scheda;

    // The state of a new document.
    stato.nAlqRitenuta = AliquotaRitenutaIniziale(stato.nSezionale);
    stato.nAlqAltraRitenuta = AliquotaAltraRitenutaIniziale(stato.nSezionale);
    stato.cFileFatturaCollegata.clear();
    stato.lInserimento = true;
    stato.lNuovoDocumento = true;
    stato.lRigheModificate = false;
    stato.lPresenzaIncassi = false;
    stato.lPresenzaFE = false;
    stato.lClientePA = false;
    stato.cSiglaIvaEsenzione.clear();
    stato.cDescrizioneEsenzione.clear();
    // These two values stand for no pro-forma until the block further down replaces them.
    stato.nClienteProForma = -1;
    stato.nIDProForma = 0;
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlNote"), QString());

    // The document: the frame has emptied every field.
    doc = DocumentoFattura();
    doc.nSegnoMovimento = stato.serie.nSegno;
    doc.nSezionale = stato.nSezionale;
    // Read once, so the year of the sequence and the document date agree even if midnight of 31
    // December passes meanwhile.
    const QDate oggi = Orologio::Oggi();
    try {
        doc.nNumeroDocumento = ProssimoNumero(connessione, Sequenza{stato.serie.nSegno, stato.nSezionale, oggi.year()});
    } catch (const Errore &e) {
        // A failed numbering does not stop the set-up: the rest of the card is still prepared.
        // Only this query is covered by the try; an Errore from the pro-forma queries below
        // reaches the caller.
        doc.nNumeroDocumento = 0;
        scheda.cErroreNumerazione = e.Descrizione();
        tqSistema::Messaggio(QStringLiteral("Errore durante la lettura della numerazione dei documenti:\r\n") +
                                 e.Descrizione(),
                             tqSistema::vbCritical, stato.serie.DidascaliaFinestra());
    }
    doc.dDataDocumento = oggi;
    doc.datiFE.nEsigibilitaIva = 0;

    // A pro-forma handed over by the pro-forma card.
    const qint64 idProForma = ValoreSessione(QStringLiteral("IDProForma")).toLongLong();
    if (idProForma > 0) {
        tg::Recordset rs(NonPosseduta(connessione),
                         QStringLiteral("SELECT codRubrica, ImportoScontoCassa FROM FattureProForma WHERE ID = ?"),
                         {idProForma});
        if (!rs.Eof()) {
            doc.nCodRubrica = qint32(rs[QStringLiteral("codRubrica")].Intero());
            doc.nImportoScontoCassa = rs[QStringLiteral("ImportoScontoCassa")].Importo();
            stato.nClienteProForma = doc.nCodRubrica;
            // IFNULL separates the two cases: a customer without a name gives an empty string and
            // a visible label, while a null result means there is no Rubrica row and the label
            // stays hidden.
            const QVariant nome = connessione.Valore(
                QStringLiteral("SELECT IFNULL(RagioneSociale, '') FROM Rubrica WHERE Codice = ?"), {doc.nCodRubrica});
            if (!nome.isNull()) {
                scheda.cRagioneSociale = nome.toString();
                scheda.lRagioneSocialeVisibile = true;
            }
        }
        stato.nIDProForma = qint32(idProForma);
        // Reset before the customer check, so an error thrown there cannot hand the same pro-forma
        // to the next new document. The check receives stato with the pro-forma's ID already in
        // it.
        mDittaInLinea::ValoreSessione(QStringLiteral("IDProForma"), qint32(0));
        scheda.esitoCliente = ControlliFattura::ControllaCliente(doc, stato, connessione);
        scheda.lClienteAbilitato = false;
    }

    // Testing the sum is enough as long as no rate is negative: 4 + 0 + 20 + 0 gives 24 and the
    // lines show, four zeros hide them.
    scheda.lNascondiTotali =
        (stato.nAlqCassa1 + stato.nAlqCassa2 + stato.nAlqRitenuta + stato.nAlqAltraRitenuta).isZero();
    return scheda;
}

QString CodaSerie(const SerieFattura &serie)
{
    const QString datiStudio = QStringLiteral("rsDatiStudioFattura");
    QString coda;
    // The table is opened under a name, and CodaNumeroSezionale is given that name, so it has to
    // be called before ChiudiTabella. If opening fails there is nothing to close and the suffix
    // stays empty.
    if (tg::ApriTabella(mDittaInLinea::ConnessioneAzienda, QStringLiteral("SELECT * FROM DatiStudio"), {},
                        tg::adOpenStatic, tg::adLockReadOnly, datiStudio)) {
        if (!tg::TabelleAperte(datiStudio).Eof())
            coda = mDittaInLinea::CodaNumeroSezionale(serie.nSezionale, datiStudio, serie.nSegno);
        // Reached with or without a row, so the name does not stay open after an empty table.
        tg::ChiudiTabella(datiStudio);
    }
    return coda;
}

} // namespace NumerazioneFattura
