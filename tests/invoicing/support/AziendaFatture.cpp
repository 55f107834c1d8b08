/*
 * Fills a test company's SQLite database with customers, charges, receipts, journal and pro-forma
 * rows, and builds in memory the window state and the sample document that invoice tests work on.
 * The row helpers share the base class's connection: they insert with fixed values where the
 * caller has no say and hand back the new row's ID, which can be passed on, for instance from
 * addebito() to datoGestionale(). documento() gives figures that agree with one another, and
 * descrivi() flattens a document to text so that two of them can be compared line by line.
 */
#include "AziendaFatture.h"

#include "common/Connessione.h"
#include "common/tqGestioneStringhe.h"

#include <QtTest>

namespace tg = tqGestioneTabelle;

// cartellaReverse() builds on the base class's cartelle, which is ready because the base
// constructor runs first. mkpath also makes missing parent folders and accepts a folder that
// already exists.
AziendaFatture::AziendaFatture()
{
    tg::Percorso(tg::PercorsoFattureFEReverse, cartellaReverse());
    QDir().mkpath(cartellaReverse());
}

std::shared_ptr<tg::Connessione> AziendaFatture::db() const
{
    return connessione();
}

namespace {
// SQLite keeps the last rowid per connection, so this must be asked on the connection that ran the
// insert, before any other insert on it. Rows written by a trigger do not disturb it: SQLite
// restores the value when the trigger ends.
qint32 ultimo(tg::Connessione &c)
{
    return c.Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}
} // namespace

// Name and search key both come from the code, so 345 becomes "Cliente 345" and the key cannot
// drift from the name. The result is the row ID, which need not equal codice; addebito() and
// proForma() take codice.
qint32 AziendaFatture::cliente(qint64 codice, bool privato, Currency alqRitAcconto, int feModalita,
                               const QString &annoEsenzione, const QString &siglaEsenzione,
                               const QString &descrizioneEsenzione)
{
    auto c = db();
    const QString nome = QStringLiteral("Cliente %1").arg(codice);
    c->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, ClientePrivato, "
                             "AlqRitAcconto, FEModalita, AnnoEsenzione, CodSiglaIvaEsenzione, DescrizioneEsenzione) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {codice, nome, tqGestioneStringhe::NormalizzaTesto(nome, true), privato, alqRitAcconto.comeVariant(),
               feModalita, annoEsenzione, siglaEsenzione, descrizioneEsenzione});
    return ultimo(*c);
}

// The amount goes into both Importo and ImportoUnitario with Quantita 1, so the row is consistent
// for any amount. The VAT code is stored padded to five characters, '   22', unlike the bare "22"
// in documento(), so a condition on CodSiglaIva has to use the padded form.
qint32 AziendaFatture::addebito(qint64 codiceCliente, const QString &riga, Currency importo, qint32 idFattura)
{
    auto c = db();
    c->Esegui(QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaEmessa, codRubrica, codSiglaPrestazione, "
                             "CodSiglaIva, CodPianoDeiConti, RigaInFattura, Importo, AliquotaIva, Quantita, "
                             "ImportoUnitario, TipoAddebito, DataSistema, InizioPeriodo, FinePeriodo) "
                             "VALUES (?, ?, 'PAGHE', '   22', 'R01', ?, ?, ?, 1, ?, 0, '2024-01-02 08:00:00', "
                             "'2024-01-01', '2024-01-31')"),
              {idFattura, codiceCliente, riga, importo.comeVariant(), Currency::daUnita(22).comeVariant(),
               importo.comeVariant()});
    return ultimo(*c);
}

// The row can hang on a charge, on an invoice or on both, since the two IDs are stored as given.
// FlagElimina starts at 0, so a test can see whether the code it runs changes it.
qint32 AziendaFatture::datoGestionale(qint32 idImporto, qint32 idFattura, const QString &tipo, const QString &testo)
{
    auto c = db();
    c->Esegui(QStringLiteral("INSERT INTO AltriDatiGestionali (IDImportoDaFatturare, IDFatturaEmessa, TipoDato, "
                             "RiferimentoTesto, RiferimentoNumero, FlagElimina) VALUES (?, ?, ?, ?, 0, 0)"),
              {idImporto, idFattura, tipo, testo});
    return ultimo(*c);
}

