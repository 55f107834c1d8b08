/*
 * Keeps pro-forma invoices in the database, from numbering to deletion, and builds the texts and
 * the HTML side note shown with them. A pro-forma is a header row, a VAT summary and its lines,
 * which are rows of the shared charge queue ImportiDaFatturare linked by IDFatturaProForma. A
 * queue row with both IDFatturaProForma and IDFatturaEmessa at 0 is free, and one with
 * IDFatturaEmessa set belongs to an issued invoice, so saving and deleting leave its content
 * alone. Numbers run per calendar year: the checks made before a save only advise, and Salva tests
 * the number again inside its transaction.
 */
#include "invoicing/ArchivioProForma.h"

#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"
#include "customers/ScritturaAddebiti.h"
#include "invoicing/ArchivioFattureEmesse.h"
#include "invoicing/NumerazioneFattura.h"
#include "services/mSiglaIva.h"

#include <sqlite3.h>

namespace tg = tqGestioneTabelle;

namespace ArchivioProForma {

// Also serves as a marker: fallito looks for this text at the start of a description to tell that
// an error is already worded for the user.
const QString MessaggioErrore = QStringLiteral("Errore durante l'elaborazione dei dati!");
// fallito compares descriptions with this constant, so an error meant to reach the user as it is
// must carry exactly this text, with nothing added.
const QString MessaggioProFormaEliminata =
    QStringLiteral("La fattura pro-forma non esiste più: potrebbe essere stata eliminata da un altro utente.");
// Heading of the refusal built by RifiutoApertura, which puts the list of the issued invoices
// under it.
const QString MessaggioFatturata = QStringLiteral("È già stato emesso il documento definitivo!");
const QString TitoloData = QStringLiteral("Data fattura");
const QString DomandaConservaAddebiti =
    QStringLiteral("Fattura pro-forma eliminata.\r\nVuoi conservare gli addebiti per fatturarli successivamente?");

namespace {

const QString Origine = QStringLiteral("ArchivioProForma");
const QString CRLF = QStringLiteral("\r\n");

// The pro-formas of one calendar year of DataDocumento.
const QString CondizioneAnno = QStringLiteral("DataDocumento >= ? AND DataDocumento < ?");

// The two bounds for CondizioneAnno, in the order of its question marks. The upper bound is
// excluded: for 2024 they are 1 January 2024 and 1 January 2025, so the whole of 31 December stays
// inside without any care for month lengths. Values for further conditions must be appended after
// these two.
QVariantList valoriAnno(int anno)
{
    return {DateItaliane::DataIso(QDate(anno, 1, 1)), DateItaliane::DataIso(QDate(anno + 1, 1, 1))};
}

QVariant m(Currency c)
{
    return c.comeVariant();
}

// Brings a VAT code to the form in which the summary rows store it. Carica trims CodSiglaIva when
// it reads them back, so blanks around the stored code do not reach the card.
QString codiceIva(const QString &codice)
{
    QString c = codice;
    return tqGestioneStringhe::AllineaCodice(c, 5);
}

// A number as a plain text: no thousands points, no trailing zero decimals.
QString numeroSemplice(Currency c)
{
    QString s = c.formatta(QStringLiteral("0.0000"));
    // Zeros are cut only behind a decimal comma; without this test a text such as "100" would
    // shrink to "1". With it "12,5000" becomes "12,5", and "3,0000" first becomes "3," and then
    // loses the comma as well.
    if (s.contains(QLatin1Char(','))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char(',')))
            s.chop(1);
    }
    return s;
}

// A failure of the database inside a change: the store's text and the cause.
[[noreturn]] void fallito(const Errore &e)
{
    // Two kinds of error pass unchanged: the pro-forma being gone, which has its own text, and one
    // that already starts with the general text, which would otherwise get it twice. Everything
    // else, the refusal of a line in scriviRighe included, gets the general text on the first line
    // and its own description on the next, and keeps its error number.
    if (e.Descrizione() == MessaggioProFormaEliminata || e.Descrizione().startsWith(MessaggioErrore))
        throw e;
    throw Errore(e.Numero(), MessaggioErrore + CRLF + e.Descrizione(), Origine);
}

// One block of the side note: a centred table of one row, the text in the middle cell.
QString blocco(const QString &contenuto)
{
    // The content goes in as HTML, unescaped, so the caller must escape whatever comes from the
    // data first.
    return QStringLiteral("<TABLE ALIGN=\"center\" BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\" WIDTH=\"100%\">"
                          "<TR><TD WIDTH=\"5%\"></TD><TD WIDTH=\"90%\">") +
           contenuto + QStringLiteral("</TD><TD WIDTH=\"5%\"></TD></TR></TABLE>");
}

} // namespace

