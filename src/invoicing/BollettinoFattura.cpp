/*
 * Prints the payment slip of an issued invoice. The data are first gathered into one structure
 * from the print settings, the invoice and the customer's record; that structure is then turned
 * into a list of positioned texts, and the list is drawn on the print engine. Layout and reference
 * text are plain functions that touch neither database nor printer, so a position can be changed
 * or checked without printing. Printing follows a fixed sequence: header and footer are defined,
 * the job is started, the texts are drawn and the job is closed.
 */
#include "invoicing/BollettinoFattura.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "invoicing/ComandiFattura.h"
#include "invoicing/ServiziFatturazione.h"
#include "platform/cMotoreStampa.h"

namespace tg = tqGestioneTabelle;

namespace BollettinoFatturaTesti {

// Places the values twice, once for each half of the slip, with the right half at the larger
// column offsets. The settings' row and column shift the block to match the paper: with row 3 and
// column 5 the amounts fall on row 3 at columns 133 and 295, and the left causal on row 32 at
// column 25.
std::vector<TestoBollettino> Testi(const DatiBollettino &d)
{
    const double v = d.nRiga;
    const double h = d.nColonna;
    const QString importo = d.nImporto.formatta();
    std::vector<TestoBollettino> t{
        {importo, v, h + 128, 2, false, 10},
        {importo, v, h + 290, 2, true, 10},
        {d.cImportoInLettere, v + 10, h + 42, 1, false, 7},
        {d.cImportoInLettere, v + 11, h + 190, 1, true, 7},
        {d.cCausale, v + 29, h + 20, 1, false, 9},
        {d.cCausale, v + 29, h + 145, 1, true, 9},
        {d.cRiferimento, 0, h + 127, 2, false, 9},
        {d.cRiferimento, 0, h + 289, 2, false, 9},
        {d.cNominativo, v + 44, h + 19, 1, false, 9},
        {d.cNominativo, v + 42, h + 191, 1, true, 9},
    };
    // Without a site on record the slip still carries the customer's name, and the address texts
    // are left out altogether.
    if (d.lIndirizzo) {
        const std::vector<TestoBollettino> indirizzo{
            {d.cIndirizzo, v + 51, h + 19, 1, false, 9}, {d.cCAP, v + 56, h + 19, 1, false, 9},
            {d.cIndirizzo, v + 56, h + 191, 1, true, 9}, {d.cComune, v + 56, h + 34, 1, true, 9},
            {d.cCAP, v + 64, h + 191, 1, false, 9},      {d.cComune, v + 64, h + 218, 1, true, 9},
        };
        t.insert(t.end(), indirizzo.begin(), indirizzo.end());
    }
    return t;
}

QString Riferimento(const QString &cCausale, const QString &cCausaleProposta, const QString &cCodiceIncasso)
{
    // The collection code is quoted only while the causal is still the proposed one, ignoring
    // outer spaces. With a causal the user has changed, a single blank is printed in its place.
    if (cCausale.trimmed() == cCausaleProposta.trimmed())
        return QStringLiteral("Rif. ") + cCodiceIncasso.trimmed();
    return QStringLiteral(" ");
}

void Disegna(cMotoreStampa &stampa, const std::vector<TestoBollettino> &testi)
{
    for (const TestoBollettino &t : testi) {
        // The font is set again for every text because sizes change from one to the next (10, 7,
        // 9) and the engine's font is shared state.
        stampa.Carattere().Name = QStringLiteral("Arial");
        stampa.Carattere().Bold = false;
        stampa.Carattere().Size = t.nDimensione;
        // Mind the argument order: alignment comes before the position, and the vertical
        // coordinate before the horizontal one.
        stampa.ScriviTesto(t.cTesto, t.nAllineamento, t.nY, t.nX, t.lFineRiga);
    }
}

} // namespace BollettinoFatturaTesti

BollettinoFattura::BollettinoFattura(std::shared_ptr<tg::Connessione> connessione) : m_c(std::move(connessione)) {}