// Amount and date are fixed and bear no relation to the invoice's own total; only the link to the
// invoice varies.
qint32 AziendaFatture::incasso(qint32 idFattura)
{
    auto c = db();
    c->Esegui(QStringLiteral("INSERT INTO Incassi (IDFatturaEmessa, DataIncasso, Importo, TipoIncasso) "
                             "VALUES (?, '2024-03-20', 10000, 0)"),
              {idFattura});
    return ultimo(*c);
}

qint32 AziendaFatture::fatturaElettronica(qint32 idFattura, const QString &nomeFile, const QString &causale)
{
    auto c = db();
    c->Esegui(QStringLiteral("INSERT INTO FattureElettroniche (IDFatturaEmessa, NomeFile, CausaleDocumento) "
                             "VALUES (?, ?, ?)"),
              {idFattura, nomeFile, causale});
    return ultimo(*c);
}

// Writes a journal entry and one detail row under it. The ID returned is the detail's; the entry's
// is found in its IDDiarioFlussoSDI.
qint32 AziendaFatture::diario(const QString &nomeFileXml, bool elaborato)
{
    auto c = db();
    c->Esegui(QStringLiteral("INSERT INTO DiarioFlussiSDI (DataOra, TipoFlusso) VALUES ('2024-03-01', 1)"));
    // Read before the second insert, which replaces the last rowid with the detail's own.
    const qint32 padre = ultimo(*c);
    c->Esegui(QStringLiteral("INSERT INTO DiarioFlussiSDIDettagli (IDDiarioFlussoSDI, NomeFileXml, Elaborato) "
                             "VALUES (?, ?, ?)"),
              {padre, nomeFileXml, elaborato});
    return ultimo(*c);
}

// Number and date are the same at each call, so two pro-formas of one customer differ only by ID.
qint32 AziendaFatture::proForma(qint64 codiceCliente)
{
    auto c = db();
    c->Esegui(QStringLiteral("INSERT INTO FattureProForma (codRubrica, NumeroDocumento, DataDocumento, PartitaChiusa) "
                             "VALUES (?, 1, '2024-03-01', 0)"),
              {codiceCliente});
    return ultimo(*c);
}

// For "Incassi" and the default operation the trigger is guasto_Incassi, and a later incasso() is
// refused. ABORT undoes the refused statement but leaves an open transaction and its earlier
// changes in place, so a rollback is still up to the code under test. The name holds the table but
// not the operation: one table can carry a single such trigger at a time.
void AziendaFatture::guasto(const QString &tabella, const QString &operazione)
{
    db()->Esegui(QStringLiteral("CREATE TRIGGER guasto_%1 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'guasto'); END")
                     .arg(tabella, operazione));
}

// Table and condition are spliced into the SQL because names cannot be bound; the values fill the
// condition's question marks in order. The default condition "1" is true for every row and so
// counts the whole table.
int AziendaFatture::conteggio(const QString &tabella, const QString &condizione, const QVariantList &valori) const
{
    return db()->Valore(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabella, condizione), valori).toInt();
}

QVariant AziendaFatture::valore(const QString &sql, const QVariantList &valori) const
{
    return db()->Valore(sql, valori);
}

// The series is set twice, inside serie and in nSezionale, and the two must agree. Both flags are
// raised, so the state is that of a document being inserted, not of one reopened.
StatoFattura AziendaFatture::stato(quint8 sezionale, qint16 segno)
{
    StatoFattura s;
    s.serie = SerieFattura{segno, sezionale, QStringLiteral("Fattura")};
    s.nSezionale = sezionale;
    s.lInserimento = true;
    s.lNuovoDocumento = true;
    return s;
}