// ---- Loading -------------------------------------------------------------

std::vector<RigaProForma> CaricaRighe(const Db &db, qint64 nCodRubrica, qint32 nIDProForma,
                                      const QString &cSiglaIvaEsenzione)
{
    // Serves two cases with one query. With a pro-forma Id it returns all its lines, those already
    // invoiced included; with Id 0 it returns the customer's free charges, the candidates for a
    // new pro-forma.
    QString sql = QStringLiteral("SELECT * FROM ImportiDaFatturare WHERE codRubrica = ? AND IDFatturaProForma = ?");
    // Charges invoiced without a pro-forma also have IDFatturaProForma 0, so for a new document
    // they have to be shut out here. A stored pro-forma keeps its invoiced lines in view.
    if (nIDProForma == 0)
        sql += QStringLiteral(" AND IDFatturaEmessa = 0");
    // OrdineRighe is the position written by the last save. The periods order rows that share a
    // position, and ID makes the result the same at each load when even those are equal.
    sql += QStringLiteral(" ORDER BY OrdineRighe, InizioPeriodo, FinePeriodo, ID");
    std::vector<RigaProForma> righe;
    tg::Recordset rs(db, sql, {nCodRubrica, nIDProForma}, tg::adOpenStatic, tg::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        RigaProForma r;
        r.cDescrizione = rs[QStringLiteral("RigaInFattura")].Testo();
        r.nImporto = rs[QStringLiteral("Importo")].Importo();
        r.nIdImportoDaFatturare = qint32(rs[QStringLiteral("ID")].Intero());
        r.nIDFatturaEmessa = qint32(rs[QStringLiteral("IDFatturaEmessa")].Intero());
        r.lRichiestaQuantita = rs[QStringLiteral("RichiestaQuantita")].Booleano();
        r.nQuantita = rs[QStringLiteral("Quantita")].Importo().comeDouble();
        r.nImportoUnitario = rs[QStringLiteral("ImportoUnitario")].Importo();
        r.nTipoAddebito = quint8(rs[QStringLiteral("TipoAddebito")].Intero());
        r.cSiglaPrestazione = rs[QStringLiteral("codSiglaPrestazione")].Testo();
        r.cContoRicavo = rs[QStringLiteral("CodPianoDeiConti")].Testo();
        r.dInizioPeriodo = rs[QStringLiteral("InizioPeriodo")].Data();
        r.dFinePeriodo = rs[QStringLiteral("FinePeriodo")].Data();
        QString sigla = rs[QStringLiteral("CodSiglaIva")].Testo().trimmed();
        // A charge without a VAT code takes the one that SiglaIvaPrestazione gives for empty
        // arguments.
        if (sigla.isEmpty())
            sigla = mSiglaIva::SiglaIvaPrestazione(QString(), QString()).trimmed();
        // The customer's exemption replaces the code only on lines proposed for a new pro-forma.
        // Lines of a stored one keep the code they were saved with, even if the customer's
        // exemption has changed since.
        if (nIDProForma == 0 && !cSiglaIvaEsenzione.trimmed().isEmpty())
            sigla = cSiglaIvaEsenzione.trimmed();
        r.cSiglaIva = sigla;
        // The rate must be looked up after both replacements above, as it has to belong to the
        // code the line ends up with.
        r.nAliquotaIva = mSiglaIva::AliquotaSiglaIva(sigla);
        // A line with amount 0 keeps its VAT code but shows no rate: lAliquotaVuota tells an empty
        // rate from a true rate of 0.
        if (r.nImporto.isZero()) {
            r.lAliquotaVuota = true;
            r.nAliquotaIva = Currency();
        }
        righe.push_back(std::move(r));
    }
    return righe;
}

// Uses the same conditions as CaricaRighe with Id 0, so the count is the number of lines a new
// pro-forma of this customer would be offered. The two must be changed together.
int ContaAddebitiLiberi(const Db &db, qint64 nCodRubrica)
{
    return db
        ->Valore(QStringLiteral("SELECT count(*) FROM ImportiDaFatturare WHERE codRubrica = ? "
                                "AND IDFatturaProForma = 0 AND IDFatturaEmessa = 0"),
                 {nCodRubrica})
        .toInt();
}