DatiBollettino BollettinoFattura::Dati(qint32 nID, const ImpostazioniBollettino &impostazioni,
                                       const QString &cCausaleProposta) const
{
    DatiBollettino d;
    // The amount as the slip shows it: to two decimals.
    d.nImporto = impostazioni.nEuro.arrotondato(2);
    // The words are made from the rounded amount, so they match the figures on the slip. Dots are
    // stripped first: a text such as "1.234,50" goes in as "1234,50".
    QString inCifre = d.nImporto.formatta();
    inCifre.remove(QLatin1Char('.'));
    d.cImportoInLettere = ServiziFatturazione::Attivi().ImportoInLettere(inCifre);
    d.cCausale = impostazioni.cCausale;
    // Text that is not a whole number, or is empty, converts to 0, which means no shift.
    d.nRiga = impostazioni.cRiga.trimmed().toInt();
    d.nColonna = impostazioni.cColonna.trimmed().toInt();

    tg::Recordset documento(m_c, QStringLiteral("SELECT * FROM FattureEmesse WHERE ID = ?"), {nID});
    // A missing invoice does not stop the slip: the customer code becomes 0 and the collection
    // code empty, and the lookups go on with those.
    const qint64 codice = documento.Eof() ? 0 : documento[QStringLiteral("codRubrica")].Intero();
    const QString codiceIncasso = documento.Eof() ? QString() : documento[QStringLiteral("CodiceIncasso")].Testo();
    d.cRiferimento = BollettinoFatturaTesti::Riferimento(d.cCausale, cCausaleProposta, codiceIncasso);

    tg::Recordset cliente(m_c, QStringLiteral("SELECT * FROM Rubrica WHERE Codice = ?"), {codice});
    if (!cliente.Eof()) {
        d.cNominativo = cliente[QStringLiteral("RagioneSociale")].Testo();
        // The customer is found by Codice but its sites hang on the record's ID, two different
        // keys. The first site by TipoSede, then by rowid, supplies the address.
        tg::Recordset sedi(m_c,
                           QStringLiteral("SELECT * FROM RubricaSedi WHERE IDRubrica = ? ORDER BY TipoSede, rowid"),
                           {cliente[QStringLiteral("ID")].Intero()});
        if (!sedi.Eof()) {
            d.lIndirizzo = true;
            d.cIndirizzo = sedi[QStringLiteral("Indirizzo")].Testo();
            d.cCAP = sedi[QStringLiteral("CAP")].Testo();
            d.cComune = sedi[QStringLiteral("Comune")].Testo();
        }
    }
    return d;
}

bool BollettinoFattura::Stampa(qint32 nID, const ImpostazioniBollettino &impostazioni, const QString &cCausaleProposta,
                               QWidget *proprietario)
{
    // All database reading is finished before the print engine is created.
    const DatiBollettino dati = Dati(nID, impostazioni, cCausaleProposta);

    cMotoreStampa stampa;
    stampa.FormProprietario(proprietario);
    stampa.TipoStampa(2);
    stampa.IniziaDocumento();
    stampa.Carattere().Name = QStringLiteral("Arial");
    stampa.IniziaIntestazione();
    stampa.Carattere().Size = 10;
    stampa.Carattere().Bold = false;
    stampa.FineIntestazione();
    stampa.IniziaPiede();
    stampa.Carattere().Bold = false;
    stampa.Carattere().Size = 10;
    stampa.ScriviTesto(QStringLiteral(" "), 0, 0, 0, true);
    stampa.FinePiede();
    // A start that fails is the one case that returns false. Once started, the job returns true
    // even if it was interrupted and the slip was not drawn.
    if (!stampa.IniziaStampa(QStringLiteral("Bollettino"), 9, 5, 0, 0, 1))
        return false;
    stampa.Carattere().Size = 9;
    stampa.RigaSuccessiva();
    stampa.OpzioneStampa(true);
    int stampati = 0;
    if (!stampa.Interrotta()) {
        BollettinoFatturaTesti::Disegna(stampa, BollettinoFatturaTesti::Testi(dati));
        stampa.ImpostaAvanzamento(++stampati);
        stampa.FineDocumento();
    }
    // Runs on both paths, drawn or interrupted, so a job that was started is also closed.
    stampa.ChiudiStampa();
    return true;
}