// The total can be checked by hand: 150.25 taxable + 33.06 VAT + 2 other charges + 6.01 cassa -
// 30.05 withholding - 1.50 discount = 159.77. Changing one amount means adjusting the others. The
// texts use the decimal comma.
DocumentoFattura AziendaFatture::documento()
{
    DocumentoFattura d;
    d.nCodRubrica = 345;
    d.nNumeroDocumento = 12;
    d.dDataDocumento = QDate(2024, 3, 15);
    d.nImportoScontoCassa = Currency::daTesto(QStringLiteral("1,50")).value();

    // A line of quantity 1 whose unit price is its amount; lines that need something else override
    // the fields afterwards.
    auto riga = [](const QString &testo, const QString &importo, const QString &iva, const QString &aliquota) {
        RigaFattura r;
        r.cDescrizione = testo;
        r.nImporto = Currency::daTesto(importo).value();
        r.nImportoUnitario = r.nImporto;
        r.nQuantita = 1;
        r.nAliquotaIva = Currency::daTesto(aliquota).value();
        r.cSiglaIva = iva;
        r.cSiglaPrestazione = QStringLiteral("CONS");
        r.cContoRicavo = QStringLiteral("R01");
        return r;
    };
    d.righe.push_back(
        riga(QStringLiteral("Consulenza marzo"), QStringLiteral("100"), QStringLiteral("22"), QStringLiteral("22")));
    RigaFattura r2 =
        riga(QStringLiteral("Tenuta contabilità"), QStringLiteral("50,25"), QStringLiteral("22"), QStringLiteral("22"));
    // Quantity and unit price still give the line's amount: 2.5 x 20.10 = 50.25. This is the one
    // line with a fractional quantity and management data.
    r2.lRichiestaQuantita = true;
    r2.nQuantita = 2.5;
    r2.nImportoUnitario = Currency::daTesto(QStringLiteral("20,10")).value();
    r2.cTipoDato = QStringLiteral("PRATICA");
    r2.cRiferimentoTesto = QStringLiteral("Pratica 7");
    r2.nRiferimentoNumero = Currency::daUnita(7);
    r2.cRiferimentoData = QStringLiteral("01/02/2024");
    d.righe.push_back(r2);
    RigaFattura r3 = riga(QStringLiteral("Bolli"), QStringLiteral("2"), QStringLiteral("E15"), QStringLiteral("0"));
    // A charge of another type at rate 0: its 2 goes into nTotaleAltriAddebiti and stays out of
    // the taxable 150.25, which is 100 + 50.25.
    r3.nTipoAddebito = 1;
    d.righe.push_back(r3);

    // One row per VAT code of the lines. 22% of 150.25 is 33.055, rounded to 33.06; the E15 row
    // leaves VAT and rate at their defaults.
    RigaIvaFattura i1;
    i1.cSiglaIva = QStringLiteral("22");
    i1.cAssoggettamento = QStringLiteral("Imponibile 22%");
    i1.nImponibile = Currency::daTesto(QStringLiteral("150,25")).value();
    i1.nIva = Currency::daTesto(QStringLiteral("33,06")).value();
    i1.cContoRicavo = QStringLiteral("R01");
    i1.nAliquota = Currency::daUnita(22);
    RigaIvaFattura i2;
    i2.cSiglaIva = QStringLiteral("E15");
    i2.cAssoggettamento = QStringLiteral("Escluso art. 15");
    i2.nImponibile = Currency::daUnita(2);
    i2.cContoRicavo = QStringLiteral("R01");
    d.righeIva = {i1, i2};

    TotaliDocumento &t = d.totali;
    t.nImponibile = Currency::daTesto(QStringLiteral("150,25")).value();
    t.nIva = Currency::daTesto(QStringLiteral("33,06")).value();
    t.nTotaleAltriAddebiti = Currency::daUnita(2);
    t.nCassa1 = Currency::daTesto(QStringLiteral("6,01")).value();
    // Four decimals on purpose of comparison: rounded to two it would no longer read 150.2450 in
    // descrivi().
    t.nImponibileCassa1 = Currency::daTesto(QStringLiteral("150,2450")).value();
    t.nRitenutaAcconto = Currency::daTesto(QStringLiteral("30,05")).value();
    t.nImporto = Currency::daTesto(QStringLiteral("159,77")).value();

    d.datiFE.cCausaleDocumento = QStringLiteral("Servizi di marzo");
    d.datiFE.cPagamentoModalita = QStringLiteral("MP05");
    d.datiFE.cPagamentoIBAN = QStringLiteral("IT60X0542811101000000123456");
    d.datiFE.dPagamentoDataScadenza = QDate(2024, 4, 15);
    d.datiFE.nSAL = 2;

    // The two references fill different fields: the first has a date and a CIG, the second a line
    // number and no date, which descrivi() shows as "-".
    RiferimentoSupplementare o;
    o.nTipo = 0;
    o.cNumeroDocumento = QStringLiteral("ORD-9");
    o.dData = QDate(2024, 2, 1);
    o.cCodiceCIG = QStringLiteral("Z1234567");
    RiferimentoSupplementare k;
    k.nTipo = 1;
    k.cNumeroDocumento = QStringLiteral("C-1");
    k.nRiferimentoNumeroLinea = 2;
    d.riferimenti = {o, k};
    return d;
}