// Reads the header first, because the customer found there is needed to select the lines, then the
// lines and the VAT summary. A missing header gives nullopt, not an error. The totals are taken as
// stored and are not worked out again from the lines.
std::optional<ProForma> Carica(const Db &db, qint32 nID)
{
    ProForma pf;
    {
        tg::Recordset rs(db, QStringLiteral("SELECT * FROM FattureProForma WHERE ID = ?"), {nID}, tg::adOpenStatic,
                         tg::adLockReadOnly);
        if (rs.Eof())
            return std::nullopt;
        const auto importo = [&rs](const char *campo) { return rs[QString::fromLatin1(campo)].Importo(); };
        pf.nID = nID;
        pf.nCodRubrica = qint32(rs[QStringLiteral("codRubrica")].Intero());
        pf.nNumeroDocumento = qint32(rs[QStringLiteral("NumeroDocumento")].Intero());
        pf.dDataDocumento = rs[QStringLiteral("DataDocumento")].Data();
        pf.nImportoScontoCassa = importo("ImportoScontoCassa");
        pf.lPartitaChiusa = rs[QStringLiteral("PartitaChiusa")].Booleano();
        TotaliDocumento &t = pf.totali;
        t.nImporto = importo("Importo");
        t.nImponibile = importo("Imponibile");
        t.nIva = importo("Iva");
        t.nTotaleAltriAddebiti = importo("TotaleAltriAddebiti");
        t.nCassa1 = importo("Cassa1");
        t.nCassa2 = importo("Cassa2");
        t.nRitenutaAcconto = importo("RitenutaAcconto");
        t.nAltraRitenuta = importo("AltraRitenuta");
    }
    // No exemption is passed: CaricaRighe applies one only for Id 0, so it would have no effect on
    // a stored pro-forma.
    pf.righe = CaricaRighe(db, pf.nCodRubrica, nID);
    tg::Recordset iva(db,
                      QStringLiteral("SELECT CodSiglaIva, AliquotaIva, Imponibile, Iva, CodPianoDeiConti, "
                                     "Assoggettamento FROM FattureProFormaDettaglioIva WHERE IDFatturaProForma = ? "
                                     "ORDER BY ID"),
                      {nID}, tg::adOpenStatic, tg::adLockReadOnly);
    for (; !iva.Eof(); iva.MoveNext()) {
        RigaIvaFattura r;
        r.cSiglaIva = iva[QStringLiteral("CodSiglaIva")].Testo().trimmed();
        r.nAliquota = iva[QStringLiteral("AliquotaIva")].Importo();
        r.nImponibile = iva[QStringLiteral("Imponibile")].Importo();
        r.nIva = iva[QStringLiteral("Iva")].Importo();
        r.cContoRicavo = iva[QStringLiteral("CodPianoDeiConti")].Testo();
        r.cAssoggettamento = iva[QStringLiteral("Assoggettamento")].Testo();
        pf.righeIva.push_back(std::move(r));
    }
    return pf;
}

