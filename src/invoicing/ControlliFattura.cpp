/*
 * Decides whether an invoice card may be accepted, adjusting the document on the way.
 * SchedaValidate is the path through most of it: it runs the steps of one field, or a longer chain
 * for the whole card, and gathers their outcome in one EsitoControllo. The steps work directly on
 * the DocumentoFattura and StatoFattura passed in, so a later step sees the number, totals or
 * stamp duty an earlier one set. An unanswered question cuts the run short; Chiedendo then starts
 * it again from the top with the answer added to Risposte, so the check must begin each time from
 * the card's original values.
 */
#include "invoicing/ControlliFattura.h"

#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/Recordset.h"
#include "common/tqSistema.h"
#include "invoicing/ArchivioFattureEmesse.h"
#include "invoicing/NumerazioneFattura.h"

namespace tg = tqGestioneTabelle;

namespace ControlliFattura {

QString QueryModalitaPagamento()
{
    return QStringLiteral("SELECT Descrizione FROM ModalitaPagamento WHERE Sigla='@VALORE'");
}

namespace {

using NumerazioneFattura::Sequenza;

const QString CRLF = QStringLiteral("\r\n");

// Message styles of the card: refusals, warnings, ordinary questions,
// questions that confirm something irregular (No the default).
constexpr int StileRifiuto = tqSistema::vbCritical;
constexpr int StileAvviso = tqSistema::vbExclamation;
// 4 + 32 = 36; the constants use separate bits, so adding them combines the buttons with the icon.
constexpr int StileDomanda = tqSistema::vbYesNo + tqSistema::vbQuestion;
// 36 + 256 = 292: the second button, No, is the default, so pressing Enter does not confirm the
// irregular case.
constexpr int StileConferma = tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2;

// The exempt amount must exceed this for stamp duty to be due.
const Currency SogliaBollo = Currency::daGrezzo(774700);
// Rubrica.FEModalita of a public administration; the chargeability of split payment.
constexpr int ModalitaPA = 2;
constexpr quint8 ScissionePagamenti = 2;

// Recordset is given a shared_ptr, while the callers here hold a plain reference. The aliasing
// constructor with an empty owner yields a pointer that counts no references and deletes nothing,
// so the connection must outlive whatever receives it.
std::shared_ptr<tg::Connessione> NonPosseduta(tg::Connessione &connessione)
{
    return std::shared_ptr<tg::Connessione>(std::shared_ptr<tg::Connessione>(), &connessione);
}

QString Didascalia(const StatoFattura &stato)
{
    return stato.serie.DidascaliaFinestra();
}

// The change flags of the result stay false here. A caller that has already changed the document
// must copy lNumeroCambiato or lBolloInserito in, or the window would not learn of the change.
EsitoControllo Rifiuto(const QString &messaggio, int stile, const QString &titolo, const QString &fuoco)
{
    EsitoControllo e;
    e.lAnnulla = true;
    e.cMessaggio = messaggio;
    e.nStile = stile;
    e.cTitolo = titolo;
    e.cFuoco = fuoco;
    return e;
}

// The checks stop on a question not answered yet.
EsitoControllo Chiedi(Domanda domanda, const QString &testo, int stile, const QString &titolo)
{
    // lAnnulla stays false in this result, so a caller has to test domanda as well: looking at
    // lAnnulla alone, a pending question would pass for an acceptance.
    EsitoControllo e;
    e.domanda = DomandaControllo{domanda, testo, stile, titolo};
    return e;
}

// The whole number a text begins with, as the card reads a year typed in a
// text field: blanks skipped, then the digits; 0 when there are none.
int NumeroIniziale(const QString &testo)
{
    const QString t = testo.trimmed();
    qsizetype n = 0;
    // Stopping at nine digits keeps the value within int (999999999 at most), so toInt cannot
    // overflow. "2024/25" gives 2024, while "n. 2024" gives 0 because it does not begin with a
    // digit.
    while (n < t.size() && n < 9 && t.at(n).isDigit())
        ++n;
    return n == 0 ? 0 : t.left(n).toInt();
}

// The series of the integration documents that integrate a received invoice
// (TD16 to TD19 and TD28 of both numberings; not TD20).
bool RichiedeFatturaCollegata(quint8 nSezionale)
{
    // 10 and 15 lie inside the span but return false, so the list cannot be shortened to a test
    // for 6 to 17.
    switch (nSezionale) {
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
        return true;
    default:
        return false;
    }
}

bool NascondiTotali(const StatoFattura &stato)
{
    // One sum stands for four tests: with rates that are not negative it is zero exactly when all
    // four are zero, and a single rate above zero is enough to keep the totals visible.
    return (stato.nAlqCassa1 + stato.nAlqCassa2 + stato.nAlqRitenuta + stato.nAlqAltraRitenuta).isZero();
}

// Collects the first column of the query in the order its ORDER BY gives; no rows give an empty
// vector, which the customer check reads as nothing to load.
std::vector<qint32> IdAddebiti(tg::Connessione &connessione, const QString &sql, const QVariantList &valori)
{
    std::vector<qint32> id;
    tg::Recordset rs(NonPosseduta(connessione), sql, valori);
    for (; !rs.Eof(); rs.MoveNext())
        id.push_back(qint32(rs[0].Intero()));
    return id;
}

} // namespace

Currency AliquotaRitenutaDocumento(Currency nAliquotaAzienda, bool lClientePrivato, Currency nAliquotaCliente)
{
    // With a company rate of 20: an ordinary customer gets 20 even if its own rate is 10; a
    // private customer gets 0, or 4 if its own rate is 4. With a company rate of 0, a customer
    // rate of 10 gives 10.
    Currency aliquota = lClientePrivato ? Currency() : nAliquotaAzienda;
    if (aliquota.isZero() && !nAliquotaCliente.isZero())
        aliquota = nAliquotaCliente;
    return aliquota;
}

Currency AliquotaRitenutaCliente(tg::Connessione &connessione, qint32 nCodRubrica, quint8 nSezionale)
{
    // Works from the series alone and touches no StatoFattura, so the rate can be looked up
    // without running the whole customer check.
    const Currency azienda = NumerazioneFattura::AliquotaRitenutaIniziale(nSezionale);
    tg::Recordset rs(NonPosseduta(connessione),
                     QStringLiteral("SELECT ClientePrivato, AlqRitAcconto FROM Rubrica WHERE Codice = ?"),
                     {nCodRubrica});
    if (rs.Eof())
        return azienda;
    return AliquotaRitenutaDocumento(azienda, rs[QStringLiteral("ClientePrivato")].Booleano(),
                                     rs[QStringLiteral("AlqRitAcconto")].Importo());
}

EsitoControllo ControllaNumeroData(DocumentoFattura &doc, const StatoFattura &stato, tg::Connessione &connessione)
{
    EsitoControllo esito;
    // An incomplete number or date is accepted here, since without both there is no sequence
    // position to check.
    if (doc.nNumeroDocumento <= 0 || !doc.dDataDocumento.isValid())
        return esito;
    // The year is part of the sequence, so moving the date into another year checks the number
    // against that year's documents.
    const Sequenza sequenza{stato.serie.nSegno, stato.nSezionale, doc.dDataDocumento.year()};

    // A number taken in the year of the date moves to the end of the sequence.
    if (NumerazioneFattura::NumeroOccupato(connessione, sequenza, doc.nNumeroDocumento)) {
        // This must come before the date limits, which depend on the number. If 5 is taken and 12
        // is the highest, the document becomes 13 and its date is then measured against the
        // neighbours of 13, not those of 5.
        doc.nNumeroDocumento = NumerazioneFattura::ProssimoNumero(connessione, sequenza);
        esito.lNumeroCambiato = true;
    }

    // An invalid limit means no bound on that side. The bounds themselves are allowed: a date
    // equal to dMinima or dMassima passes.
    const NumerazioneFattura::LimitiData limiti =
        NumerazioneFattura::LimitiDataDocumento(connessione, sequenza, doc.nNumeroDocumento);
    const QString titolo = QStringLiteral("Data ") + stato.serie.cDescrizioneDocumento;
    EsitoControllo rifiuto;
    if (limiti.dMinima.isValid() && doc.dDataDocumento < limiti.dMinima)
        rifiuto = Rifiuto(QStringLiteral("Valore minimo consentito: ") + DateItaliane::FormatoData(limiti.dMinima),
                          StileRifiuto, titolo, QStringLiteral("txtData"));
    else if (limiti.dMassima.isValid() && doc.dDataDocumento > limiti.dMassima)
        rifiuto = Rifiuto(QStringLiteral("Valore massimo consentito: ") + DateItaliane::FormatoData(limiti.dMassima),
                          StileRifiuto, titolo, QStringLiteral("txtData"));
    if (rifiuto.lAnnulla) {
        // The document already carries the new number even though its date is refused, so the
        // refusal has to report that too.
        rifiuto.lNumeroCambiato = esito.lNumeroCambiato;
        return rifiuto;
    }
    return esito;
}

EsitoControllo ControllaNumeroUsato(const DocumentoFattura &doc, const StatoFattura &stato,
                                    tg::Connessione &connessione, const Risposte &risposte)
{
    EsitoControllo esito;
    if (doc.nNumeroDocumento <= 0 || !doc.dDataDocumento.isValid())
        return esito;
    const int anno = doc.dDataDocumento.year();
    // Unlike the date check, this one leaves the number alone. A taken number accepted with Yes
    // stays on the card until ControllaNumeroData runs, which moves it to the end of the sequence.
    if (!NumerazioneFattura::NumeroOccupato(connessione, Sequenza{stato.serie.nSegno, stato.nSezionale, anno},
                                            doc.nNumeroDocumento))
        return esito;
    const std::optional<bool> risposta = risposte[Domanda::NumeroUsato];
    if (!risposta)
        return Chiedi(Domanda::NumeroUsato,
                      QStringLiteral("Il documento n. %1 dell'anno %2 è già stato elaborato!")
                              .arg(doc.nNumeroDocumento)
                              .arg(anno) +
                          CRLF + QStringLiteral("Vuoi continuare?"),
                      StileDomanda, Didascalia(stato));
    // A refusal by No carries no message: the user has just answered, so the window only has to
    // move the focus.
    if (!*risposta) {
        esito.lAnnulla = true;
        esito.cFuoco = QStringLiteral("txtNumero");
    }
    return esito;
}

EsitoControllo ControllaCliente(DocumentoFattura &doc, StatoFattura &stato, tg::Connessione &connessione,
                                const Risposte &risposte)
{
    EsitoControllo esito;
    esito.lClienteControllato = true;
    // Cleared before the lookup, so that no customer, an unknown code or an exemption for another
    // year leaves nothing behind from the previous choice.
    stato.cSiglaIvaEsenzione.clear();
    stato.cDescrizioneEsenzione.clear();
    // Every customer starts from the company's rate, never from the rate that
    // the customer chosen before left.
    stato.nAlqRitenuta = NumerazioneFattura::AliquotaRitenutaIniziale(stato.nSezionale);

    const qint32 codice = doc.nCodRubrica;
    if (codice != 0) {
        tg::Recordset rs(NonPosseduta(connessione),
                         QStringLiteral("SELECT ClientePrivato, AlqRitAcconto, AnnoEsenzione, CodSiglaIvaEsenzione, "
                                        "DescrizioneEsenzione, FEModalita, FERiferimentoAmministrazione FROM Rubrica "
                                        "WHERE Codice = ?"),
                         {codice});
        if (!rs.Eof()) {
            // The exemption holds for one year: a stored "2024" applies to a document dated in
            // 2024, and for one dated in 2025 both fields stay empty.
            if (NumeroIniziale(rs[QStringLiteral("AnnoEsenzione")].Testo()) == doc.dDataDocumento.year()) {
                stato.cSiglaIvaEsenzione = rs[QStringLiteral("CodSiglaIvaEsenzione")].Testo().trimmed();
                stato.cDescrizioneEsenzione = rs[QStringLiteral("DescrizioneEsenzione")].Testo().trimmed();
            }
            if (rs[QStringLiteral("FEModalita")].Intero() == ModalitaPA) {
                doc.datiFE.cRiferimentoAmministrazione = rs[QStringLiteral("FERiferimentoAmministrazione")].Testo();
                doc.datiFE.nEsigibilitaIva = ScissionePagamenti;
                stato.lClientePA = true;
            }
            // nAlqRitenuta holds the company's rate at this point, reset above. Without that
            // reset, the rerun after a question would start from the customer's rate instead.
            stato.nAlqRitenuta =
                AliquotaRitenutaDocumento(stato.nAlqRitenuta, rs[QStringLiteral("ClientePrivato")].Booleano(),
                                          rs[QStringLiteral("AlqRitAcconto")].Importo());
        }

        // The charges of the customer still to invoice.
        if (codice == stato.nClienteProForma) {
            // Charges tied to the source pro-forma and not yet invoiced. When this finds none, the
            // customer's other charges are not looked for, because the next branch is skipped.
            esito.idAddebiti = IdAddebiti(connessione,
                                          QStringLiteral("SELECT ID FROM ImportiDaFatturare WHERE codRubrica = ? AND "
                                                         "IDFatturaEmessa = 0 AND IDFatturaProForma = ? ORDER BY ID"),
                                          {codice, stato.nIDProForma});
            if (!esito.idAddebiti.empty())
                esito.addebiti = AddebitiDaCaricare::ProForma;
        } else if (stato.serie.nSegno == 1) {
            // Here the search covers the customer's uninvoiced charges whatever pro-forma they
            // belong to, which is why the user is asked before they are brought in.
            esito.idAddebiti = IdAddebiti(
                connessione,
                QStringLiteral("SELECT ID FROM ImportiDaFatturare WHERE codRubrica = ? AND IDFatturaEmessa = 0 "
                               "ORDER BY ID"),
                {codice});
            if (!esito.idAddebiti.empty()) {
                const std::optional<bool> risposta = risposte[Domanda::AddebitiCliente];
                if (!risposta)
                    return Chiedi(
                        Domanda::AddebitiCliente,
                        QStringLiteral("A questo cliente sono stati addebitati importi non ancora fatturati.") + CRLF +
                            QStringLiteral("Si vogliono inserire tali addebiti in questa fattura?"),
                        StileDomanda, Didascalia(stato));
                // With No the list is emptied, so idAddebiti and addebiti agree that there is
                // nothing to load.
                if (*risposta)
                    esito.addebiti = AddebitiDaCaricare::Cliente;
                else
                    esito.idAddebiti.clear();
            }
        }
    }

    // Has to follow the rate calculation above, since the customer's withholding rate is one of
    // the four that are summed.
    esito.lNascondiTotali = NascondiTotali(stato);
    esito.lMostraAvvisoImportazione = false;
    return esito;
}

EsitoControllo CompletaDatiPagamento(DocumentoFattura &doc, tg::Connessione &connessione)
{
    tg::Recordset rs(NonPosseduta(connessione),
                     QStringLiteral("SELECT PagamentoUfficioPostale, PagamentoIstituto, PagamentoIBAN, PagamentoBIC "
                                    "FROM DatiFatturaElettronica"));
    if (!rs.Eof()) {
        // Fills a field only when it is empty, so details already on the card survive. A field
        // holding just blanks counts as filled, because the text is not trimmed.
        const auto completa = [&rs](QString &campo, const char *nome) {
            if (campo.isEmpty())
                campo = rs[QLatin1String(nome)].Testo();
        };
        completa(doc.datiFE.cPagamentoUfficioPostale, "PagamentoUfficioPostale");
        completa(doc.datiFE.cPagamentoIstituto, "PagamentoIstituto");
        completa(doc.datiFE.cPagamentoIBAN, "PagamentoIBAN");
        completa(doc.datiFE.cPagamentoBIC, "PagamentoBIC");
    }
    return EsitoControllo();
}

Currency ImportoEsenteBollo(const std::vector<RigaIvaFattura> &righeIva, tg::Connessione &connessione)
{
    Currency somma;
    for (const RigaIvaFattura &riga : righeIva) {
        // Codes are compared trimmed and without regard to case, here and in the table, so " n4 "
        // finds "N4". Summary rows without a code are left out of the sum.
        const QString codice = riga.cSiglaIva.trimmed();
        if (codice.isEmpty())
            continue;
        // The query serves as an existence test: a null result means no matching code. A null
        // EsenzioneBollo is read as 0, so such a code still counts towards stamp duty.
        if (!connessione
                 .Valore(QStringLiteral("SELECT 1 FROM SigleIva WHERE NOT IFNULL(EsenzioneBollo, 0) AND "
                                        "trim(Codice) = ? COLLATE NOCASE AND Natura > 0 LIMIT 1"),
                         {codice})
                 .isNull())
            somma += riga.nImponibile;
    }
    // The comparison is strict and the result is the whole sum, not the excess: 77.47 gives 0,
    // while rows of 50.00 and 30.00 give 80.00.
    return somma > SogliaBollo ? somma : Currency();
}

bool NaturaIvaNonValida(const std::vector<RigaIvaFattura> &righeIva, tg::Connessione &connessione)
{
    for (const RigaIvaFattura &riga : righeIva) {
        const QString codice = riga.cSiglaIva.trimmed();
        if (codice.isEmpty())
            continue;
        // The nature must equal a listed value, so "N2.1" passes while "N2" or "n2" does not; a
        // null nature is treated as empty. Codes with a rate other than 0 are not matched. The
        // first match settles the answer.
        if (!connessione
                 .Valore(QStringLiteral("SELECT 1 FROM SigleIva WHERE trim(Codice) = ? COLLATE NOCASE AND "
                                        "Aliquota = 0 AND IFNULL(NuovaNatura, '') COLLATE NOCASE IN "
                                        "('', 'N2', 'N3', 'N6') LIMIT 1"),
                         {codice})
                 .isNull())
            return true;
    }
    return false;
}

EsitoControllo Chiedendo(const std::function<EsitoControllo(const Risposte &)> &controllo,
                         const std::function<bool(const DomandaControllo &)> &chiedi)
{
    Risposte risposte;
    // controllo must work on fresh copies. If it kept the changed document, a number moved from 5
    // to 13 in the first run would be found free in the second, and lNumeroCambiato would come
    // back false.
    EsitoControllo esito = controllo(risposte);
    // Each question is asked once: an answer already given never stops the checks again.
    for (size_t n = 0; esito.domanda && n < size_t(Domanda::Numero); ++n) {
        // The answer is stored under its own question, so the rerun passes that point and stops at
        // the next open one. The loop bound, Domanda::Numero, allows six reruns, one for each
        // question.
        risposte.Imposta(esito.domanda->domanda, chiedi(*esito.domanda));
        esito = controllo(risposte);
    }
    return esito;
}

// The order of the steps matters: the number is settled before the gap test, the totals are
// rebuilt before the checks on lines and VAT, and the nature check comes last, after the
// questions. The customer step replaces the whole result, which loses nothing because steps 2 and
// 3 do not run for that field.
EsitoControllo SchedaValidate(quint8 nControllo, DocumentoFattura &doc, const ControlliScheda &controlli,
                              StatoFattura &stato, tg::Connessione &connessione,
                              const std::function<void(DocumentoFattura &)> &ricalcolaTotali, const Risposte &risposte)
{
    const bool scheda = nControllo == SchedaIntera;
    const QString titolo = Didascalia(stato);
    EsitoControllo esito;

    // 1. A stored document changes only with the consent box ticked.
    if (scheda && !stato.lInserimento && controlli.lModificaVisibile && !controlli.lModificaSpuntata)
        return Rifiuto(QStringLiteral("Per confermare la modifica del documento è necessario barrare la cassella "
                                      "'Abilita la Modifica del Documento'"),
                       StileRifiuto, titolo, QStringLiteral("chkModifica"));

    // 2. Number and date within the sequence.
    if ((nControllo == CampoData || scheda) && controlli.lNumeroAbilitato) {
        EsitoControllo e = ControllaNumeroData(doc, stato, connessione);
        if (e.lAnnulla)
            return e;
        // Only the flag is taken over, since an accepted number check has nothing else to report;
        // the new number itself is already in doc.
        esito.lNumeroCambiato = e.lNumeroCambiato;
    }

    // 3. A number already used, when typed.
    if ((nControllo == CampoNumero || scheda) && controlli.lNumeroAbilitato) {
        // In a whole-card run step 2 has already moved a taken number to the end of the sequence,
        // so this question mainly concerns the number field checked alone.
        EsitoControllo e = ControllaNumeroUsato(doc, stato, connessione, risposte);
        if (e.domanda)
            return e;
        if (e.lAnnulla) {
            e.lNumeroCambiato = esito.lNumeroCambiato;
            return e;
        }
    }

    // 4. The customer chosen.
    if (nControllo == CampoCliente && controlli.lClienteAbilitato)
        esito = ControllaCliente(doc, stato, connessione, risposte);

    // 5. Payment details.
    if (nControllo == CampoPagamentoModalita)
        CompletaDatiPagamento(doc, connessione);

    // Single fields end here, and a field index without a check leaves with the default result, an
    // acceptance.
    if (!scheda)
        return esito;

    // 6. The totals of a new document, before the checks that read them.
    if (stato.lInserimento && ricalcolaTotali)
        ricalcolaTotali(doc);

    // 7. At least one line.
    if (doc.righe.empty()) {
        EsitoControllo e = Rifiuto(QStringLiteral("Il documento non può essere memorizzato!"), StileAvviso, titolo,
                                   QStringLiteral("grdInput0"));
        e.lNumeroCambiato = esito.lNumeroCambiato;
        return e;
    }

    // 8. A gap before the number.
    if (controlli.lNumeroAbilitato && doc.nNumeroDocumento > 1 && doc.dDataDocumento.isValid() &&
        !NumerazioneFattura::NumeroOccupato(connessione,
                                            Sequenza{stato.serie.nSegno, stato.nSezionale, doc.dDataDocumento.year()},
                                            doc.nNumeroDocumento - 1)) {
        // Only the number just before is looked up: with 1 to 7 stored, 8 passes and 9 raises the
        // question because 8 is missing. Number 1 has no predecessor and is exempt from the test.
        const std::optional<bool> risposta = risposte[Domanda::NumeroNonInSequenza];
        if (!risposta)
            return Chiedi(Domanda::NumeroNonInSequenza,
                          QStringLiteral("Il numero di fattura non sembra in sequenza corretta.") + CRLF +
                              QStringLiteral("Confermi il numero %1?").arg(doc.nNumeroDocumento),
                          StileConferma, titolo);
        if (!*risposta) {
            esito.lAnnulla = true;
            esito.cFuoco = QStringLiteral("txtNumero");
            return esito;
        }
    }

    // 9. Stamp duty on exempt amounts.
    if (doc.datiFE.nBolloImporto.isZero() && controlli.lDatiSupplementari1) {
        // Reads the VAT summary, which for a new document was rebuilt in step 6. An amount of 0
        // means the threshold was not exceeded and no question is needed.
        const Currency esente = ImportoEsenteBollo(doc.righeIva, connessione);
        if (esente > Currency()) {
            const std::optional<bool> risposta = risposte[Domanda::Bollo];
            if (!risposta)
                return Chiedi(Domanda::Bollo,
                              QStringLiteral("Attenzione!") + CRLF +
                                  QStringLiteral("Il documento contiene importi esenti (€ ") +
                                  esente.formatta(QStringLiteral("#,##0.00")) +
                                  QStringLiteral("), ma non è stato inserito l'importo del Bollo virtuale.") + CRLF +
                                  QStringLiteral("Vuoi inserire il bollo adesso?"),
                              StileConferma, titolo);
            // No does not refuse the document here, unlike the other confirmations of this chain:
            // the checks go on without stamp duty.
            if (*risposta) {
                // As ticking chkBolloAssolto does.
                ArchivioFattureEmesse::ImpostaBolloAssolto(doc.datiFE, true);
                esito.lBolloInserito = true;
            }
        }
    }

    if (controlli.lDatiSupplementari2) {
        // 10. Order or contract data of a public administration's invoice.
        if (stato.lClientePA) {
            // One reference has to hold both the document number and the CIG; a number in one row
            // and a CIG in another do not add up to a complete entry.
            bool presenti = false;
            for (const RiferimentoSupplementare &r : doc.riferimenti)
                if ((r.nTipo == 0 || r.nTipo == 1) && !r.cNumeroDocumento.trimmed().isEmpty() &&
                    !r.cCodiceCIG.trimmed().isEmpty()) {
                    presenti = true;
                    break;
                }
            const std::optional<bool> risposta = risposte[Domanda::DatiOrdinePA];
            if (!presenti && !risposta)
                return Chiedi(Domanda::DatiOrdinePA,
                              QStringLiteral("Fattura PA") + CRLF +
                                  QStringLiteral("Dati Ordine di Acquisto e/o Contratto assenti!") + CRLF +
                                  QStringLiteral("Confermi?"),
                              StileConferma, titolo);
            // Reading the answer is valid because the test above has already returned when the
            // data are absent and the question is still open.
            if (!presenti && !*risposta) {
                esito.lAnnulla = true;
                // No message or focus is set: the window is sent to the input card where the data
                // can be entered.
                esito.nSchedaInput = 3;
                return esito;
            }
        }
        // 11. The received invoice an integration document integrates.
        if (RichiedeFatturaCollegata(stato.nSezionale)) {
            // A reference of type 4 needs just its document number; no CIG is asked for, unlike
            // the order and contract data.
            bool presente = false;
            for (const RiferimentoSupplementare &r : doc.riferimenti)
                if (r.nTipo == 4 && !r.cNumeroDocumento.trimmed().isEmpty()) {
                    presente = true;
                    break;
                }
            const std::optional<bool> risposta = risposte[Domanda::FatturaCollegata];
            if (!presente && !risposta)
                return Chiedi(Domanda::FatturaCollegata,
                              QStringLiteral("Fattura di Integrazione") + CRLF +
                                  QStringLiteral("Dati Fattura Collegata assenti!") + CRLF +
                                  QStringLiteral("Confermi?"),
                              StileConferma, titolo);
            if (!presente && !*risposta) {
                esito.lAnnulla = true;
                esito.nSchedaInput = 3;
                return esito;
            }
        }
    }

    // 12. VAT natures no longer accepted.
    if (NaturaIvaNonValida(doc.righeIva, connessione)) {
        EsitoControllo e =
            Rifiuto(QStringLiteral("Dal 1 gennaio 2021 è obbligatorio utilizzare le Sigle Iva con aliquota 0 con "
                                   "Natura aggiornata!") +
                        CRLF + QStringLiteral("NON sono più validi i Codici Natura 'N2','N3' e 'N6'."),
                    StileRifiuto, titolo, QString());
        // Earlier steps may have moved the number or added stamp duty in doc, and Rifiuto starts
        // from a blank result, so both flags are carried over.
        e.lNumeroCambiato = esito.lNumeroCambiato;
        e.lBolloInserito = esito.lBolloInserito;
        return e;
    }
    return esito;
}

} // namespace ControlliFattura