// The order is header, totals, lines, VAT rows, e-invoice data, references; the sample document
// gives 1 + 1 + 3 + 2 + 1 + 2 = 10 texts. A field added to the document must be added here too, or
// a difference in it goes unnoticed.
QStringList AziendaFatture::descrivi(const DocumentoFattura &d)
{
    QStringList l;
    // Four decimals, so that amounts differing only in the third or fourth stay distinct.
    auto m = [](Currency c) { return c.formatta(QStringLiteral("0.0000")); };
    auto dt = [](const QDate &x) { return x.isValid() ? x.toString(Qt::ISODate) : QStringLiteral("-"); };
    // The single arg() calls take only numbers and a date; the free text comes last, in a call
    // that replaces both remaining markers at once, so a percent sign in it is not taken for a
    // marker.
    l << QStringLiteral("testata %1 %2 %3 %4 %5 %6 %7 %8")
             .arg(d.nID)
             .arg(d.nCodRubrica)
             .arg(d.nNumeroDocumento)
             .arg(dt(d.dDataDocumento))
             .arg(d.nSezionale)
             .arg(d.nSegnoMovimento)
             .arg(m(d.nImportoScontoCassa), d.cCodiceIncasso);
    const TotaliDocumento &t = d.totali;
    l << QStringList{m(t.nImponibile),
                     m(t.nIva),
                     m(t.nTotaleAltriAddebiti),
                     m(t.nCassa1),
                     m(t.nCassa2),
                     m(t.nImponibileCassa1),
                     m(t.nImponibileCassa2),
                     m(t.nRitenutaAcconto),
                     m(t.nAltraRitenuta),
                     m(t.nImporto)}
             .join(QLatin1Char(' '));
    // Quantities print with six significant digits, Qt's default, and flags as 0 or 1.
    for (const RigaFattura &r : d.righe)
        l << QStringList{QString::number(r.nIdImportoDaFatturare),
                         r.cDescrizione,
                         m(r.nImporto),
                         m(r.nAliquotaIva),
                         QString::number(r.lRichiestaQuantita),
                         QString::number(r.nQuantita),
                         m(r.nImportoUnitario),
                         QString::number(r.nTipoAddebito),
                         r.cSiglaPrestazione,
                         r.cSiglaIva,
                         r.cContoRicavo,
                         r.cTipoDato,
                         r.cRiferimentoTesto,
                         m(r.nRiferimentoNumero),
                         r.cRiferimentoData}
                 .join(QLatin1Char('|'));
    for (const RigaIvaFattura &r : d.righeIva)
        l << QStringList{r.cSiglaIva, r.cAssoggettamento, m(r.nImponibile), m(r.nIva), r.cContoRicavo, m(r.nAliquota)}
                 .join(QLatin1Char('|'));
    const DatiFatturaElettronicaDocumento &f = d.datiFE;
    l << QStringList{f.cCausaleDocumento,
                     QString::number(f.lBolloAssolto),
                     m(f.nBolloImporto),
                     f.cRiferimentoAmministrazione,
                     QString::number(f.nSAL),
                     f.cPagamentoModalita,
                     dt(f.dPagamentoDataScadenza),
                     f.cPagamentoUfficioPostale,
                     f.cPagamentoIstituto,
                     f.cPagamentoIBAN,
                     f.cPagamentoBIC,
                     QString::number(f.nEsigibilitaIva)}
             .join(QLatin1Char('|'));
    for (const RiferimentoSupplementare &r : d.riferimenti)
        l << QStringList{QString::number(r.nTipo),
                         QString::number(r.nRiferimentoNumeroLinea),
                         r.cNumeroDocumento,
                         dt(r.dData),
                         r.cNumItem,
                         r.cCodiceCommessaConvenzione,
                         r.cCodiceCUP,
                         r.cCodiceCIG}
                 .join(QLatin1Char('|'));
    return l;
}