// Works out the withholding rate and the exemption valid for one document. When the customer is
// not found, the result carries the company's rate and lTrovato is not set.
DatiCliente LeggiCliente(const Db &db, qint64 nCodRubrica, int nAnnoDocumento, Currency nAlqRAAzienda)
{
    DatiCliente d;
    d.nAliquotaRitenuta = nAlqRAAzienda;
    tg::Recordset rs(db,
                     QStringLiteral("SELECT ClientePrivato, CodSiglaIvaEsenzione, DescrizioneEsenzione, "
                                    "AnnoEsenzione, AlqRitAcconto FROM Rubrica WHERE Codice = ?"),
                     {nCodRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return d;
    d.lTrovato = true;
    d.lPrivato = rs[QStringLiteral("ClientePrivato")].Booleano();
    d.nAlqRitAcconto = rs[QStringLiteral("AlqRitAcconto")].Importo();
    // A private customer drops the company's rate, but this is not the last word: the customer's
    // own rate is considered further down.
    if (d.lPrivato)
        d.nAliquotaRitenuta = Currency();
    // An exemption counts only in the year it was given for. An empty or non-numeric AnnoEsenzione
    // converts to 0 and so matches no real document year.
    if (rs[QStringLiteral("AnnoEsenzione")].Testo().trimmed().toInt() == nAnnoDocumento) {
        d.cSiglaIvaEsenzione = rs[QStringLiteral("CodSiglaIvaEsenzione")].Testo().trimmed();
        d.cDescrizioneEsenzione = rs[QStringLiteral("DescrizioneEsenzione")].Testo().trimmed();
    }
    // The customer's own rate only fills a gap and never overrides the company's. With an own rate
    // of 4, a company rate of 20 stays 20 for an ordinary customer, while a private customer goes
    // from 20 to 0 and then to 4; a company rate of 0 also ends at 4. Moving this before the test
    // for private customers would change the result.
    if (d.nAliquotaRitenuta.isZero() && !d.nAlqRitAcconto.isZero())
        d.nAliquotaRitenuta = d.nAlqRitAcconto;
    return d;
}

// ---- Numbering and checks ------------------------------------------------

qint32 NumeroMassimo(const Db &db, int nAnno)
{
    // The highest number used in that calendar year, or 0 when the year has no pro-forma yet,
    // which makes NumeroProposto start each year from 1.
    const QVariant v = db->Valore(QStringLiteral("SELECT NumeroDocumento FROM FattureProForma WHERE ") +
                                      CondizioneAnno + QStringLiteral(" ORDER BY NumeroDocumento DESC LIMIT 1"),
                                  valoriAnno(nAnno));
    return v.isNull() ? 0 : qint32(v.toLongLong());
}

// Highest number plus one, so gaps are not filled: with 1, 2 and 5 stored the proposal is 6.
// Deleting the last pro-forma of the year frees its number for the next. The number is not
// reserved, which is why Salva checks it again.
qint32 NumeroProposto(const Db &db, int nAnno)
{
    return NumeroMassimo(db, nAnno) + 1;
}

bool NumeroOccupato(const Db &db, int nAnno, qint32 nNumero)
{
    // The number goes after the two year bounds because its question mark comes last in the
    // statement.
    QVariantList v = valoriAnno(nAnno);
    v << nNumero;
    return !db->Valore(QStringLiteral("SELECT 1 FROM FattureProForma WHERE ") + CondizioneAnno +
                           QStringLiteral(" AND NumeroDocumento = ? LIMIT 1"),
                       v)
                .isNull();
}

// Checks a number and date typed on the card and keeps dates rising with numbers inside one year.
// The result carries the number to use, whether it had to be moved, and the refusal text, empty
// when the date fits. A stored pro-forma counts as the holder of its own number, so this suits a
// document not saved yet.
EsitoNumeroData ControllaNumeroData(const Db &db, qint32 nNumero, const QDate &dData)
{
    EsitoNumeroData esito;
    esito.nNumero = nNumero;
    // An incomplete card is neither moved nor refused: the number goes back as it came.
    if (nNumero <= 0 || !dData.isValid())
        return esito;
    const int anno = dData.year();
    // The move has to come before the date checks, since the limits depend on the neighbours of
    // the number finally used. Both outcomes can occur together: a moved number and a date refused
    // for it.
    if (NumeroOccupato(db, anno, nNumero)) {
        esito.nNumero = NumeroProposto(db, anno);
        esito.lNumeroSpostato = true;
    }
    // The same three values serve both neighbour queries. With number 4 dated 10 March and number
    // 6 dated 20 March, number 5 is accepted from 10 to 20 March, both days included; 9 March is
    // refused with the minimum and 21 March with the maximum.
    QVariantList v = valoriAnno(anno);
    v << esito.nNumero;
    const QDate minima = NumerazioneFattura::DataLetta(
        db->Valore(QStringLiteral("SELECT DataDocumento FROM FattureProForma WHERE ") + CondizioneAnno +
                       QStringLiteral(" AND NumeroDocumento < ? ORDER BY NumeroDocumento DESC LIMIT 1"),
                   v));
    // An invalid date stands for no lower neighbour, so the first number of a year has no minimum.
    if (minima.isValid() && dData < minima) {
        esito.cRifiuto = QStringLiteral("Valore minimo consentito: ") + DateItaliane::FormatoData(minima);
        return esito;
    }
    const QDate massima = NumerazioneFattura::DataLetta(
        db->Valore(QStringLiteral("SELECT DataDocumento FROM FattureProForma WHERE ") + CondizioneAnno +
                       QStringLiteral(" AND NumeroDocumento > ? ORDER BY NumeroDocumento LIMIT 1"),
                   v));
    // A number above all the others, as a moved one is, has no higher neighbour and therefore no
    // maximum.
    if (massima.isValid() && dData > massima)
        esito.cRifiuto = QStringLiteral("Valore massimo consentito: ") + DateItaliane::FormatoData(massima);
    return esito;
}

// Returns the question to ask when the number is already used in the year of the date. An empty
// text means there is nothing to ask, also while the number or the date is incomplete.
QString DomandaNumeroUsato(const Db &db, qint32 nNumero, const QDate &dData)
{
    if (nNumero <= 0 || !dData.isValid() || !NumeroOccupato(db, dData.year(), nNumero))
        return QString();
    return QStringLiteral("La fattura n. %1 dell'anno %2 è già stata elaborata!").arg(nNumero).arg(dData.year()) +
           CRLF + QStringLiteral("Vuoi continuare?");
}

// Looks only at the number just before, in the same year: with 7 and 8 stored, 9 raises no
// question and 10 does, because 9 is missing. Number 1 has no predecessor and is never questioned.
// Empty text means nothing to ask.
QString DomandaSequenza(const Db &db, qint32 nNumero, const QDate &dData)
{
    if (nNumero <= 1 || !dData.isValid() || NumeroOccupato(db, dData.year(), nNumero - 1))
        return QString();
    return QStringLiteral("Il numero di fattura non sembra in sequenza corretta.") + CRLF +
           QStringLiteral("Confermi il numero %1?").arg(nNumero);
}

// ---- Save and delete -----------------------------------------------------

namespace {

// The lines: the rows of the pro-forma not invoiced are marked, each line
// rewrites its own (or adds one), and the rows still marked are no longer
// lines. An invoiced row is left as it is.
void scriviRighe(const Db &db, ProForma &pf, const QDateTime &adesso)
{
    // Must run inside the caller's transaction and after the header is stored, because every line
    // is linked through pf.nID. Between the first and the last statement the pro-forma's rows are
    // only marked, a state that must not be committed.
    tg::Connessione &c = *db;
    const qint32 id = pf.nID;
    // Marking first avoids comparing the old and new lines one by one. It relies on Registra
    // taking the mark off the rows it rewrites: whatever is still marked at the end is deleted.
    c.Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET FlagElimina = 1 WHERE IDFatturaProForma = ? "
                            "AND ifnull(IDFatturaEmessa, 0) = 0"),
             {id});
    ScritturaAddebiti scrittura(db, adesso);
    const ScritturaAddebiti::Regole regole{.campi = ScritturaAddebiti::ProForma | ScritturaAddebiti::Ordine |
                                                    ScritturaAddebiti::Segno,
                                           .condizione = ScritturaAddebiti::Condizione::DellaProForma,
                                           .aliquotaDellaRiga = true};
    for (size_t i = 0; i < pf.righe.size(); ++i) {
        RigaProForma &r = pf.righe[i];
        // Positions start from 1 and follow the order of the grid; CaricaRighe sorts by them, so
        // the card comes back in the same order.
        ImportoDaFatturare importo = ArchivioFattureEmesse::RigaCoda(pf.nCodRubrica, r, int(i + 1));
        // RigaCoda leaves the document link to its caller; without this the line would not belong
        // to the pro-forma.
        importo.riga.idProForma = id;
        const qint32 idRiga = scrittura.Registra(importo, regole);
        if (idRiga != 0) {
            // Keeps the Id of a line just added, so that the next save rewrites that row and does
            // not add a second one.
            r.nIdImportoDaFatturare = idRiga;
            continue;
        }
        // Invoiced meanwhile: kept as its invoice has it. Gone, or taken by
        // another pro-forma meanwhile: refused.
        const QVariant fattura =
            c.Valore(QStringLiteral("SELECT ifnull(IDFatturaEmessa, 0) FROM ImportiDaFatturare WHERE ID = ?"),
                     {r.nIdImportoDaFatturare});
        // A missing row gives a null value, which converts to 0 just like a row without an
        // invoice, so one test covers both refusals. The error leaves Salva's transaction
        // uncommitted.
        if (fattura.toLongLong() == 0)
            throw Errore(tg::ErroriDati::RigaNonTrovata,
                         ArchivioFattureEmesse::MessaggioRigaNonTrovata.arg(r.cDescrizione), Origine);
        // The line on the card learns which invoice holds it; its row in the queue is not touched.
        r.nIDFatturaEmessa = qint32(fattura.toLongLong());
    }
    // The VAT summary is replaced as a whole, since its rows have no identity on the card to match
    // them by. A save without lines leaves the stored summary as it is.
    if (!pf.righe.empty()) {
        c.Esegui(QStringLiteral("DELETE FROM FattureProFormaDettaglioIva WHERE IDFatturaProForma = ?"), {id});
        for (const RigaIvaFattura &r : pf.righeIva)
            c.Esegui(QStringLiteral("INSERT INTO FattureProFormaDettaglioIva (IDFatturaProForma, CodSiglaIva, "
                                    "AliquotaIva, Imponibile, Iva, CodPianoDeiConti, Assoggettamento) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {id, codiceIva(r.cSiglaIva), m(r.nAliquota), m(r.nImponibile), m(r.nIva), r.cContoRicavo,
                      r.cAssoggettamento.left(30)});
    }
    // Repeats the condition of the marking, so an invoiced row cannot be removed here. It has to
    // stay after the loop, when the rows still in use have been rewritten.
    c.Esegui(QStringLiteral("DELETE FROM ImportiDaFatturare WHERE FlagElimina = 1 AND IDFatturaProForma = ? "
                            "AND ifnull(IDFatturaEmessa, 0) = 0"),
             {id});
}

} // namespace

// Works on a copy and hands it back through pf only after the commit, so a failure or a closed
// document leaves the card as it was. A pro-forma with Id 0 is added, any other is updated.
// lBloccato reports a document closed to changes, with nothing written and no error thrown.
EsitoSalvataggio Salva(const Db &db, ProForma &pf, bool lInserimentoChiuso)
{
    EsitoSalvataggio esito;
    esito.nNumeroDocumento = pf.nNumeroDocumento;
    if (lInserimentoChiuso) {
        esito.lBloccato = true;
        return esito;
    }
    // The card's values change only once everything is committed.
    ProForma nuova = pf;
    const QDateTime adesso = Orologio::Adesso();
    try {
        tg::Transazione t(db);
        tg::Connessione &c = *db;
        if (nuova.nID == 0) {
            // Another user may have stored this number since the card checked it.
            const int anno = nuova.dDataDocumento.year();
            if (NumeroOccupato(db, anno, nuova.nNumeroDocumento)) {
                // The caller learns of the new number from lNumeroSpostato and nNumeroDocumento. A
                // pro-forma already stored skips this test, because it would find its own number
                // taken.
                nuova.nNumeroDocumento = NumeroProposto(db, anno);
                esito.lNumeroSpostato = true;
            }
        } else {
            const QVariant chiusa =
                c.Valore(QStringLiteral("SELECT PartitaChiusa FROM FattureProForma WHERE ID = ?"), {nuova.nID});
            if (chiusa.isNull())
                throw Errore(tg::ErroriDati::RigaNonTrovata, MessaggioProFormaEliminata, Origine);
            if (chiusa.toBool()) {
                // Invoiced by another user since it was loaded.
                esito.lBloccato = true;
                // Leaves without a commit; up to here the transaction has only read.
                return esito;
            }
        }
        const TotaliDocumento &tot = nuova.totali;
        // One list of values feeds both statements, so its order must match the columns of the
        // INSERT and the SET list of the UPDATE alike. A new column has to be added in all three
        // places, before the Id that the UPDATE appends for its WHERE.
        QVariantList v{nuova.nCodRubrica,
                       nuova.nNumeroDocumento,
                       nuova.dDataDocumento,
                       m(tot.nImporto),
                       m(tot.nImponibile),
                       m(tot.nIva),
                       m(tot.nTotaleAltriAddebiti),
                       m(tot.nCassa1),
                       m(tot.nCassa2),
                       m(tot.nRitenutaAcconto),
                       m(tot.nAltraRitenuta),
                       m(nuova.nImportoScontoCassa)};
        if (nuova.nID == 0) {
            c.Esegui(QStringLiteral("INSERT INTO FattureProForma (codRubrica, NumeroDocumento, DataDocumento, "
                                    "Importo, Imponibile, Iva, TotaleAltriAddebiti, Cassa1, Cassa2, "
                                    "RitenutaAcconto, AltraRitenuta, ImportoScontoCassa, Sezionale, CodiceIncasso) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '')"),
                     v);
            // Has to be read right after the INSERT: the lines and the VAT summary are added on
            // the same connection and would replace the last row id.
            nuova.nID = qint32(sqlite3_last_insert_rowid(c.Handle()));
        } else {
            v << nuova.nID;
            c.Esegui(QStringLiteral("UPDATE FattureProForma SET codRubrica = ?, NumeroDocumento = ?, "
                                    "DataDocumento = ?, Importo = ?, Imponibile = ?, Iva = ?, "
                                    "TotaleAltriAddebiti = ?, Cassa1 = ?, Cassa2 = ?, RitenutaAcconto = ?, "
                                    "AltraRitenuta = ?, ImportoScontoCassa = ?, Sezionale = 0, CodiceIncasso = '' "
                                    "WHERE ID = ?"),
                     v);
        }
        scriviRighe(db, nuova, adesso);
        t.commit();
    } catch (const Errore &e) {
        // fallito does not return, so the lines below run only after a successful commit.
        fallito(e);
    }
    pf = std::move(nuova);
    esito.lSalvato = true;
    esito.nNumeroDocumento = pf.nNumeroDocumento;
    return esito;
}

// Builds the question from the stored number and date, not from the card. A pro-forma that is gone
// throws here, before anything is asked; Elimina tests again because it may disappear while the
// question is open.
QString DomandaEliminazione(const Db &db, qint32 nID)
{
    tg::Recordset rs(db, QStringLiteral("SELECT NumeroDocumento, DataDocumento FROM FattureProForma WHERE ID = ?"),
                     {nID}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        throw Errore(tg::ErroriDati::RigaNonTrovata, MessaggioProFormaEliminata, Origine);
    return QStringLiteral("Confermi l'eliminazione della fattura pro-forma") + CRLF +
           QString::number(rs[QStringLiteral("NumeroDocumento")].Intero()) + QStringLiteral(" del ") +
           DateItaliane::FormatoData(rs[QStringLiteral("DataDocumento")].Data()) + QStringLiteral("?");
}

// Charges are dealt with first and the header last, all in one transaction. An invoiced charge
// survives whatever the answer, because it belongs to its invoice.
void Elimina(const Db &db, qint32 nID, bool conservaAddebiti)
{
    try {
        tg::Transazione t(db);
        if (!conservaAddebiti)
            db->Esegui(QStringLiteral("DELETE FROM ImportiDaFatturare WHERE IDFatturaProForma = ? "
                                      "AND ifnull(IDFatturaEmessa, 0) = 0"),
                       {nID});
        // Detaches the rows that remain. Kept charges become free again and are offered to the
        // next pro-forma; invoiced ones keep their invoice and lose only the link to this
        // document. Run before the deletion above, it would leave that statement no rows to find.
        db->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaProForma = 0 WHERE IDFatturaProForma = ?"),
                   {nID});
        // No header deleted means that the pro-forma was already gone. The error is thrown before
        // the commit, so the changes made to the charges do not stay either.
        if (db->Esegui(QStringLiteral("DELETE FROM FattureProForma WHERE ID = ?"), {nID}) == 0)
            throw Errore(tg::ErroriDati::RigaNonTrovata, MessaggioProFormaEliminata, Origine);
        t.commit();
    } catch (const Errore &e) {
        fallito(e);
    }
}

// ---- Invoiced pro-formas -------------------------------------------------

QString ElencoFattureDaProForma(const Db &db, qint32 nID)
{
    // One text line for each invoice issued from this pro-forma. Several charges usually end in
    // the same invoice, so invoices are selected through the distinct Ids of their charges and
    // none is listed twice. A pro-forma not marked PartitaChiusa gives an empty list.
    tg::Recordset rs(db,
                     QStringLiteral("SELECT FattureEmesse.NumeroDocumento AS NumeroDocumento, "
                                    "FattureEmesse.DataDocumento AS DataDocumento, FattureEmesse.Importo AS Importo, "
                                    "FattureEmesse.SegnoMovimento AS SegnoMovimento "
                                    "FROM FattureEmesse WHERE FattureEmesse.ID IN ("
                                    "SELECT DISTINCT ImportiDaFatturare.IDFatturaEmessa FROM ImportiDaFatturare "
                                    "JOIN FattureProForma ON ImportiDaFatturare.IDFatturaProForma = FattureProForma.ID "
                                    "WHERE ImportiDaFatturare.IDFatturaEmessa <> 0 AND FattureProForma.PartitaChiusa "
                                    "AND ImportiDaFatturare.IDFatturaProForma = ?) ORDER BY FattureEmesse.ID"),
                     {nID}, tg::adOpenStatic, tg::adLockReadOnly);
    QString elenco;
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint64 segno = rs[QStringLiteral("SegnoMovimento")].Intero();
        // The sign is applied only for display: an amount of 100 with SegnoMovimento -1 is listed
        // as -100,00.
        const Currency importo = rs[QStringLiteral("Importo")].Importo() * segno;
        elenco += QStringLiteral("Fattura n. ") + QString::number(rs[QStringLiteral("NumeroDocumento")].Intero()) +
                  QStringLiteral(" del ") + DateItaliane::FormatoData(rs[QStringLiteral("DataDocumento")].Data()) +
                  QStringLiteral(" di Euro ") + importo.formatta(QStringLiteral("#,##0.00")) + CRLF;
    }
    return elenco;
}

// Empty text means the pro-forma may be opened. One that no longer exists also gives an empty
// text; it is Carica that reports it, by returning nullopt.
QString RifiutoApertura(const Db &db, qint32 nID)
{
    const QVariant chiusa = db->Valore(QStringLiteral("SELECT PartitaChiusa FROM FattureProForma WHERE ID = ?"), {nID});
    if (chiusa.isNull() || !chiusa.toBool())
        return QString();
    return MessaggioFatturata + CRLF + ElencoFattureDaProForma(db, nID);
}

// ---- Side pane -------------------------------------------------------------

QString NotaHtml(const Db &db, const StatoNota &stato)
{
    // Builds one of two notes. With the card in view it stacks up to three blocks: the warning of
    // a closed document, the calculation of the selected line and the remarks on the customer.
    // With the list in view it shows only the e-mail command.
    QString html;
    if (!stato.lElencoVisibile) {
        if (stato.lInserimentoChiuso)
            html += blocco(QStringLiteral("<P ALIGN=\"center\" CLASS=\"TestoTitolo\"><FONT COLOR=\"#FF0000\">"
                                          "Fattura pro-forma non modificabile!<BR>(importi già fatturati)"
                                          "</FONT></P>"));
        if (stato.rigaSelezionata && stato.rigaSelezionata->lRichiestaQuantita) {
            const RigaFattura &r = *stato.rigaSelezionata;
            // Shows amount = quantity * unit price, for example 25,00 = 2,5 * 10,00. The amount is
            // the one held by the line and is not calculated here. The unit price shows at least
            // two decimals and up to four.
            const QString calcolo = r.nImporto.formatta(QStringLiteral("#,##0.00")) + QStringLiteral(" = ") +
                                    numeroSemplice(Currency::daDouble(r.nQuantita)) + QStringLiteral(" * ") +
                                    r.nImportoUnitario.formatta(QStringLiteral("#,##0.00##"));
            html += blocco(QStringLiteral("<P ALIGN=\"left\" CLASS=\"TestoTitolo\">Importo</P>"
                                          "<P ALIGN=\"center\" CLASS=\"TestoNormale\">") +
                           calcolo.toHtmlEscaped() + QStringLiteral("</P>"));
        }
        // The remarks are gathered first, so that they share one block and no empty table appears
        // when there are none.
        QString cliente;
        if (stato.nCodRubrica != 0) {
            tg::Recordset rs(db,
                             QStringLiteral("SELECT Id, ClientePrivato, AlqRitAcconto FROM Rubrica WHERE Codice = ?"),
                             {stato.nCodRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
            if (!rs.Eof()) {
                const Currency alqCliente = rs[QStringLiteral("AlqRitAcconto")].Importo();
                if (rs[QStringLiteral("ClientePrivato")].Booleano() && !stato.nAlqRAAzienda.isZero())
                    cliente += QStringLiteral("<P ALIGN=\"center\" CLASS=\"TestoNormale\">Cliente privato:<BR>"
                                              "Rit. d'acconto non applicata</P>");
                // Excludes the remark above, which needs a company rate other than 0; here the
                // company withholds nothing and the customer's own rate is the one announced.
                if (stato.nAlqRAAzienda.isZero() && !alqCliente.isZero())
                    cliente += QStringLiteral("<P ALIGN=\"center\" CLASS=\"TestoNormale\">Cliente soggetto a "
                                              "Ritenuta d'acconto del ") +
                               numeroSemplice(alqCliente) + QStringLiteral("%</P>");
            }
        }
        if (!stato.cSiglaIvaEsenzione.trimmed().isEmpty())
            cliente += QStringLiteral("<P ALIGN=\"center\" CLASS=\"TestoNormale\">Lettera intento:<BR>") +
                       stato.cDescrizioneEsenzione.toHtmlEscaped() + QStringLiteral("</P>");
        if (!cliente.isEmpty())
            html += blocco(cliente);
    } else {
        QString indirizzo;
        // Without a selected pro-forma the address stays empty and the note says that none is
        // available, the same as for a customer without an e-mail.
        if (stato.nIDRecord != 0)
            indirizzo = db->Valore(QStringLiteral("SELECT Rubrica.Email FROM Rubrica LEFT JOIN FattureProForma "
                                                  "ON Rubrica.Codice = FattureProForma.codRubrica "
                                                  "WHERE FattureProForma.ID = ?"),
                                   {stato.nIDRecord})
                            .toString()
                            .trimmed();
        QString testo;
        if (indirizzo.isEmpty()) {
            testo = QStringLiteral("Indirizzo E-Mail destinatario non disponibile in Rubrica");
        } else {
            const qsizetype chiocciola = indirizzo.indexOf(QLatin1Char('@'));
            // An address longer than 34 characters is broken before the @ to fit the pane: 40
            // characters with the @ at index 18 give 18 on the first line and 22, @ included, on
            // the second. Each half is escaped after the cut, because escaping first could shift
            // the position found.
            if (indirizzo.size() > 34 && chiocciola >= 0)
                testo = indirizzo.left(chiocciola).toHtmlEscaped() + QStringLiteral("<BR>") +
                        indirizzo.mid(chiocciola).toHtmlEscaped();
            else
                testo = indirizzo.toHtmlEscaped();
            testo = QStringLiteral("Invia E-MAIL a<BR>") + testo;
        }
        html += blocco(QStringLiteral("<P ALIGN=\"center\" CLASS=\"HelpNormale\">"
                                      "<A CLASS=\"HelpComando\" HREF=\"#Cmd:InviaEMail\" "
                                      "onclick=\"EventoVB('#Cmd:InviaEMail','')\">") +
                       testo + QStringLiteral("</A></P>"));
    }
    return html;
}

} // namespace ArchivioProForma
